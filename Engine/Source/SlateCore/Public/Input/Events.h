/*
 * Carries key, character, pointer, focus and capture-loss data from whoever builds an event to the
 * handler that reads it. The key, character and pointer events share a base that holds the
 * modifier state, user index and repeat flag, and forwards modifier questions to that state. Their
 * values are set at construction and read through const getters, so a handler sees the state as it
 * was when the event was built. Focus and capture-loss events stand outside that hierarchy and
 * carry no modifiers.
 */
#pragma once

// Input events as widgets receive them. Positions are absolute viewport pixels.
#include "Containers/Set.h"
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Math/Vector2D.h"
#include "Types/SlateEnums.h"

// A snapshot of the modifier keys. Left and right keys are stored apart, and the side-neutral
// queries combine them, so holding either Shift makes IsShiftDown true.
class FModifierKeysState
{
public:
    FModifierKeysState() = default;
    // Takes nine bools in a row, so the compiler cannot catch swapped arguments. The order is left
    // then right for Shift, Control, Alt and Command, with Caps Lock last.
    FModifierKeysState(bool bInIsLeftShiftDown, bool bInIsRightShiftDown, bool bInIsLeftControlDown, bool bInIsRightControlDown,
                       bool bInIsLeftAltDown, bool bInIsRightAltDown, bool bInIsLeftCommandDown, bool bInIsRightCommandDown,
                       bool bInAreCapsLocked)
        : bIsLeftShiftDown(bInIsLeftShiftDown), bIsRightShiftDown(bInIsRightShiftDown), bIsLeftControlDown(bInIsLeftControlDown),
          bIsRightControlDown(bInIsRightControlDown), bIsLeftAltDown(bInIsLeftAltDown), bIsRightAltDown(bInIsRightAltDown),
          bIsLeftCommandDown(bInIsLeftCommandDown), bIsRightCommandDown(bInIsRightCommandDown), bAreCapsLocked(bInAreCapsLocked)
    {
    }

    bool IsShiftDown() const { return bIsLeftShiftDown || bIsRightShiftDown; }
    bool IsLeftShiftDown() const { return bIsLeftShiftDown; }
    bool IsRightShiftDown() const { return bIsRightShiftDown; }
    bool IsControlDown() const { return bIsLeftControlDown || bIsRightControlDown; }
    bool IsLeftControlDown() const { return bIsLeftControlDown; }
    bool IsRightControlDown() const { return bIsRightControlDown; }
    bool IsAltDown() const { return bIsLeftAltDown || bIsRightAltDown; }
    bool IsLeftAltDown() const { return bIsLeftAltDown; }
    bool IsRightAltDown() const { return bIsRightAltDown; }
    bool IsCommandDown() const { return bIsLeftCommandDown || bIsRightCommandDown; }
    bool AreCapsLocked() const { return bAreCapsLocked; }
    // Leaves Caps Lock out, because it is a toggle and not a held key: with only Caps Lock on,
    // this returns false while AreCapsLocked returns true.
    bool AnyModifiersDown() const { return IsShiftDown() || IsControlDown() || IsAltDown() || IsCommandDown(); }

private:
    bool bIsLeftShiftDown = false;
    bool bIsRightShiftDown = false;
    bool bIsLeftControlDown = false;
    bool bIsRightControlDown = false;
    bool bIsLeftAltDown = false;
    bool bIsRightAltDown = false;
    bool bIsLeftCommandDown = false;
    bool bIsRightCommandDown = false;
    bool bAreCapsLocked = false;
};

// Common part of the key, character and pointer events. The getters are not virtual, and passing a
// derived event by value as this type slices off its extra fields, so pass it by reference.
class FInputEvent
{
public:
    FInputEvent() = default;
    FInputEvent(const FModifierKeysState& InModifierKeys, uint32 InUserIndex, bool bInIsRepeat)
        : ModifierKeys(InModifierKeys), UserIndex(InUserIndex), bIsRepeat(bInIsRepeat)
    {
    }
    // Virtual so that deleting a derived event through a base pointer also destroys its own
    // members, such as the pressed-button set of a pointer event.
    virtual ~FInputEvent() = default;

    bool IsRepeat() const { return bIsRepeat; }
    bool IsShiftDown() const { return ModifierKeys.IsShiftDown(); }
    bool IsLeftShiftDown() const { return ModifierKeys.IsLeftShiftDown(); }
    bool IsRightShiftDown() const { return ModifierKeys.IsRightShiftDown(); }
    bool IsControlDown() const { return ModifierKeys.IsControlDown(); }
    bool IsLeftControlDown() const { return ModifierKeys.IsLeftControlDown(); }
    bool IsRightControlDown() const { return ModifierKeys.IsRightControlDown(); }
    bool IsAltDown() const { return ModifierKeys.IsAltDown(); }
    bool IsCommandDown() const { return ModifierKeys.IsCommandDown(); }
    bool AreCapsLocked() const { return ModifierKeys.AreCapsLocked(); }
    const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }
    uint32 GetUserIndex() const { return UserIndex; }

protected:
    FModifierKeysState ModifierKeys;
    uint32 UserIndex = 0;
    bool bIsRepeat = false;
};

// Describes a key by three separate values: the FKey, a character code and a key code. They are
// stored as passed, and nothing here checks that they agree with each other.
class FKeyEvent : public FInputEvent
{
public:
    FKeyEvent() = default;
    FKeyEvent(const FKey InKey, const FModifierKeysState& InModifierKeys, uint32 InUserIndex, bool bInIsRepeat,
              uint32 InCharacterCode, uint32 InKeyCode)
        : FInputEvent(InModifierKeys, InUserIndex, bInIsRepeat), Key(InKey), CharacterCode(InCharacterCode), KeyCode(InKeyCode)
    {
    }

    const FKey& GetKey() const { return Key; }
    uint32 GetCharacter() const { return CharacterCode; }
    uint32 GetKeyCode() const { return KeyCode; }

private:
    FKey Key;
    uint32 CharacterCode = 0;
    uint32 KeyCode = 0;
};

// A character typed (text input), separate from the key that typed it.
class FCharacterEvent : public FInputEvent
{
public:
    FCharacterEvent() = default;
    FCharacterEvent(const TCHAR InCharacter, const FModifierKeysState& InModifierKeys, uint32 InUserIndex, bool bInIsRepeat)
        : FInputEvent(InModifierKeys, InUserIndex, bInIsRepeat), Character(InCharacter)
    {
    }

    TCHAR GetCharacter() const { return Character; }

private:
    TCHAR Character = 0;
};

// One pointer sample: the current and previous positions, the buttons held, and the button or
// wheel change it reports. The set of held buttons and the effecting button are independent, so
// neither is derived from the other.
class FPointerEvent : public FInputEvent
{
public:
    FPointerEvent() = default;
    // Passes user index 0 and no repeat to the base, so pointer events built here carry those
    // values. The delta is computed once as current minus last: moving from (100, 50) to (104, 47)
    // gives (4, -3).
    FPointerEvent(const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition, const TSet<FKey>& InPressedButtons,
                  FKey InEffectingButton, float InWheelDelta, const FModifierKeysState& InModifierKeys)
        : FInputEvent(InModifierKeys, 0, false), ScreenSpacePosition(InScreenSpacePosition),
          LastScreenSpacePosition(InLastScreenSpacePosition), CursorDelta(InScreenSpacePosition - InLastScreenSpacePosition),
          PressedButtons(InPressedButtons), EffectingButton(InEffectingButton), WheelDelta(InWheelDelta)
    {
    }
    FPointerEvent(uint32 InPointerIndex, const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition,
                  const TSet<FKey>& InPressedButtons, FKey InEffectingButton, float InWheelDelta, const FModifierKeysState& InModifierKeys)
        : FPointerEvent(InScreenSpacePosition, InLastScreenSpacePosition, InPressedButtons, InEffectingButton, InWheelDelta, InModifierKeys)
    {
        // Assigned in the body because a constructor that delegates to another cannot also
        // initialise members in its list. Events built without an index keep pointer 0.
        PointerIndex = InPointerIndex;
    }

    const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
    const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
    const FVector2D& GetCursorDelta() const { return CursorDelta; }
    // Looks in the set of buttons given at construction, so it tells what was held when the event
    // was built, not what is held at the time of the call.
    bool IsMouseButtonDown(FKey MouseButton) const { return PressedButtons.Contains(MouseButton); }
    const TSet<FKey>& GetPressedButtons() const { return PressedButtons; }
    // The button this press or release is about (invalid for moves and the wheel).
    FKey GetEffectingButton() const { return EffectingButton; }
    // Notches; positive when the wheel turns away from the user.
    float GetWheelDelta() const { return WheelDelta; }
    uint32 GetPointerIndex() const { return PointerIndex; }
    bool IsTouchEvent() const { return false; }

private:
    FVector2D ScreenSpacePosition = FVector2D::ZeroVector;
    FVector2D LastScreenSpacePosition = FVector2D::ZeroVector;
    FVector2D CursorDelta = FVector2D::ZeroVector;
    TSet<FKey> PressedButtons;
    FKey EffectingButton;
    float WheelDelta = 0.0f;
    uint32 PointerIndex = 0;
};

// Tells why focus changed and for which user. A default-built one reports SetDirectly for user 0.
class FFocusEvent
{
public:
    FFocusEvent() = default;
    FFocusEvent(const EFocusCause InCause, uint32 InUserIndex = 0) : Cause(InCause), UserIndex(InUserIndex) {}

    EFocusCause GetCause() const { return Cause; }
    uint32 GetUser() const { return UserIndex; }

private:
    EFocusCause Cause = EFocusCause::SetDirectly;
    uint32 UserIndex = 0;
};

// Names the user and the pointer whose capture ended; both default to index 0.
struct FCaptureLostEvent
{
    uint32 UserIndex = 0;
    uint32 PointerIndex = 0;
};
