/*
 * Passes routed input events to Slate as key, character or pointer events, and returns Slate's
 * answer so the router can tell whether the UI used them. The handler keeps no state: modifiers
 * and pressed buttons are asked of the router for each event. The router records a press or
 * release before it calls here, and fills in the cursor position and delta. Without Slate in the
 * build there is no handler at all.
 */
#include "SlateInputHandler.h"

#if ZD_WITH_SLATE
#include "Framework/Application/SlateApplication.h"

namespace
{
class FSlateInputHandler : public IInputUIHandler
{
public:
    bool HandleInputEvent(const FQueuedInputEvent& Event) override
    {
        // Reporting the event as unhandled lets it through to the player in GameAndUI mode while
        // Slate is not running.
        if (!FSlateApplication::IsInitialized())
        {
            return false;
        }
        FSlateApplication& Slate = FSlateApplication::Get();
        const FModifierKeysState Modifiers = GetModifierKeys();
        const FVector2D& Cursor = Event.CursorPosition;
        switch (Event.Kind)
        {
        case EInputEventKind::KeyDown:
            return Slate.ProcessKeyDownEvent(
                FKeyEvent(Event.Key, Modifiers, 0, Event.bIsRepeat, Event.CharacterCode, uint32(Event.KeyCode)));
        case EInputEventKind::KeyUp:
            return Slate.ProcessKeyUpEvent(FKeyEvent(Event.Key, Modifiers, 0, false, Event.CharacterCode, uint32(Event.KeyCode)));
        case EInputEventKind::Char:
            return SendCharacter(Slate, Event.CharacterCode, Modifiers);
        case EInputEventKind::MouseMove:
            return Slate.ProcessMouseMoveEvent(
                FPointerEvent(Cursor, Cursor - Event.Delta, GetPressedButtons(), EKeys::Invalid, 0.0f, Modifiers));
        case EInputEventKind::MouseButtonDown:
            return Slate.ProcessMouseButtonDownEvent(FPointerEvent(Cursor, Cursor, GetPressedButtons(), Event.Key, 0.0f, Modifiers));
        case EInputEventKind::MouseButtonUp:
            return Slate.ProcessMouseButtonUpEvent(FPointerEvent(Cursor, Cursor, GetPressedButtons(), Event.Key, 0.0f, Modifiers));
        case EInputEventKind::MouseWheel:
            return Slate.ProcessMouseWheelOrGestureEvent(
                FPointerEvent(Cursor, Cursor, GetPressedButtons(), EKeys::Invalid, Event.WheelDelta, Modifiers));
        }
        return false;
    }

private:
    // Reflects the events routed so far, not the live keyboard, so a Shift released later in the
    // same batch still applies to the keys before it.
    static FModifierKeysState GetModifierKeys()
    {
        const FInputRouter& Router = FInputRouter::Get();
        return FModifierKeysState(Router.IsKeyDown(EKeys::LeftShift), Router.IsKeyDown(EKeys::RightShift),
                                  Router.IsKeyDown(EKeys::LeftControl), Router.IsKeyDown(EKeys::RightControl),
                                  Router.IsKeyDown(EKeys::LeftAlt), Router.IsKeyDown(EKeys::RightAlt),
                                  Router.IsKeyDown(EKeys::LeftCommand), Router.IsKeyDown(EKeys::RightCommand), false);
    }

    static TSet<FKey> GetPressedButtons()
    {
        TSet<FKey> Buttons;
        const FKey* const MouseButtons[] = {&EKeys::LeftMouseButton, &EKeys::RightMouseButton, &EKeys::MiddleMouseButton,
                                            &EKeys::ThumbMouseButton, &EKeys::ThumbMouseButton2};
        for (const FKey* Button : MouseButtons)
        {
            if (FInputRouter::Get().IsKeyDown(*Button))
            {
                Buttons.Add(*Button);
            }
        }
        return Buttons;
    }

    // Text is UTF-16 on this side: a code point beyond the basic plane goes as its two halves.
    static bool SendCharacter(FSlateApplication& Slate, uint32 CodePoint, const FModifierKeysState& Modifiers)
    {
        if (CodePoint < 0x10000)
        {
            return Slate.ProcessKeyCharEvent(FCharacterEvent(TCHAR(CodePoint), Modifiers, 0, false));
        }
        // For 0x1F600 the offset is 0xF600; its upper bits give 0xD83D and its low ten bits
        // 0xDE00.
        const uint32 Offset = CodePoint - 0x10000;
        const bool bHigh = Slate.ProcessKeyCharEvent(FCharacterEvent(TCHAR(0xD800 + (Offset >> 10)), Modifiers, 0, false));
        // Sent even if the first half was handled, since half a pair is not a character; this is
        // why the results are combined only afterwards.
        const bool bLow = Slate.ProcessKeyCharEvent(FCharacterEvent(TCHAR(0xDC00 + (Offset & 0x3FF)), Modifiers, 0, false));
        return bHigh || bLow;
    }
};
}

IInputUIHandler* GetSlateInputHandler()
{
    // One shared instance that lives until the program exits, so callers may keep the pointer and
    // must not delete it.
    static FSlateInputHandler Handler;
    return &Handler;
}
#else
IInputUIHandler* GetSlateInputHandler()
{
    // The router checks for null and then treats each event as unhandled by the UI.
    return nullptr;
}
#endif
