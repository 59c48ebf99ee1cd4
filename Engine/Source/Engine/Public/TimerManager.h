#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "UObject/WeakObjectPtrTemplates.h"

DECLARE_DELEGATE(FTimerDelegate);

// Names one timer of a timer manager; invalid until a timer is set with it.
struct FTimerHandle
{
    FTimerHandle() = default;
    bool IsValid() const { return Handle != 0; }
    void Invalidate() { Handle = 0; }
    bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
    bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }

    uint64 Handle = 0;
};

// The world's timers: they run on the world's dilated time and freeze while the game is
// paused. A timer bound to an object is skipped and dropped once that object is gone.
class ENGINE_API FTimerManager
{
public:
    template <class UserClass>
    void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, void (UserClass::*InTimerMethod)(), float InRate,
                  bool bInLoop = false, float InFirstDelay = -1.0f)
    {
        SetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, bInLoop, InFirstDelay);
    }
    void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool bInLoop = false,
                  float InFirstDelay = -1.0f);
    void SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool bInLoop = false,
                  float InFirstDelay = -1.0f);

    template <class UserClass>
    FTimerHandle SetTimerForNextTick(UserClass* InObj, void (UserClass::*InTimerMethod)())
    {
        return SetTimerForNextTick(FTimerDelegate::CreateUObject(InObj, InTimerMethod));
    }
    FTimerHandle SetTimerForNextTick(const FTimerDelegate& InDelegate);
    FTimerHandle SetTimerForNextTick(TFunction<void()>&& Callback);

    void ClearTimer(FTimerHandle& InHandle);
    void ClearAllTimersForObject(const void* Object);
    bool IsTimerActive(FTimerHandle InHandle) const;
    bool TimerExists(FTimerHandle InHandle) const;
    float GetTimerRemaining(FTimerHandle InHandle) const;
    float GetTimerElapsed(FTimerHandle InHandle) const;
    void PauseTimer(FTimerHandle InHandle);
    void UnPauseTimer(FTimerHandle InHandle);

    // Advances timers by the world's dilated delta. Called once per world tick; next-tick
    // timers set before this call fire in it.
    void Tick(float DeltaTime);

    int32 GetNumTimers() const { return Timers.Num(); }

private:
    struct FTimerData
    {
        uint64 Id = 0;
        FTimerDelegate Delegate;
        TFunction<void()> Callback;
        float Rate = 0.0f;
        float Remaining = 0.0f;
        bool bLoop = false;
        bool bNextTick = false;
        bool bPaused = false;
        bool bPendingRemoval = false;
        const void* BoundObject = nullptr;
    };

    FTimerData* Find(FTimerHandle Handle);
    const FTimerData* Find(FTimerHandle Handle) const;
    FTimerHandle Add(FTimerData&& Data);

    TArray<FTimerData> Timers;
    uint64 NextId = 1;
    bool bTicking = false;
};
