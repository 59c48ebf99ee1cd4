/*
 * Keeps a flat array of timers, each firing either a delegate or a callback function, after a
 * delay, repeatedly or on the next tick. Handles carry an id that Find looks up, so they survive
 * the array moving. Clearing a timer only marks it; Tick erases marked entries once its loop is
 * done, which keeps indices steady while callbacks set and clear timers.
 */
#include "TimerManager.h"

FTimerHandle FTimerManager::Add(FTimerData&& Data)
{
    // Ids come from a running counter, so a handle to a finished timer does not match a newer one.
    Data.Id = NextId++;
    FTimerHandle Handle;
    Handle.Handle = Data.Id;
    Timers.Add(MoveTemp(Data));
    return Handle;
}

FTimerManager::FTimerData* FTimerManager::Find(FTimerHandle Handle)
{
    for (FTimerData& Timer : Timers)
    {
        // A timer marked for removal counts as gone at once, although it stays in the array until
        // Tick ends. The returned pointer must not be kept across an Add, which can move the
        // array.
        if (Timer.Id == Handle.Handle && !Timer.bPendingRemoval)
        {
            return &Timer;
        }
    }
    return nullptr;
}

const FTimerManager::FTimerData* FTimerManager::Find(FTimerHandle Handle) const
{
    // The cast is sound because the lookup itself modifies nothing.
    return const_cast<FTimerManager*>(this)->Find(Handle);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool bInLoop,
                             float InFirstDelay)
{
    // Replaces whatever the handle named. As this precedes the rate check, a rate of zero or less
    // just clears the timer and leaves the handle invalid.
    ClearTimer(InOutHandle);
    if (InRate <= 0.0f)
    {
        return;
    }
    FTimerData Data;
    Data.Delegate = InDelegate;
    Data.Rate = InRate;
    Data.bLoop = bInLoop;
    // A negative first delay means wait one full rate; zero makes the timer due on the next tick.
    Data.Remaining = InFirstDelay >= 0.0f ? InFirstDelay : InRate;
    InOutHandle = Add(MoveTemp(Data));
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool bInLoop,
                             float InFirstDelay)
{
    ClearTimer(InOutHandle);
    if (InRate <= 0.0f)
    {
        return;
    }
    FTimerData Data;
    Data.Callback = MoveTemp(Callback);
    Data.Rate = InRate;
    Data.bLoop = bInLoop;
    Data.Remaining = InFirstDelay >= 0.0f ? InFirstDelay : InRate;
    InOutHandle = Add(MoveTemp(Data));
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& InDelegate)
{
    FTimerData Data;
    Data.Delegate = InDelegate;
    Data.bNextTick = true;
    return Add(MoveTemp(Data));
}

FTimerHandle FTimerManager::SetTimerForNextTick(TFunction<void()>&& Callback)
{
    FTimerData Data;
    Data.Callback = MoveTemp(Callback);
    Data.bNextTick = true;
    return Add(MoveTemp(Data));
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
    if (FTimerData* Timer = Find(InHandle))
    {
        Timer->bPendingRemoval = true;
    }
    InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
    if (!Object)
    {
        return;
    }
    for (FTimerData& Timer : Timers)
    {
        // Only the delegate is compared, so a timer set with a callback function has to be cleared
        // through its handle.
        if (Timer.Delegate.IsBoundToObject(Object))
        {
            Timer.bPendingRemoval = true;
        }
    }
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
    const FTimerData* Timer = Find(InHandle);
    return Timer && !Timer->bPaused;
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const
{
    return Find(InHandle) != nullptr;
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
    const FTimerData* Timer = Find(InHandle);
    // -1 stands for no such timer.
    return Timer ? Timer->Remaining : -1.0f;
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
    const FTimerData* Timer = Find(InHandle);
    return Timer ? Timer->Rate - Timer->Remaining : -1.0f;
}

void FTimerManager::PauseTimer(FTimerHandle InHandle)
{
    if (FTimerData* Timer = Find(InHandle))
    {
        Timer->bPaused = true;
    }
}

void FTimerManager::UnPauseTimer(FTimerHandle InHandle)
{
    if (FTimerData* Timer = Find(InHandle))
    {
        Timer->bPaused = false;
    }
}

void FTimerManager::Tick(float DeltaTime)
{
    // Only timers that existed when this tick began can fire in it; a callback may add timers.
    const int32 NumAtStart = Timers.Num();
    for (int32 Index = 0; Index < NumAtStart; ++Index)
    {
        // A paused timer is skipped before its time is reduced, so it resumes with the same time
        // remaining.
        if (Timers[Index].bPendingRemoval || Timers[Index].bPaused)
        {
            continue;
        }
        bool bFire = false;
        if (Timers[Index].bNextTick)
        {
            bFire = true;
            // Marked before the callback runs, so the callback already sees its own timer as gone
            // and may reuse the handle.
            Timers[Index].bPendingRemoval = true;
        }
        else
        {
            Timers[Index].Remaining -= DeltaTime;
            if (Timers[Index].Remaining <= 0.0f)
            {
                bFire = true;
                if (Timers[Index].bLoop)
                {
                    // Adding the rate carries the overshoot over and keeps the rhythm: rate 1.0
                    // and -0.3 left gives 0.7 until the next firing.
                    Timers[Index].Remaining += Timers[Index].Rate;
                    if (Timers[Index].Remaining <= 0.0f)
                    {
                        // After a long frame the missed firings are not made up: rate 1.0 and -1.8
                        // left gives -0.8, so the wait restarts at 1.0 after a single firing.
                        Timers[Index].Remaining = Timers[Index].Rate;
                    }
                }
                else
                {
                    Timers[Index].bPendingRemoval = true;
                }
            }
        }
        if (!bFire)
        {
            continue;
        }
        // Copy out: the callback may add timers and grow the array.
        const FTimerDelegate Delegate = Timers[Index].Delegate;
        const TFunction<void()> Callback = Timers[Index].Callback;
        if (Delegate.IsBound())
        {
            Delegate.ExecuteIfBound();
        }
        else if (Callback)
        {
            Callback();
        }
        else if (!Timers[Index].bNextTick)
        {
            // A delegate whose object is gone: drop the timer.
            Timers[Index].bPendingRemoval = true;
        }
    }
    // Erasing waits until here because removal inside the loop would shift the entries still to be
    // visited.
    Timers.RemoveAll([](const FTimerData& Timer) { return Timer.bPendingRemoval; });
}
