// The settings screen: choice wrapping, slider mapping and value texts, toggles, video settings
// applied at once, and the slot written only on Back.
#include "MenuTestKit.h"

#include "GameFramework/GameUserSettings.h"
#include "Kismet/GameplayStatics.h"
#include "Widgets/Input/SSlider.h"
#include "Widgets/Text/STextBlock.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"

#include <gtest/gtest.h>

namespace
{
const TCHAR* const SettingsSlot = TEXT("ZandrelSettings");

// The slider on the row of the given label.
TSharedPtr<SSlider> RowSlider(FMenuRun& Run, const FString& Label)
{
    const TSharedPtr<STextBlock> Value = Run.RowText(Label);
    if (!Value)
    {
        return nullptr;
    }
    // The slider holds no text, so it is matched by height: the value text and the slider of one
    // row share nearly the same centre. The first slider within 12 units wins, so rows must lie
    // further apart than that.
    const double RowY = Run.Host->CenterOf(*Value).Y;
    for (const TSharedRef<SSlider>& Slider : Run.Host->FindWidgets<SSlider>())
    {
        if (FMath::Abs(Run.Host->CenterOf(*Slider).Y - RowY) < 12.0)
        {
            return Slider;
        }
    }
    return nullptr;
}
}

TEST(MenuSettings, ChoicesWrapBothWays)
{
    // Stored is put into the settings, Arrow is clicked, and After and Shown are the stored number
    // and the row's text that must follow.
    struct FCase
    {
        const TCHAR* Row;
        int32 Stored;
        const TCHAR* Arrow;
        int32 After;
        const TCHAR* Shown;
    };
    // The results fit (stored + step + count) % count, with 3 difficulties and 4 qualities: 0 with
    // "<" gives (0 - 1 + 3) % 3 = 2. A stored 7 with "<" gives 10 % 4 = 2. A stored -9 with "<"
    // gives -6 % 4 = -2, since C++ keeps the sign of the dividend, so the number stays negative
    // while the row shows the lowest choice, Potato.
    const FCase Cases[] = {
        {TEXT("Difficulty"), 0, TEXT("<"), 2, TEXT("Hard (spicy)")},
        {TEXT("Difficulty"), 2, TEXT(">"), 0, TEXT("Easy (snack mode)")},
        {TEXT("Difficulty"), 1, TEXT(">"), 2, TEXT("Hard (spicy)")},
        {TEXT("Graphics quality"), 0, TEXT("<"), 3, TEXT("Epic")},
        {TEXT("Graphics quality"), 3, TEXT(">"), 0, TEXT("Potato")},
        {TEXT("Graphics quality"), 1, TEXT(">"), 2, TEXT("High")},
        // Out of range: shown as the nearest end, stepped by the formula on the stored value.
        {TEXT("Graphics quality"), -2, TEXT(">"), 3, TEXT("Epic")},
        {TEXT("Graphics quality"), 7, TEXT("<"), 2, TEXT("High")},
        {TEXT("Graphics quality"), -9, TEXT("<"), -2, TEXT("Potato")},
    };
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    UZDSettingsSave* Settings = Run.Instance()->Settings;
    Run.Open(true, EZDMenuScreen::Settings);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(FString::Printf(TEXT("%s %d %s"), Case.Row, Case.Stored, Case.Arrow).ToUtf8());
        const bool bQuality = FString(Case.Row) == TEXT("Graphics quality");
        if (bQuality)
        {
            // Written straight into the live settings while the screen stays open, so the click
            // must step from the current value and not from one read when the screen was built.
            Settings->GraphicsQuality = Case.Stored;
        }
        else
        {
            Settings->Difficulty = EZDDifficulty(Case.Stored);
        }
        ASSERT_TRUE(Run.ClickRow(Case.Row, Case.Arrow));
        EXPECT_EQ(bQuality ? Settings->GraphicsQuality : int32(Settings->Difficulty), Case.After);
        EXPECT_TRUE(Run.RowText(Case.Row, Case.Shown).IsValid());
        if (bQuality)
        {
            // Applied at once, clamped to the engine's levels.
            EXPECT_EQ(UGameUserSettings::GetGameUserSettings()->GetOverallScalabilityLevel(),
                      FMath::Clamp(Case.After, 0, 3));
        }
    }
}

TEST(MenuSettings, SliderValueTexts)
{
    struct FCase
    {
        float Value;
        const TCHAR* Suffix;
        const TCHAR* Shown;
    };
    // A percentage is the value times 100 rounded to the nearest whole number, with halves going
    // up: 0.125 gives 12.5 and shows 13%. The suffix "int", in capitals or not, rounds to a whole
    // number, so 99.5 shows 100. The other suffixes tested give two decimals, and the suffix
    // itself is not shown.
    const FCase Cases[] = {
        {0.6f, TEXT("%"), TEXT("60%")},     {0.125f, TEXT("%"), TEXT("13%")}, {1.0f, TEXT("%"), TEXT("100%")},
        {0.29f, TEXT("%"), TEXT("29%")},    {0.2f, TEXT("x"), TEXT("0.20")},  {1.0f, TEXT("x"), TEXT("1.00")},
        {99.5f, TEXT("int"), TEXT("100")},  {80.4f, TEXT("INT"), TEXT("80")}, {2.345f, TEXT("fps"), TEXT("2.35")},
    };
    for (const FCase& Case : Cases)
    {
        const float V = Case.Value;
        EXPECT_EQ(SZDMenu::FormatSliderValue([V]() { return V; }, Case.Suffix).ToString(), Case.Shown)
            << V << " " << FString(Case.Suffix).ToUtf8();
    }
}

TEST(MenuSettings, SlidersStoreWhatTheyShow)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    UZDSettingsSave* Settings = Run.Instance()->Settings;
    Settings->MusicVolume = 0.6f;
    Settings->MouseSensitivity = 0.2f;
    Run.Open(true, EZDMenuScreen::Settings);
    EXPECT_EQ(Run.RowText(TEXT("Music volume"), TEXT("60%")).IsValid(), true);
    EXPECT_EQ(Run.RowText(TEXT("Mouse sensitivity"), TEXT("0.20")).IsValid(), true);
    EXPECT_EQ(Run.RowText(TEXT("Field of view"), TEXT("100")).IsValid(), true);

    // A press on the field-of-view bar stores a whole number, at the pressed place.
    const TSharedPtr<SSlider> Fov = RowSlider(Run, TEXT("Field of view"));
    ASSERT_TRUE(Fov);
    EXPECT_FLOAT_EQ(Fov->GetMinValue(), 80.0f);
    EXPECT_FLOAT_EQ(Fov->GetMaxValue(), 120.0f);
    const FSlateRect Bar = Run.Host->RectOf(*Fov);
    // A place whose value is not whole: 0.3137 of the range 80 to 120 is about 92.5. The checks
    // below leave room on both sides, since the slider's own mapping from place to value may
    // differ a little from this sum.
    const FVector2D At(Bar.Left + 0.3137 * (Bar.Right - Bar.Left), 0.5 * (Bar.Top + Bar.Bottom));
    Run.Host->MouseDown(At);
    Run.Host->MouseUp(At);
    const float Stored = Settings->FieldOfView;
    EXPECT_EQ(Stored, FMath::FloorToFloat(Stored));
    EXPECT_GT(Stored, 80.0f);
    EXPECT_LT(Stored, 100.0f);
    EXPECT_FLOAT_EQ(Fov->GetValue(), Stored);
    EXPECT_TRUE(Run.RowText(TEXT("Field of view"), FString::Printf(TEXT("%d"), int32(Stored))).IsValid());

    // The volume slider keeps the exact value and shows its percentage.
    const TSharedPtr<SSlider> Master = RowSlider(Run, TEXT("Master volume"));
    ASSERT_TRUE(Master);
    const FSlateRect MasterBar = Run.Host->RectOf(*Master);
    // One unit inside the left edge, so the press still hits the bar while giving a value near
    // zero.
    const FVector2D Left(MasterBar.Left + 1.0, 0.5 * (MasterBar.Top + MasterBar.Bottom));
    Run.Host->MouseDown(Left);
    Run.Host->MouseUp(Left);
    EXPECT_LT(Settings->MasterVolume, 0.1f);
    // Repeats the rounding of the percentage text: a stored 0.037 would give floor(3.7 + 0.5) = 4
    // and show 4%.
    EXPECT_TRUE(Run.RowText(TEXT("Master volume"),
                            FString::Printf(TEXT("%d%%"), FMath::FloorToInt(Settings->MasterVolume * 100.0f + 0.5f)))
                    .IsValid());
}

TEST(MenuSettings, TogglesAndFullscreenApplyAtOnce)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    UZDSettingsSave* Settings = Run.Instance()->Settings;
    Settings->bFullscreen = false;
    Settings->bInvertY = false;
    Run.Open(false, EZDMenuScreen::Settings);

    const TSharedPtr<STextBlock> Invert = Run.RowText(TEXT("Invert mouse Y"));
    ASSERT_TRUE(Invert);
    EXPECT_EQ(Invert->GetText().ToString(), TEXT("OFF"));
    Run.Host->ClickWidget(*Invert);
    EXPECT_TRUE(Settings->bInvertY);
    // The text block found before the click is read again after this paint, so it must follow the
    // setting without being looked up anew.
    Run.Paint();
    EXPECT_EQ(Invert->GetText().ToString(), TEXT("ON"));

    // The second text picks the toggle by what it shows now, so clicking OFF and then ON also
    // proves that the label followed the first click.
    ASSERT_TRUE(Run.ClickRow(TEXT("Fullscreen"), TEXT("OFF")));
    EXPECT_TRUE(Settings->bFullscreen);
    EXPECT_EQ(UGameUserSettings::GetGameUserSettings()->GetFullscreenMode(), EWindowMode::WindowedFullscreen);
    ASSERT_TRUE(Run.ClickRow(TEXT("Fullscreen"), TEXT("ON")));
    EXPECT_FALSE(Settings->bFullscreen);
    EXPECT_EQ(UGameUserSettings::GetGameUserSettings()->GetFullscreenMode(), EWindowMode::Windowed);
}

TEST(MenuSettings, ChangesAreWrittenOnBackAndOnlyThen)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    UZDSettingsSave* Settings = Run.Instance()->Settings;
    Settings->Difficulty = EZDDifficulty::Normal;
    Settings->bScreenShake = true;
    Run.DeleteSlot(SettingsSlot);
    TSharedPtr<SZDMenu> Menu = Run.Open(true, EZDMenuScreen::Settings);

    ASSERT_TRUE(Run.ClickRow(TEXT("Difficulty"), TEXT(">")));
    ASSERT_TRUE(Run.ClickRow(TEXT("Screen shake"), TEXT("ON")));
    // The starting quality is not set here, so the saved number is compared below with the live
    // settings instead of a constant.
    ASSERT_TRUE(Run.ClickRow(TEXT("Graphics quality"), TEXT("<")));
    EXPECT_EQ(Settings->Difficulty, EZDDifficulty::Hard);
    EXPECT_FALSE(Settings->bScreenShake);
    EXPECT_FALSE(Run.SlotExists(SettingsSlot));

    ASSERT_TRUE(Run.ClickText(TEXT("BACK")));
    EXPECT_EQ(Menu->CurrentScreen, EZDMenuScreen::Title);
    ASSERT_TRUE(Run.SlotExists(SettingsSlot));
    const UZDSettingsSave* Saved = Cast<UZDSettingsSave>(UGameplayStatics::LoadGameFromSlot(SettingsSlot, 0));
    ASSERT_TRUE(Saved);
    EXPECT_EQ(Saved->Difficulty, EZDDifficulty::Hard);
    EXPECT_FALSE(Saved->bScreenShake);
    EXPECT_EQ(Saved->GraphicsQuality, Settings->GraphicsQuality);
}

TEST(MenuSettings, WithoutAGameModeRowsShowFallbacksAndDropChanges)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    Run.Mode()->CloseMenu();
    // Built directly with no game mode handed to it, so its rows have no settings to read. The
    // sliders checked below fall back to 1.0, or to 100 for the field of view, and the fullscreen
    // toggle shows OFF.
    TSharedRef<SZDMenu> Orphan = SNew(SZDMenu).bTitleMode(true);
    Orphan->ShowScreen(EZDMenuScreen::Settings);
    Run.Host->Add(Orphan, 200);
    EXPECT_TRUE(Run.RowText(TEXT("Mouse sensitivity"), TEXT("1.00")).IsValid());
    EXPECT_TRUE(Run.RowText(TEXT("Field of view"), TEXT("100")).IsValid());
    EXPECT_TRUE(Run.RowText(TEXT("Music volume"), TEXT("100%")).IsValid());
    EXPECT_TRUE(Run.RowText(TEXT("Fullscreen"), TEXT("OFF")).IsValid());
    ASSERT_TRUE(Run.ClickRow(TEXT("Difficulty"), TEXT(">")));
    ASSERT_TRUE(Run.ClickRow(TEXT("Fullscreen"), TEXT("OFF")));
    EXPECT_TRUE(Run.RowText(TEXT("Fullscreen"), TEXT("OFF")).IsValid());
    // The running instance still has its settings; the clicks above must not reach them.
    EXPECT_EQ(Run.Instance()->Settings->Difficulty, EZDDifficulty::Normal);
    // Going back still changes the screen without a game mode.
    Orphan->GoBack();
    EXPECT_EQ(Orphan->CurrentScreen, EZDMenuScreen::Title);
    Run.Host->Remove(Orphan);
}
