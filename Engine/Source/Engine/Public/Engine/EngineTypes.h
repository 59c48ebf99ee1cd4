/*
 * Shared vocabulary for actors, components and collision: plain enums plus small value structs.
 * The attachment and detachment rules hold separate choices for location, rotation and scale,
 * filled in by their constructors. The collision container keeps one response per channel in an
 * array indexed by the channel enum, so the enum and the array grow together.
 */
#pragma once

#include "CoreMinimal.h"

namespace EEndPlayReason
{
// An unscoped enum inside a namespace: callers write EEndPlayReason::Quit, yet the value still
// converts to an integer without a cast.
enum Type : uint8
{
    Destroyed,
    LevelTransition,
    EndPlayInEditor,
    RemovedFromWorld,
    Quit,
};
}

enum ECollisionChannel : uint8
{
    ECC_WorldStatic,
    ECC_WorldDynamic,
    ECC_Pawn,
    ECC_Visibility,
    ECC_Camera,
    ECC_PhysicsBody,
    ECC_Vehicle,
    ECC_Destructible,
    ECC_GameTraceChannel1,
    ECC_GameTraceChannel2,
    ECC_GameTraceChannel3,
    ECC_GameTraceChannel4,
    // Sizes the Responses array, so it must stay last; a channel added after it would index past
    // the end.
    ECC_MAX,
};

enum ECollisionResponse : uint8
{
    ECR_Ignore,
    ECR_Overlap,
    ECR_Block,
    ECR_MAX,
};

namespace ECollisionEnabled
{
enum Type : uint8
{
    NoCollision,
    QueryOnly,
    PhysicsOnly,
    QueryAndPhysics,
};
}

namespace EComponentMobility
{
enum Type : uint8
{
    Static,
    Stationary,
    Movable,
};
}

enum class ESpawnActorCollisionHandlingMethod : uint8
{
    Undefined,
    AlwaysSpawn,
    AdjustIfPossibleButAlwaysSpawn,
    AdjustIfPossibleButDontSpawnIfColliding,
    DontSpawnIfColliding,
};

enum class ETeleportType : uint8
{
    None,
    TeleportPhysics,
    ResetPhysics,
};

enum class EAttachmentRule : uint8
{
    KeepRelative,
    KeepWorld,
    SnapToTarget,
};

enum class EDetachmentRule : uint8
{
    KeepRelative,
    KeepWorld,
};

struct FAttachmentTransformRules
{
    EAttachmentRule LocationRule = EAttachmentRule::KeepRelative;
    EAttachmentRule RotationRule = EAttachmentRule::KeepRelative;
    EAttachmentRule ScaleRule = EAttachmentRule::KeepRelative;
    bool bWeldSimulatedBodies = false;

    // Applies one rule to location, rotation and scale alike: KeepWorld with false gives KeepWorld
    // three times and no welding.
    constexpr FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeld)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeld) {}
    // Allows mixed rules, such as snapping location and rotation while keeping the relative scale.
    constexpr FAttachmentTransformRules(EAttachmentRule InLocation, EAttachmentRule InRotation,
                                        EAttachmentRule InScale, bool bInWeld)
        : LocationRule(InLocation), RotationRule(InRotation), ScaleRule(InScale), bWeldSimulatedBodies(bInWeld) {}

    static const FAttachmentTransformRules KeepRelativeTransform;
    static const FAttachmentTransformRules KeepWorldTransform;
    static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
    static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

struct FDetachmentTransformRules
{
    EDetachmentRule LocationRule = EDetachmentRule::KeepRelative;
    EDetachmentRule RotationRule = EDetachmentRule::KeepRelative;
    EDetachmentRule ScaleRule = EDetachmentRule::KeepRelative;
    bool bCallModify = true;

    constexpr FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify) {}

    static const FDetachmentTransformRules KeepRelativeTransform;
    static const FDetachmentTransformRules KeepWorldTransform;
};

enum EMovementMode : uint8
{
    MOVE_None,
    MOVE_Walking,
    MOVE_NavWalking,
    MOVE_Falling,
    MOVE_Swimming,
    MOVE_Flying,
    MOVE_Custom,
    MOVE_MAX,
};

// Per-channel collision responses of one primitive.
struct FCollisionResponseContainer
{
    ECollisionResponse Responses[ECC_MAX];

    // Fills each slot, since the array has no initialiser of its own; a fresh container blocks on
    // every channel until told otherwise.
    FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
    // Explicit, so a bare ECollisionResponse is not silently turned into a whole container.
    explicit FCollisionResponseContainer(ECollisionResponse Default) { SetAllChannels(Default); }

    void SetAllChannels(ECollisionResponse Response)
    {
        // Iterates by reference so that the slots themselves are written, not copies of them.
        for (ECollisionResponse& R : Responses)
        {
            R = Response;
        }
    }
    // Channel is used directly as the index, so it must be below ECC_MAX. On a container built
    // with ECR_Ignore, SetResponse(ECC_Pawn, ECR_Overlap) changes slot 2 and leaves the rest
    // ignoring.
    void SetResponse(ECollisionChannel Channel, ECollisionResponse Response) { Responses[Channel] = Response; }
    ECollisionResponse GetResponse(ECollisionChannel Channel) const { return Responses[Channel]; }
    bool operator==(const FCollisionResponseContainer& Other) const
    {
        for (int32 i = 0; i < ECC_MAX; ++i)
        {
            // The first differing channel settles the answer; equality needs the same response on
            // each one.
            if (Responses[i] != Other.Responses[i])
            {
                return false;
            }
        }
        return true;
    }
};

namespace EWorldType
{
enum Type : uint8
{
    None,
    Game,
    Editor,
    PIE,
    Inactive,
};
}

enum class EQuitPreference : uint8
{
    Quit,
    Background,
};

namespace EWindowMode
{
enum Type : uint8
{
    Fullscreen,
    WindowedFullscreen,
    Windowed,
};
}

enum EViewTargetBlendFunction : uint8
{
    VTBlend_Linear,
    VTBlend_Cubic,
    VTBlend_EaseIn,
    VTBlend_EaseOut,
    VTBlend_EaseInOut,
    VTBlend_PreBlended,
};

enum class EAutoPossessAI : uint8
{
    Disabled,
    PlacedInWorld,
    Spawned,
    PlacedInWorldOrSpawned,
};

enum class EAutoReceiveInput : uint8
{
    Disabled,
    Player0,
};
