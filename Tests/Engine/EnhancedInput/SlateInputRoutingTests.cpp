// Injected events through the router to the Slate application: clicks on a button keep the
// press from the player in game-and-UI mode, text reaches the focused box in UI-only mode.
#include "Framework/Application/SlateApplication.h"
#include "Framework/Testing/SlateTestHost.h"
#include "GameFramework/PlayerController.h"
#include "Harness/EngineTestHarness.h"
#include "Input/InputEventQueue.h"
#include "InputTestTypes.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBox.h"

#include <gtest/gtest.h>

namespace
{
// No fake UI is installed here, so the widgets of the Slate application decide what the player
// gets.
class SlateInputRouting : public testing::Test
{
protected:
    FEngineTestHarness Harness;
    FInputEventQueue& Queue = FInputEventQueue::Get();

    void SetUp() override { ASSERT_TRUE(Harness.StartMap(TEXT("Main"), AInputTestGameMode::StaticClass())); }

    AInputTestPawn* Pawn() const { return Cast<AInputTestPawn>(Harness.GetPlayerPawn()); }
};
}

TEST_F(SlateInputRouting, InGameAndUIModeAClickOnAButtonIsTheUIsAndAPressBesideItThePlayers)
{
    FSlateTestHost Host(FVector2D(1280.0, 720.0));
    int32 Clicks = 0;
    TSharedRef<SButton> Button = SNew(SButton).OnClicked_Lambda([&Clicks] {
        ++Clicks;
        return FReply::Handled();
    });
    Host.Add(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(200.0f).HeightOverride(100.0f)[Button]]);
    // The layout needs a frame before the button's centre can be asked for.
    Host.Frame();
    const FVector2D Centre = Host.CenterOf(*Button);

    Harness.GetPlayerController()->SetInputMode(FInputModeGameAndUI());
    // The cursor has to be over the button before the press, because the press goes to the widget
    // under it.
    Queue.PushMouseMoveAbsolute(Centre);
    Queue.PushMouseButtonDown(EKeys::LeftMouseButton);
    Queue.PushMouseButtonUp(EKeys::LeftMouseButton);
    Harness.StepFrames(2);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Pawn()->Count(TEXT("Fire"), ETriggerEvent::Started), 0);

    // Away from the button the press is nobody's in the UI, so the player fires.
    Queue.PushMouseMoveAbsolute(FVector2D(1200.0, 700.0));
    Queue.PushMouseButtonDown(EKeys::LeftMouseButton);
    Harness.StepFrames(1);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Pawn()->Count(TEXT("Fire"), ETriggerEvent::Started), 1);
}

TEST_F(SlateInputRouting, TextAndKeysReachTheFocusedBoxInUIOnlyMode)
{
    FSlateTestHost Host(FVector2D(1280.0, 720.0));
    TSharedRef<SEditableTextBox> Box = SNew(SEditableTextBox);
    Host.Add(SNew(SBox).WidthOverride(400.0f).HeightOverride(40.0f)[Box]);
    Host.Frame();
    Harness.GetPlayerController()->SetInputMode(FInputModeUIOnly());
    // Keys and text go to the focused widget; without focus the box would stay empty and the rest
    // would prove nothing.
    ASSERT_TRUE(FSlateApplication::Get().SetKeyboardFocus(Box));

    // Key events and text are separate: only PushText adds characters, so H is not typed twice.
    // The box goes from "h" to "hi!", and Backspace leaves "hi".
    Queue.PushKeyDown(EKeys::H);
    Queue.PushText(TEXT("h"));
    Queue.PushKeyUp(EKeys::H);
    Queue.PushText(TEXT("i!"));
    Queue.PushKeyDown(EKeys::BackSpace);
    Queue.PushKeyUp(EKeys::BackSpace);
    // A space key without text adds no character, and in UI-only mode it must not make the pawn
    // jump either.
    Queue.PushKeyDown(EKeys::SpaceBar);
    Harness.StepFrames(2);
    EXPECT_EQ(Box->GetText().ToString(), TEXT("hi"));
    EXPECT_EQ(Pawn()->Count(TEXT("Jump"), ETriggerEvent::Started), 0);
}
