/*
 * Checks the key type and its table of known keys: permanent names, display names, validity,
 * comparison, hashing and category flags. A key is identified by its name, and the table supplies
 * the details that make it valid. Most tests walk a small table of expected values, while one goes
 * through the whole key table and the last checks a global copied during static initialisation.
 */
#include "InputCoreTypes.h"

#include <gtest/gtest.h>

namespace
{
FString Display(const FKey& Key, bool bLong = true)
{
    return Key.GetDisplayName(bLong).ToString();
}
}

// Saved bindings hold these names, so they may never change.
TEST(FKey, NamesAreThePermanentBindingNames)
{
    const struct
    {
        // Refers to the global key itself, so the checks run on that object and not on a copy.
        const FKey& Key;
        const TCHAR* Name;
    } Cases[] = {
        {EKeys::W, TEXT("W")},
        {EKeys::SpaceBar, TEXT("SpaceBar")},
        {EKeys::LeftShift, TEXT("LeftShift")},
        {EKeys::LeftControl, TEXT("LeftControl")},
        {EKeys::Escape, TEXT("Escape")},
        {EKeys::Tilde, TEXT("Tilde")},
        {EKeys::One, TEXT("One")},
        {EKeys::Five, TEXT("Five")},
        {EKeys::Up, TEXT("Up")},
        {EKeys::LeftMouseButton, TEXT("LeftMouseButton")},
        {EKeys::RightMouseButton, TEXT("RightMouseButton")},
        {EKeys::ThumbMouseButton2, TEXT("ThumbMouseButton2")},
        {EKeys::Mouse2D, TEXT("Mouse2D")},
        {EKeys::MouseWheelAxis, TEXT("MouseWheelAxis")},
    };
    for (const auto& Case : Cases)
    {
        // Keys compare without regard to case, so the equality below would miss a name whose
        // capitals changed. This line catches that.
        EXPECT_TRUE(Case.Key.ToString().Equals(Case.Name, ESearchCase::CaseSensitive)) << FString(Case.Name).ToUtf8();
        EXPECT_EQ(Case.Key, FKey(FName(Case.Name)));
        EXPECT_TRUE(Case.Key.IsValid());
    }
}

TEST(FKey, LongAndShortDisplayNames)
{
    // The short form repeats the long one where there is nothing shorter, as for Enter. Display
    // names can differ from the permanent ones: Three is shown as "3".
    const struct
    {
        const FKey& Key;
        const char* Long;
        const char* Short;
    } Cases[] = {
        {EKeys::W, "W", "W"},
        {EKeys::SpaceBar, "Space Bar", "Space"},
        {EKeys::LeftShift, "Left Shift", "Shift"},
        {EKeys::LeftControl, "Left Ctrl", "Ctrl"},
        {EKeys::Escape, "Escape", "Esc"},
        {EKeys::Tilde, "Tilde", "`"},
        {EKeys::Three, "3", "3"},
        {EKeys::LeftMouseButton, "Left Mouse Button", "LMB"},
        {EKeys::RightMouseButton, "Right Mouse Button", "RMB"},
        {EKeys::MiddleMouseButton, "Middle Mouse Button", "MMB"},
        {EKeys::ThumbMouseButton, "Thumb Mouse Button", "Mouse Button 4"},
        {EKeys::Enter, "Enter", "Enter"},
        {EKeys::BackSpace, "Backspace", "Backspace"},
        {EKeys::F11, "F11", "F11"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Display(Case.Key), FString(Case.Long)) << Case.Long;
        // String equality ignores case, so the line above would accept "space bar" for "Space
        // Bar"; this one does not.
        EXPECT_TRUE(Display(Case.Key).Equals(FString(Case.Long), ESearchCase::CaseSensitive)) << Case.Long;
        EXPECT_TRUE(Display(Case.Key, false).Equals(FString(Case.Short), ESearchCase::CaseSensitive)) << Case.Long;
    }
}

TEST(FKey, InvalidAndUnknownKeysAreNotValidButStillDisplay)
{
    EXPECT_FALSE(EKeys::Invalid.IsValid());
    EXPECT_FALSE(FKey().IsValid());
    EXPECT_EQ(FKey(), EKeys::Invalid);
    EXPECT_EQ(Display(EKeys::Invalid), FString("None"));
    EXPECT_EQ(EKeys::GetKeyDetails(EKeys::Invalid), nullptr);

    // A name outside the table is kept, not replaced by Invalid. The key is not valid, but it
    // still displays under that name.
    const FKey Unknown(TEXT("Gamepad_FaceButton_Bottom"));
    EXPECT_FALSE(Unknown.IsValid());
    EXPECT_EQ(Display(Unknown), FString("Gamepad_FaceButton_Bottom"));
    EXPECT_FALSE(Unknown.IsMouseButton());
}

TEST(FKey, ComparesAndHashesByNameIgnoringCase)
{
    EXPECT_EQ(FKey(TEXT("spacebar")), EKeys::SpaceBar);
    // Equal keys must hash alike, or a set could hold the same key twice or fail to find it.
    EXPECT_EQ(GetTypeHash(FKey(TEXT("spacebar"))), GetTypeHash(EKeys::SpaceBar));
    EXPECT_NE(EKeys::LeftShift, EKeys::RightShift);

    TSet<FKey> Pressed;
    Pressed.Add(EKeys::W);
    Pressed.Add(FKey(FName(TEXT("W"))));
    EXPECT_EQ(Pressed.Num(), 1);
    EXPECT_TRUE(Pressed.Contains(EKeys::W));
}

TEST(FKey, FlagsSeparateButtonsModifiersAndAxes)
{
    EXPECT_TRUE(EKeys::LeftMouseButton.IsMouseButton());
    EXPECT_TRUE(EKeys::ThumbMouseButton2.IsMouseButton());
    EXPECT_FALSE(EKeys::SpaceBar.IsMouseButton());
    EXPECT_TRUE(EKeys::LeftShift.IsModifierKey());
    EXPECT_TRUE(EKeys::RightAlt.IsModifierKey());
    EXPECT_FALSE(EKeys::Tilde.IsModifierKey());
    EXPECT_TRUE(EKeys::Mouse2D.IsAxis2D());
    EXPECT_TRUE(EKeys::MouseWheelAxis.IsAxis1D());
    // Analog covers the axes and digital the plain buttons, so Mouse2D must not be digital.
    EXPECT_TRUE(EKeys::MouseX.IsAnalog());
    EXPECT_TRUE(EKeys::W.IsDigital());
    EXPECT_FALSE(EKeys::Mouse2D.IsDigital());
}

TEST(FKey, EveryTableKeyHasDetailsAndAUniqueName)
{
    TArray<FKey> Keys;
    EKeys::GetAllKeys(Keys);
    // Guards the loop below, which would pass without checking anything if the table were empty.
    EXPECT_GT(Keys.Num(), 100);
    TSet<FKey> Seen;
    for (const FKey& Key : Keys)
    {
        EXPECT_TRUE(Key.IsValid()) << Key.ToString().ToUtf8();
        EXPECT_FALSE(Key.GetDisplayName().IsEmpty()) << Key.ToString().ToUtf8();
        // Checked before the key is added. The set ignores case, so two names differing only in
        // capitals count as duplicates.
        EXPECT_FALSE(Seen.Contains(Key)) << Key.ToString().ToUtf8();
        Seen.Add(Key);
    }
}

// The keys are built ahead of ordinary globals, so a global table of defaults sees them.
namespace
{
// C++ does not fix the order in which globals of different source files are initialised. A copy
// made before the keys exist would stay empty for the whole run.
const FKey DefaultJumpKey = EKeys::SpaceBar;
}

TEST(FKey, GlobalCopiesMadeDuringStaticInitialisationHoldTheKey)
{
    EXPECT_EQ(DefaultJumpKey, EKeys::SpaceBar);
    EXPECT_TRUE(DefaultJumpKey.IsValid());
}
