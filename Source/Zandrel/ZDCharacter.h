#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "ZDCharacter.generated.h"

// The player: DOT, in first person.
UCLASS()
class AZDCharacter : public ACharacter
{
    GENERATED_BODY()

public:
    ~AZDCharacter() override;

    // Flies through everything while on; drops to the floor when turned off.
    void SetNoclip(bool bOn);
    // Copies what the player carries into the game instance's run state.
    void StoreRunState();
    // Refills the input mappings from the current key bindings.
    void RebuildInputMappings();

    bool bGodMode = false;
    bool bInvisible = false;
    bool bNoclip = false;
    bool bWeaponsHidden = false;
};
