/*
 * Stores what an agent is able to do as flags in a plain struct and exposes them through the
 * movement component. The queries and the jump switch work on the same NavAgentProps, so a change
 * made through the mutable reference shows in the next query.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/MovementComponent.h"
#include "NavMovementComponent.generated.h"

// What kinds of movement an agent is capable of.
struct FMovementProperties
{
    uint8 bCanCrouch : 1 = false;
    uint8 bCanJump : 1 = true;
    uint8 bCanWalk : 1 = true;
    uint8 bCanSwim : 1 = false;
    uint8 bCanFly : 1 = false;
};

struct FNavAgentProperties : FMovementProperties
{
    float AgentRadius = -1.0f;
    float AgentHeight = -1.0f;
    float AgentStepHeight = -1.0f;
};

// A movement component with the agent's movement capabilities.
UCLASS(Abstract)
class ENGINE_API UNavMovementComponent : public UMovementComponent
{
    GENERATED_BODY()

public:
    UNavMovementComponent();

    FNavAgentProperties NavAgentProps;

    FNavAgentProperties& GetNavAgentPropertiesRef() { return NavAgentProps; }
    const FNavAgentProperties& GetNavAgentPropertiesRef() const { return NavAgentProps; }

    bool CanEverCrouch() const { return NavAgentProps.bCanCrouch; }
    bool CanEverJump() const { return NavAgentProps.bCanJump; }
    bool CanEverMoveOnGround() const { return NavAgentProps.bCanWalk; }
    bool CanEverFly() const { return NavAgentProps.bCanFly; }
    // Writes the bit CanEverJump reads, so disallowing jumps also makes that query answer false.
    void SetJumpAllowed(bool bAllowed) { NavAgentProps.bCanJump = bAllowed; }
    bool IsJumpAllowed() const { return CanEverJump(); }

    // Current state, not capability: setting bCanCrouch does not change this answer, a subclass
    // has to override it.
    virtual bool IsCrouching() const { return false; }
};
