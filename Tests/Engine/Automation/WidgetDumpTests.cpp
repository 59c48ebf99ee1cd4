// The dumpui JSON over a painted frame: one entry per widget, parents first and the
// viewport's widgets by z-order, with the text, state and geometry a test reads.
#include "Automation/WidgetDump.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Testing/SlateTestHost.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SSlider.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

namespace
{
// Depends on the dump giving each widget a line of its own that starts with its id; the other
// lines of the JSON are dropped. The kept lines stay in dump order, so a widget's index here
// equals its id, which the tests use to check parents and focus.
TArray<FString> WidgetLines(const FString& Json)
{
    TArray<FString> Lines, Widgets;
    Json.ParseIntoArrayLines(Lines);
    for (const FString& Line : Lines)
    {
        if (Line.TrimStart().StartsWith(TEXT("{\"id\": ")))
        {
            // Trimmed so that a test can match from the start of the entry, whatever its
            // indentation.
            Widgets.Add(Line.TrimStartAndEnd());
        }
    }
    return Widgets;
}

// Returns the first match, which is also the widget's id. INDEX_NONE is -1, so callers must check
// it before they index the array.
int32 FindWidget(const TArray<FString>& Widgets, const TCHAR* Fragment)
{
    for (int32 Index = 0; Index < Widgets.Num(); ++Index)
    {
        if (Widgets[Index].Contains(Fragment, ESearchCase::CaseSensitive))
        {
            return Index;
        }
    }
    return INDEX_NONE;
}
}

TEST(WidgetDump, ListsTextStateAndGeometryOfEveryWidgetParentsFirst)
{
    FSlateTestHost Host(FVector2D(1920.0, 1080.0));
    TSharedRef<STextBlock> Title = SNew(STextBlock).Text(FText::FromString(TEXT("Say \"hi\"\\\nnow")));
    TSharedRef<SEditableTextBox> Box = SNew(SEditableTextBox).HintText(FText::FromString(TEXT("name")));
    Host.Add(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)
                 [SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SNew(SBox).WidthOverride(300.0f).HeightOverride(50.0f)[Title]] +
                  SVerticalBox::Slot().AutoHeight()[SNew(SBox).WidthOverride(300.0f)[Box]] +
                  SVerticalBox::Slot().AutoHeight()[SNew(SCheckBox).IsChecked(ECheckBoxState::Checked)] +
                  SVerticalBox::Slot().AutoHeight()[SNew(SBox).WidthOverride(200.0f)[SNew(SSlider).Value(0.25f)]] +
                  SVerticalBox::Slot().AutoHeight()[SNew(SBox).IsEnabled(false)[SNew(SButton).Text(FText::FromString(TEXT("Off")))]] +
                  SVerticalBox::Slot().AutoHeight()[SNew(STextBlock).Text(FText::FromString(TEXT("gone"))).Visibility(EVisibility::Collapsed)]]);
    Host.Frame();
    ASSERT_TRUE(Host.GetApp().SetKeyboardFocus(Box));
    // Sent straight to the box after the frame was painted, so the dump has to read the box's
    // current text and not what was last drawn.
    Box->OnKeyChar(Box->GetCachedGeometry(), FCharacterEvent(TEXT('x'), FModifierKeysState(), 0, false));

    const FString Json = FWidgetDump::BuildJson(Host.GetApp());
    const TArray<FString> Widgets = WidgetLines(Json);
    ASSERT_FALSE(Widgets.IsEmpty()) << Json.ToUtf8();
    EXPECT_TRUE(Json.Contains(TEXT("\"viewport\": {\"width\": 1920, \"height\": 1080, \"dpiScale\": 1}"))) << Json.ToUtf8();
    // The outermost widget has parent -1 and depth 0, and fills the viewport although its content
    // is aligned to the top left.
    EXPECT_TRUE(Widgets[0].StartsWith(TEXT("{\"id\": 0, \"parent\": -1, \"depth\": 0, \"type\": \"SBox\", \"x\": 0, \"y\": 0, "
                                           "\"width\": 1920, \"height\": 1080, \"visibility\": \"Visible\", \"painted\": true")))
        << Widgets[0].ToUtf8();

    // Quotes, backslashes and line breaks are escaped.
    const int32 TitleIndex = FindWidget(Widgets, TEXT("\"text\": \"Say \\\"hi\\\"\\\\\\u000anow\""));
    ASSERT_NE(TitleIndex, INDEX_NONE) << Json.ToUtf8();
    EXPECT_TRUE(Widgets[TitleIndex].Contains(TEXT("\"type\": \"STextBlock\", \"x\": 0, \"y\": 0, \"width\": 300, \"height\": 50")))
        << Widgets[TitleIndex].ToUtf8();
    // Parents come before children and name them.
    const FString ParentField = FString::Printf(TEXT("\"parent\": %d,"), TitleIndex - 1);
    // The title is the one child of its SBox, so its parent is the entry just before it: outer
    // SBox 0, SVerticalBox 1, SBox 2, title 3.
    EXPECT_TRUE(Widgets[TitleIndex].Contains(ParentField)) << Widgets[TitleIndex].ToUtf8();

    const int32 BoxIndex = FindWidget(Widgets, TEXT("\"type\": \"SEditableTextBox\""));
    ASSERT_NE(BoxIndex, INDEX_NONE);
    EXPECT_TRUE(Widgets[BoxIndex].Contains(TEXT("\"focused\": true, \"text\": \"x\", \"hint\": \"name\""))) << Widgets[BoxIndex].ToUtf8();
    // The dump's own "focused" field holds the id of the focused widget, while the field of that
    // name inside an entry is true or false.
    EXPECT_TRUE(Json.Contains(FString::Printf(TEXT("\"focused\": %d,"), BoxIndex)));

    EXPECT_NE(FindWidget(Widgets, TEXT("\"type\": \"SCheckBox\"")), INDEX_NONE);
    EXPECT_NE(FindWidget(Widgets, TEXT("\"checked\": \"Checked\"")), INDEX_NONE) << Json.ToUtf8();
    EXPECT_NE(FindWidget(Widgets, TEXT("\"value\": 0.25, \"min\": 0, \"max\": 1")), INDEX_NONE) << Json.ToUtf8();

    // A disabled parent disables what it holds.
    const int32 OffIndex = FindWidget(Widgets, TEXT("\"text\": \"Off\""));
    ASSERT_NE(OffIndex, INDEX_NONE);
    // The button was not disabled itself; the SBox around it was, so the dump reports the state
    // that results from its parents.
    EXPECT_TRUE(Widgets[OffIndex].Contains(TEXT("\"enabled\": false"))) << Widgets[OffIndex].ToUtf8();

    const int32 GoneIndex = FindWidget(Widgets, TEXT("\"text\": \"gone\""));
    ASSERT_NE(GoneIndex, INDEX_NONE);
    // A collapsed widget keeps its entry, marked as not painted, so a test can tell hidden from
    // absent.
    EXPECT_TRUE(Widgets[GoneIndex].Contains(TEXT("\"visibility\": \"Collapsed\", \"painted\": false"))) << Widgets[GoneIndex].ToUtf8();
}

TEST(WidgetDump, ViewportWidgetsComeByZOrderWithHoverFromTheCursor)
{
    FSlateTestHost Host(FVector2D(1280.0, 720.0));
    // Added first but with the higher z-order, so the dump must list it after the overlay at -5.
    Host.Add(SNew(SBox)[SNew(STextBlock).Text(FText::FromString(TEXT("top")))], 10);
    Host.Add(SNew(SOverlay) + SOverlay::Slot()[SNew(STextBlock).Text(FText::FromString(TEXT("bottom")))], -5);
    Host.Frame();
    // Moved after the frame, when the widgets have the geometry that the cursor is tested against.
    Host.MouseMove(FVector2D(5.0, 5.0));

    const TArray<FString> Widgets = WidgetLines(FWidgetDump::BuildJson(Host.GetApp()));
    ASSERT_EQ(Widgets.Num(), 4);
    EXPECT_TRUE(Widgets[0].Contains(TEXT("\"parent\": -1, \"depth\": 0, \"type\": \"SOverlay\"")));
    EXPECT_TRUE(Widgets[1].Contains(TEXT("\"text\": \"bottom\"")));
    EXPECT_TRUE(Widgets[2].Contains(TEXT("\"parent\": -1, \"depth\": 0, \"type\": \"SBox\"")));
    // Ids run on through the whole list while depth starts again at each viewport widget: the
    // second tree has root 2 and child 3.
    EXPECT_TRUE(Widgets[3].Contains(TEXT("\"parent\": 2, \"depth\": 1, \"type\": \"STextBlock\"")));
    // The SBox is the upper of the two widgets under the cursor, so it is the one checked for
    // hover.
    EXPECT_TRUE(Widgets[2].Contains(TEXT("\"hovered\": true"))) << Widgets[2].ToUtf8();
}

TEST(WidgetDump, WithoutTheApplicationTheListIsEmpty)
{
    // A precondition and not the subject of the test: an application left running by another test
    // would make the check below meaningless.
    ASSERT_FALSE(FSlateApplication::IsInitialized());
    EXPECT_TRUE(FWidgetDump::BuildJson().Contains(TEXT("\"widgets\": []")));
}
