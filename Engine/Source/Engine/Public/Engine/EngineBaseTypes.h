/*
 * Tick settings and input enums shared by engine code. FTickFunction combines settings given up
 * front with an enabled state that can be switched later. The actor and component versions add
 * nothing but a distinct type.
 */
#pragma once

#include "CoreMinimal.h"

enum ELevelTick : uint8
{
    LEVELTICK_TimeOnly,
    LEVELTICK_ViewportsOnly,
    LEVELTICK_All,
    LEVELTICK_PauseTick,
};

enum ETickingGroup : uint8
{
    TG_PrePhysics,
    TG_StartPhysics,
    TG_DuringPhysics,
    TG_EndPhysics,
    TG_PostPhysics,
    TG_PostUpdateWork,
    TG_LastDemotable,
    TG_NewlySpawned,
};

// Tick settings of an actor or component; the world ticks what is enabled.
struct FTickFunction
{
    ETickingGroup TickGroup = TG_PrePhysics;
    uint8 bCanEverTick : 1 = false;
    uint8 bStartWithTickEnabled : 1 = true;
    uint8 bTickEvenWhenPaused : 1 = false;
    uint8 bAllowTickOnDedicatedServer : 1 = true;
    uint8 bHighPriority : 1 = false;
    float TickInterval = 0.0f;

    void SetTickFunctionEnable(bool bInEnabled) { bEnabled = bInEnabled; bEnabledSet = true; }
    // Before the first SetTickFunctionEnable call the start setting answers; afterwards only the
    // explicit choice counts. With bStartWithTickEnabled false and no call made, the result is
    // false, although bEnabled itself starts true.
    bool IsTickFunctionEnabled() const { return bEnabledSet ? bEnabled : bool(bStartWithTickEnabled); }

    // Time left until the next tick when TickInterval > 0.
    float IntervalRemaining = 0.0f;

private:
    bool bEnabled = true;
    bool bEnabledSet = false;
};

struct FActorTickFunction : FTickFunction
{
};

struct FActorComponentTickFunction : FTickFunction
{
};

enum EInputEvent : uint8
{
    IE_Pressed,
    IE_Released,
    IE_Repeat,
    IE_DoubleClick,
    IE_Axis,
    IE_MAX,
};

enum class EMouseLockMode : uint8
{
    DoNotLock,
    LockOnCapture,
    LockAlways,
    LockInFullscreen,
};
