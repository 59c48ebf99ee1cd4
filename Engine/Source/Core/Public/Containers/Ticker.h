#pragma once

// FTSTicker: callbacks run once per engine frame on real (undilated) time, not stopped by
// game pause. The engine loop calls GetCoreTicker().Tick(frame time) every frame.
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

#include <vector>

// Receives the frame time; returning false removes the ticker.
DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

class CORE_API FTSTicker
{
public:
    struct FElement
    {
        double FireTime = 0.0;
        float DelayTime = 0.0f;
        FTickerDelegate Delegate;
        bool bRemoved = false;
    };

    // Turns invalid once the ticker has been dropped.
    using FDelegateHandle = TWeakPtr<FElement>;

    static FTSTicker& GetCoreTicker();

    // Delay 0 runs the ticker every Tick; otherwise it first runs no earlier than InDelay
    // seconds from now and then at most every InDelay seconds. A ticker added inside Tick
    // first runs on the next Tick.
    FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);
    FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> InFunction);

    // Safe from inside any ticker, including the one being removed.
    static void RemoveTicker(FDelegateHandle Handle);

    void Tick(float DeltaTime);

    // Drops every ticker and restarts the clock (between test runs or engine restarts).
    void Reset();

    int32 GetNumTickers() const;

private:
    std::vector<TSharedPtr<FElement>> Elements;
    // The elements the running Tick walks; Reset marks them removed too.
    std::vector<TSharedPtr<FElement>> TickingElements;
    double CurrentTime = 0.0;
};
