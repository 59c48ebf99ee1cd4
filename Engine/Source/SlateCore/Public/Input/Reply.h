/*
 * Builds a handler's answer by chaining: start from Handled or Unhandled, add requests, and return
 * the result. The setters only record what is wanted, and whoever receives the reply reads it back
 * through the getters. Focus and mouse capture are tracked independently, so one reply can ask for
 * both.
 */
#pragma once

// A handler's answer: whether it handled the event, plus requests the application carries
// out after the handler returns (focus, mouse capture).
#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"
#include "Types/SlateEnums.h"

class SWidget;

class FReply
{
public:
    static FReply Handled() { return FReply(true); }
    static FReply Unhandled() { return FReply(false); }

    bool IsEventHandled() const { return bIsHandled; }

    // Replaces an earlier focus request, including a clear, so the last focus call wins. It leaves
    // the handled flag alone: an unhandled reply stays unhandled.
    FReply& SetUserFocus(TSharedRef<SWidget> GiveMeFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly, bool bInAllUsers = false)
    {
        FocusRecipient = GiveMeFocus;
        FocusChangeReason = ReasonFocusIsChanging;
        bReleaseUserFocus = false;
        bSetUserFocus = true;
        return *this;
    }
    FReply& ClearUserFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly, bool bInAllUsers = false)
    {
        FocusRecipient.Reset();
        FocusChangeReason = ReasonFocusIsChanging;
        bReleaseUserFocus = true;
        bSetUserFocus = false;
        return *this;
    }
    FReply& CaptureMouse(TSharedRef<SWidget> InMouseCaptor)
    {
        MouseCaptor = InMouseCaptor;
        bReleaseMouseCapture = false;
        return *this;
    }
    // Drops a captor set earlier in the chain, just as CaptureMouse cancels an earlier release, so
    // a reply does not ask for both.
    FReply& ReleaseMouseCapture()
    {
        MouseCaptor.Reset();
        bReleaseMouseCapture = true;
        return *this;
    }
    // Accepted for compatibility; the platform never throttles.
    FReply& PreventThrottling() { return *this; }

    bool ShouldSetUserFocus() const { return bSetUserFocus; }
    bool ShouldReleaseUserFocus() const { return bReleaseUserFocus; }
    const TSharedPtr<SWidget>& GetUserFocusRecepient() const { return FocusRecipient; }
    EFocusCause GetFocusCause() const { return FocusChangeReason; }
    const TSharedPtr<SWidget>& GetMouseCaptor() const { return MouseCaptor; }
    bool ShouldReleaseMouse() const { return bReleaseMouseCapture; }

private:
    explicit FReply(bool bInIsHandled) : bIsHandled(bInIsHandled) {}

    // A shared pointer, so the recipient stays alive at least as long as the reply that names it.
    TSharedPtr<SWidget> FocusRecipient;
    TSharedPtr<SWidget> MouseCaptor;
    EFocusCause FocusChangeReason = EFocusCause::SetDirectly;
    bool bIsHandled = false;
    bool bSetUserFocus = false;
    bool bReleaseUserFocus = false;
    bool bReleaseMouseCapture = false;
};

