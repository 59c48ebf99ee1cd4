#pragma once

// What the core widgets need to ask the running application (focus and capture). The Slate
// module's FSlateApplication is the one implementation.
#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

class SWidget;

class FSlateApplicationBase
{
public:
    virtual ~FSlateApplicationBase() = default;

    static bool IsInitialized() { return CurrentBaseApplication != nullptr; }
    static FSlateApplicationBase& Get() { return *CurrentBaseApplication; }

    // Null when nothing (or the game viewport) has keyboard focus.
    virtual TSharedPtr<SWidget> GetKeyboardFocusedWidget() const = 0;
    virtual bool DoesWidgetHaveMouseCapture(const SWidget* Widget) const = 0;
    virtual double GetCurrentTime() const = 0;

protected:
    static FSlateApplicationBase* CurrentBaseApplication;
};
