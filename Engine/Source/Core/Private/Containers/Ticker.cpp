/*
 * Runs delayed and repeating callbacks on a clock that advances by the DeltaTime passed to Tick.
 * AddTicker queues an element with its fire time and returns a handle that RemoveTicker pins
 * again. Tick runs the due elements and queues again those whose callback returns true. Removal
 * and Reset flag elements as well as dropping them, so callbacks may add, remove or reset while
 * Tick walks its own list.
 */
#include "Containers/Ticker.h"

#include <initializer_list>
#include <vector>

FTSTicker& FTSTicker::GetCoreTicker()
{
    static FTSTicker CoreTicker;
    return CoreTicker;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
    TSharedRef<FElement> Element = MakeShared<FElement>();
    Element->FireTime = CurrentTime + InDelay;
    Element->DelayTime = InDelay;
    Element->Delegate = InDelegate;
    Elements.push_back(Element);
    return Element;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* /*InName*/, float InDelay, TFunction<bool(float)> InFunction)
{
    return AddTicker(FTickerDelegate::CreateLambda(MoveTemp(InFunction)), InDelay);
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
    if (const TSharedPtr<FElement> Element = Handle.Pin())
    {
        // Unbinding frees the callback's captures now; a running call keeps its own binding.
        Element->bRemoved = true;
        Element->Delegate.Unbind();
    }
}

void FTSTicker::Tick(float DeltaTime)
{
    CurrentTime += DeltaTime;

    // Tickers added from callbacks land in the emptied Elements and wait for the next Tick.
    std::vector<TSharedPtr<FElement>> Ticking;
    Ticking.swap(Elements);
    // A second list of the same elements lets Reset, called from a callback, flag those that Tick
    // is still walking.
    TickingElements = Ticking;

    std::vector<TSharedPtr<FElement>> Kept;
    Kept.reserve(Ticking.size());
    for (const TSharedPtr<FElement>& Element : Ticking)
    {
        if (Element->bRemoved)
        {
            continue;
        }
        if (Element->FireTime > CurrentTime)
        {
            Kept.push_back(Element);
            continue;
        }
        const bool bKeep = Element->Delegate.IsBound() && Element->Delegate.Execute(DeltaTime);
        if (bKeep && !Element->bRemoved)
        {
            // The next delay counts from now, not from the missed fire time: due at 5.0 with delay
            // 1.0 but ticked at 5.3, it fires next at 6.3.
            Element->FireTime = CurrentTime + Element->DelayTime;
            Kept.push_back(Element);
        }
    }
    TickingElements.clear();

    // A later callback may have removed a kept ticker, or reset the whole ticker.
    std::erase_if(Kept, [](const TSharedPtr<FElement>& Element) { return Element->bRemoved; });
    // Kept tickers stay ahead of those added during this Tick.
    Kept.insert(Kept.end(), Elements.begin(), Elements.end());
    Elements.swap(Kept);
}

void FTSTicker::Reset()
{
    for (std::vector<TSharedPtr<FElement>>* List : {&Elements, &TickingElements})
    {
        for (const TSharedPtr<FElement>& Element : *List)
        {
            Element->bRemoved = true;
        }
    }
    Elements.clear();
    TickingElements.clear();
    CurrentTime = 0.0;
}

int32 FTSTicker::GetNumTickers() const
{
    int32 NumLive = 0;
    for (const TSharedPtr<FElement>& Element : Elements)
    {
        NumLive += Element->bRemoved ? 0 : 1;
    }
    return NumLive;
}
