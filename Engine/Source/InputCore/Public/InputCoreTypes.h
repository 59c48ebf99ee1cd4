#pragma once

// Keys by name. A binding stores the key's name, so the names in the EKeys table are
// permanent; display names are what the controls screen shows.
#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "Templates/SharedPointer.h"
#include "UObject/NameTypes.h"

struct FKeyDetails;

// A plain value: one FName and nothing else, so the object model can save it as that name.
struct FKey
{
    FKey() = default;
    FKey(const FName InName) : KeyName(InName) {}
    FKey(const TCHAR* InName) : KeyName(InName) {}

    // True for a key the EKeys table names; the default key (None) and unknown names are not.
    bool IsValid() const;

    FName GetFName() const { return KeyName; }
    FString ToString() const { return KeyName.ToString(); }

    // The long form ("Space Bar", "Left Mouse Button") or the short one ("Space", "LMB");
    // a name the table does not know is shown as the name itself.
    FText GetDisplayName(bool bLongDisplayName = true) const;

    bool IsModifierKey() const;
    bool IsMouseButton() const;
    bool IsGamepadKey() const { return false; }
    bool IsTouch() const { return false; }
    bool IsAxis1D() const;
    bool IsAxis2D() const;
    bool IsAxis3D() const { return false; }
    bool IsAnalog() const { return IsAxis1D() || IsAxis2D(); }
    bool IsDigital() const { return IsValid() && !IsAnalog(); }
    bool IsButtonAxis() const { return false; }
    bool IsBindableInBlueprints() const { return IsValid(); }

    friend bool operator==(const FKey& A, const FKey& B) { return A.KeyName == B.KeyName; }
    friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

    FName KeyName;
};

struct FKeyDetails
{
    enum EKeyFlags : uint8
    {
        NoFlags = 0,
        ModifierKey = 1 << 0,
        MouseButton = 1 << 1,
        Axis1D = 1 << 2,
        Axis2D = 1 << 3,
    };

    FKeyDetails(const FKey& InKey, const FText& InLongDisplayName, const FText& InShortDisplayName, uint8 InFlags = NoFlags)
        : Key(InKey), LongDisplayName(InLongDisplayName), ShortDisplayName(InShortDisplayName), Flags(InFlags)
    {
    }

    const FKey& GetKey() const { return Key; }
    const FText& GetDisplayName(bool bLongDisplayName = true) const { return bLongDisplayName ? LongDisplayName : ShortDisplayName; }
    bool IsModifierKey() const { return (Flags & ModifierKey) != 0; }
    bool IsMouseButton() const { return (Flags & MouseButton) != 0; }
    bool IsAxis1D() const { return (Flags & Axis1D) != 0; }
    bool IsAxis2D() const { return (Flags & Axis2D) != 0; }

private:
    FKey Key;
    FText LongDisplayName;
    FText ShortDisplayName;
    uint8 Flags;
};

// Every key the platform names. The members are built before any ordinary global of the
// program, so other globals may copy them.
struct EKeys
{
    static const FKey AnyKey;

    static const FKey MouseX;
    static const FKey MouseY;
    static const FKey Mouse2D;
    static const FKey MouseScrollUp;
    static const FKey MouseScrollDown;
    static const FKey MouseWheelAxis;

    static const FKey LeftMouseButton;
    static const FKey RightMouseButton;
    static const FKey MiddleMouseButton;
    static const FKey ThumbMouseButton;
    static const FKey ThumbMouseButton2;

    static const FKey BackSpace;
    static const FKey Tab;
    static const FKey Enter;
    static const FKey Pause;
    static const FKey CapsLock;
    static const FKey Escape;
    static const FKey SpaceBar;
    static const FKey PageUp;
    static const FKey PageDown;
    static const FKey End;
    static const FKey Home;
    static const FKey Left;
    static const FKey Up;
    static const FKey Right;
    static const FKey Down;
    static const FKey Insert;
    static const FKey Delete;

    static const FKey Zero;
    static const FKey One;
    static const FKey Two;
    static const FKey Three;
    static const FKey Four;
    static const FKey Five;
    static const FKey Six;
    static const FKey Seven;
    static const FKey Eight;
    static const FKey Nine;

    static const FKey A;
    static const FKey B;
    static const FKey C;
    static const FKey D;
    static const FKey E;
    static const FKey F;
    static const FKey G;
    static const FKey H;
    static const FKey I;
    static const FKey J;
    static const FKey K;
    static const FKey L;
    static const FKey M;
    static const FKey N;
    static const FKey O;
    static const FKey P;
    static const FKey Q;
    static const FKey R;
    static const FKey S;
    static const FKey T;
    static const FKey U;
    static const FKey V;
    static const FKey W;
    static const FKey X;
    static const FKey Y;
    static const FKey Z;

    static const FKey NumPadZero;
    static const FKey NumPadOne;
    static const FKey NumPadTwo;
    static const FKey NumPadThree;
    static const FKey NumPadFour;
    static const FKey NumPadFive;
    static const FKey NumPadSix;
    static const FKey NumPadSeven;
    static const FKey NumPadEight;
    static const FKey NumPadNine;
    static const FKey Multiply;
    static const FKey Add;
    static const FKey Subtract;
    static const FKey Decimal;
    static const FKey Divide;

    static const FKey F1;
    static const FKey F2;
    static const FKey F3;
    static const FKey F4;
    static const FKey F5;
    static const FKey F6;
    static const FKey F7;
    static const FKey F8;
    static const FKey F9;
    static const FKey F10;
    static const FKey F11;
    static const FKey F12;

    static const FKey NumLock;
    static const FKey ScrollLock;

    static const FKey LeftShift;
    static const FKey RightShift;
    static const FKey LeftControl;
    static const FKey RightControl;
    static const FKey LeftAlt;
    static const FKey RightAlt;
    static const FKey LeftCommand;
    static const FKey RightCommand;

    static const FKey Semicolon;
    static const FKey Equals;
    static const FKey Comma;
    static const FKey Underscore;
    static const FKey Hyphen;
    static const FKey Period;
    static const FKey Slash;
    static const FKey Tilde;
    static const FKey LeftBracket;
    static const FKey Backslash;
    static const FKey RightBracket;
    static const FKey Apostrophe;

    static const FKey Invalid;

    // Null for a key the table does not name.
    static TSharedPtr<FKeyDetails> GetKeyDetails(const FKey& Key);
    // Every named key, in table order.
    static void GetAllKeys(TArray<FKey>& OutKeys);
    static bool IsModifierKey(const FKey& Key) { return Key.IsModifierKey(); }
};
