// Injected events through the engine's input stage to the possessed pawn: input modes, the UI
// first, keys held across mode switches and mapping rebuilds, and mouse look.
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Harness/EngineTestHarness.h"
#include "Input/InputEventQueue.h"
#include "Input/InputRouter.h"
#include "InputTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// A UI that takes the keys and buttons it is told to, and logs everything it sees.
class FFakeUI : public IInputUIHandler
{
public:
    // A listed key is matched by name alone, so its press, its repeats and its release all count
    // as handled.
    TArray<FKey> HandledKeys;
    bool bHandleMouseMoves = false;
    TArray<FQueuedInputEvent> Seen;
    TFunction<void(const FQueuedInputEvent&)> OnEvent;

    bool HandleInputEvent(const FQueuedInputEvent& Event) override
    {
        // Logging comes before the callback and the verdict, so Seen also holds the events this UI
        // declines, and a callback can already find the current one there.
        Seen.Add(Event);
        if (OnEvent)
        {
            OnEvent(Event);
        }
        // Motion is decided by its own flag and never looked up in HandledKeys; with the default
        // false it stays available to the player.
        if (Event.Kind == EInputEventKind::MouseMove)
        {
            return bHandleMouseMoves;
        }
        return HandledKeys.Contains(Event.Key);
    }
};

// Pushing only queues an event; nothing is delivered until Step runs frames, after which the tests
// read what the pawn and the UI recorded. The pawn's records are never cleared here, so every
// count covers the test from its start, not just the last Step. The queue and the router are
// reached through static getters, while the harness and the UI belong to each test.
class PlayerInputRouting : public testing::Test
{
protected:
    FEngineTestHarness Harness;
    FInputEventQueue& Queue = FInputEventQueue::Get();
    FFakeUI UI;

    void SetUp() override
    {
        // A failed fatal assertion here makes gtest skip the test body, which is why the tests can
        // use Pawn() without checking it. TearDown still runs in that case.
        ASSERT_TRUE(Harness.StartMap(TEXT("Main"), AInputTestGameMode::StaticClass()));
        ASSERT_NE(Pawn(), nullptr);
        FInputRouter::Get().SetUIHandler(&UI);
    }
    // The router was given the address of a fixture member, so it must let go before that member
    // is destroyed.
    void TearDown() override { FInputRouter::Get().SetUIHandler(nullptr); }

    // Looked up on each call rather than cached. The cast gives null when there is no pawn or it
    // is of another class.
    AInputTestPawn* Pawn() const { return Cast<AInputTestPawn>(Harness.GetPlayerPawn()); }
    APlayerController* Controller() const { return Harness.GetPlayerController(); }
    void Step(int32 Frames = 1) { Harness.StepFrames(Frames); }
    int32 Count(const TCHAR* Action, ETriggerEvent Event) const { return Pawn()->Count(Action, Event); }
    void ToUIOnly() { Controller()->SetInputMode(FInputModeUIOnly()); }
    void ToGameOnly() { Controller()->SetInputMode(FInputModeGameOnly()); }
};
}

TEST_F(PlayerInputRouting, PossessedPawnGetsAnEnhancedInputComponentWithItsBindings)
{
    UEnhancedInputComponent* Component = Cast<UEnhancedInputComponent>(Pawn()->InputComponent);
    ASSERT_NE(Component, nullptr);
    EXPECT_TRUE(Component->HasBindings());
    UEnhancedInputLocalPlayerSubsystem* Subsystem =
        ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Controller()->GetLocalPlayer());
    ASSERT_NE(Subsystem, nullptr);
    EXPECT_TRUE(Subsystem->HasMappingContext(Pawn()->Mapping));
    // Array equality depends on order, so this also expects C to be listed before LeftControl.
    EXPECT_EQ(Subsystem->QueryKeysMappedToAction(Pawn()->CrouchAction), (TArray<FKey>{EKeys::C, EKeys::LeftControl}));
}

TEST_F(PlayerInputRouting, MovementKeysReachTheMoveHandlerAsTheFourDirections)
{
    // X is right and Y is forward. A pressed key gives 1 on X: D keeps (1, 0), A is negated to
    // (-1, 0), W is swizzled to (0, 1), and S is swizzled and negated to (0, -1).
    const struct
    {
        FKey Key;
        FVector2D Expected;
    } Cases[] = {{EKeys::W, FVector2D(0.0, 1.0)}, {EKeys::A, FVector2D(-1.0, 0.0)}, {EKeys::S, FVector2D(0.0, -1.0)},
                 {EKeys::D, FVector2D(1.0, 0.0)}};
    for (const auto& Case : Cases)
    {
        Queue.PushKeyDown(Case.Key);
        Step();
        EXPECT_EQ(Pawn()->LastValue(TEXT("Move"), ETriggerEvent::Triggered).Get<FVector2D>(), Case.Expected)
            << Case.Key.ToString().ToUtf8();
        // Each key goes up before the next goes down, so no direction mixes with another. Each is
        // held for one frame, which makes four Triggered and four Completed in all.
        Queue.PushKeyUp(Case.Key);
        Step();
    }
    EXPECT_EQ(Count(TEXT("Move"), ETriggerEvent::Triggered), 4);
    EXPECT_EQ(Count(TEXT("MoveEvent"), ETriggerEvent::Completed), 4);
}

TEST_F(PlayerInputRouting, ClickGivesOneStartedAndTriggeredInItsFrameAndCompletedOnRelease)
{
    // Both halves of the click are queued before any frame runs. The press must not be lost
    // although the button is already up when the frame ends, and its completion has to wait for a
    // later frame.
    Queue.PushMouseButtonDown(EKeys::LeftMouseButton);
    Queue.PushMouseButtonUp(EKeys::LeftMouseButton);
    Step();
    EXPECT_EQ(Count(TEXT("Fire"), ETriggerEvent::Started), 1);
    EXPECT_EQ(Count(TEXT("Fire"), ETriggerEvent::Triggered), 1);
    EXPECT_EQ(Count(TEXT("Fire"), ETriggerEvent::Completed), 0);
    // More frames than the completion needs, so a repeated start or a second completion would show
    // up too.
    Step(3);
    EXPECT_EQ(Count(TEXT("Fire"), ETriggerEvent::Started), 1);
    EXPECT_EQ(Count(TEXT("Fire"), ETriggerEvent::Triggered), 1);
    EXPECT_EQ(Count(TEXT("Fire"), ETriggerEvent::Completed), 1);

    // Held: Triggered every frame; key repeats start nothing new.
    Queue.PushKeyDown(EKeys::SpaceBar);
    Step();
    Queue.PushKeyDown(EKeys::SpaceBar, true);
    Step(2);
    Queue.PushKeyUp(EKeys::SpaceBar);
    Step();
    EXPECT_EQ(Count(TEXT("Jump"), ETriggerEvent::Started), 1);
    EXPECT_EQ(Count(TEXT("JumpMember"), ETriggerEvent::Started), 1);
    // One frame from the first Step and two from Step(2); the release frame gives Completed
    // instead of a fourth Triggered.
    EXPECT_EQ(Count(TEXT("Jump"), ETriggerEvent::Triggered), 3);
    EXPECT_EQ(Count(TEXT("Jump"), ETriggerEvent::Completed), 1);
    EXPECT_EQ(Pawn()->StopJumpingCalls, 1);
    // Ongoing and Canceled belong to triggers that can be partly met, such as a hold time. A plain
    // press goes straight to Triggered.
    EXPECT_EQ(Count(TEXT("Jump"), ETriggerEvent::Ongoing) + Count(TEXT("Jump"), ETriggerEvent::Canceled), 0);
}

TEST_F(PlayerInputRouting, KeyHeldAcrossAMappingRebuildIsIgnoredUntilReleased)
{
    Queue.PushKeyDown(EKeys::SpaceBar);
    Step();
    ASSERT_EQ(Count(TEXT("Jump"), ETriggerEvent::Started), 1);

    // The space bar is still down here. Rebuilding drops its mapping and adds it again with held
    // keys ignored, so the action completes once without any key-up and does not start again.
    Pawn()->RebuildInputMappings();
    Step(3);
    EXPECT_EQ(Count(TEXT("Jump"), ETriggerEvent::Started), 1);
    EXPECT_EQ(Count(TEXT("Jump"), ETriggerEvent::Triggered), 1);
    EXPECT_EQ(Count(TEXT("Jump"), ETriggerEvent::Completed), 1);

    // The release ends the ignoring. It gets a frame of its own, so the next press is seen as a
    // new one.
    Queue.PushKeyUp(EKeys::SpaceBar);
    Step();
    Queue.PushKeyDown(EKeys::SpaceBar);
    Step();
    EXPECT_EQ(Count(TEXT("Jump"), ETriggerEvent::Started), 2);
}

TEST_F(PlayerInputRouting, ReboundKeyTakesTheModifiersWithIt)
{
    // Setting the field changes nothing by itself; the new key takes effect when the mappings are
    // rebuilt from it.
    Pawn()->ForwardKey = EKeys::Up;
    Pawn()->RebuildInputMappings();
    Queue.PushKeyDown(EKeys::Up);
    Step();
    // An unmodified key would give (1, 0), so (0, 1) shows that the swizzle now applies to Up.
    EXPECT_EQ(Pawn()->LastValue(TEXT("Move"), ETriggerEvent::Triggered).Get<FVector2D>(), FVector2D(0.0, 1.0));
    Queue.PushKeyUp(EKeys::Up);
    Queue.PushKeyDown(EKeys::W);
    Step(2);
    // The one Triggered is from Up. W was held for two frames and added none, so its old mapping
    // is gone.
    EXPECT_EQ(Count(TEXT("Move"), ETriggerEvent::Triggered), 1);
}

TEST_F(PlayerInputRouting, UIOnlySendsNothingToThePlayerAndKeysHeldThroughTheSwitchBackAreIgnored)
{
    // W held in the game, through a menu, and still held after it closes.
    Queue.PushKeyDown(EKeys::W);
    Step();
    ASSERT_EQ(Count(TEXT("Move"), ETriggerEvent::Triggered), 1);
    ToUIOnly();
    // Cleared after the switch so that the log holds just the four events pushed below, without
    // the earlier W.
    UI.Seen.Reset();
    Queue.PushKeyDown(EKeys::SpaceBar);
    Queue.PushMouseButtonDown(EKeys::LeftMouseButton);
    Queue.PushMouseMoveRelative(FVector2D(40.0, 0.0));
    Queue.PushMouseWheel(1.0f);
    Step(3);
    // Taken while the menu is still open, as the baseline for what the switch back adds.
    const int32 RecordsInMenu = Pawn()->Records.Num();
    EXPECT_EQ(Count(TEXT("Move"), ETriggerEvent::Triggered), 1);
    EXPECT_EQ(Count(TEXT("Jump"), ETriggerEvent::Started), 0);
    EXPECT_EQ(Count(TEXT("Look"), ETriggerEvent::Triggered), 0);
    EXPECT_EQ(UI.Seen.Num(), 4);

    // Three inputs are down at this point: W from before the menu, space and the left button from
    // inside it. None of them may act in the game until it is released and pressed again.
    ToGameOnly();
    Step(3);
    EXPECT_EQ(Count(TEXT("Jump"), ETriggerEvent::Started), 0);
    EXPECT_EQ(Count(TEXT("Fire"), ETriggerEvent::Started), 0);
    EXPECT_EQ(Count(TEXT("Move"), ETriggerEvent::Triggered), 1);
    // Only the completion of the move held before the menu.
    EXPECT_EQ(Pawn()->Records.Num(), RecordsInMenu + 1);
    EXPECT_EQ(Count(TEXT("MoveEvent"), ETriggerEvent::Completed), 1);

    // Releases and new presses are in separate frames. Jump then starts for the first time, and
    // Move adds one Triggered to the one from before the menu.
    Queue.PushKeyUp(EKeys::SpaceBar);
    Queue.PushKeyUp(EKeys::W);
    Step();
    Queue.PushKeyDown(EKeys::SpaceBar);
    Queue.PushKeyDown(EKeys::W);
    Step();
    EXPECT_EQ(Count(TEXT("Jump"), ETriggerEvent::Started), 1);
    EXPECT_EQ(Count(TEXT("Move"), ETriggerEvent::Triggered), 2);
}

TEST_F(PlayerInputRouting, KeyThatClosesTheMenuDoesNotReopenIt)
{
    // Escape opens the "menu" from the player's pause handler; in the menu the UI closes it on
    // Escape, and the Escape still held must not start Pause again.
    Pawn()->OnPause = [this] { ToUIOnly(); };
    UI.HandledKeys.Add(EKeys::Escape);
    // The mode check is needed because the UI sees Escape in game-only mode too, and the press
    // that opens the menu must not count as the one that closes it. Handling the key does not keep
    // it from the player in that mode, so Pause still starts.
    UI.OnEvent = [this](const FQueuedInputEvent& Event) {
        if (Event.Kind == EInputEventKind::KeyDown && Event.Key == EKeys::Escape &&
            Controller()->GetInputModeKind() == FInputModeDataBase::EKind::UIOnly)
        {
            ToGameOnly();
        }
    };
    Queue.PushKeyDown(EKeys::Escape);
    Step();
    EXPECT_EQ(Count(TEXT("Pause"), ETriggerEvent::Started), 1);
    EXPECT_EQ(Controller()->GetInputModeKind(), FInputModeDataBase::EKind::UIOnly);
    Queue.PushKeyUp(EKeys::Escape);
    Step();
    Queue.PushKeyDown(EKeys::Escape);
    Step();
    EXPECT_EQ(Controller()->GetInputModeKind(), FInputModeDataBase::EKind::GameOnly);
    // Escape is still down and the game has input again; several frames give a wrongly restarted
    // Pause time to appear.
    Step(5);
    EXPECT_EQ(Count(TEXT("Pause"), ETriggerEvent::Started), 1);
    Queue.PushKeyUp(EKeys::Escape);
    Step();
    Queue.PushKeyDown(EKeys::Escape);
    Step();
    EXPECT_EQ(Count(TEXT("Pause"), ETriggerEvent::Started), 2);
}

TEST_F(PlayerInputRouting, GameAndUIGivesThePlayerWhatTheUIDidNotHandle)
{
    Controller()->SetInputMode(FInputModeGameAndUI());
    UI.HandledKeys.Add(EKeys::LeftMouseButton);
    Queue.PushMouseButtonDown(EKeys::LeftMouseButton);
    Queue.PushKeyDown(EKeys::SpaceBar);
    Step(2);
    EXPECT_EQ(Count(TEXT("Fire"), ETriggerEvent::Started), 0);
    EXPECT_EQ(Count(TEXT("Jump"), ETriggerEvent::Started), 1);

    // Game-only: the UI still sees the event first but cannot keep it from the player.
    Queue.PushMouseButtonUp(EKeys::LeftMouseButton);
    // The mode changes at once while queued events wait for the next Step, so the release above is
    // also processed in game-only mode.
    ToGameOnly();
    Queue.PushMouseButtonDown(EKeys::LeftMouseButton);
    Step();
    EXPECT_EQ(Count(TEXT("Fire"), ETriggerEvent::Started), 1);
    ASSERT_FALSE(UI.Seen.IsEmpty());
    EXPECT_EQ(UI.Seen.Last().Key, EKeys::LeftMouseButton);
}

TEST_F(PlayerInputRouting, MouseCountsTurnTheControlRotationWithThePitchLimited)
{
    APlayerController* PC = Controller();
    PC->SetControlRotation(FRotator(0.0, 90.0, 0.0));
    const int32 Counts = 40;
    Queue.PushMouseMoveRelative(FVector2D(double(Counts), 0.0));
    Step();
    // Mouse X: 0.07 axis units per count, then yaw x 2.5.
    const float ExpectedYaw = 90.0f + float(Counts) * 0.07f * 2.5f;
    EXPECT_NEAR(PC->GetControlRotation().Yaw, ExpectedYaw, 1e-4);
    EXPECT_EQ(Count(TEXT("Look"), ETriggerEvent::Triggered), 1);
    Step();
    EXPECT_EQ(Count(TEXT("Look"), ETriggerEvent::Triggered), 1) << "no motion, no look";

    // Away from the user (screen up) looks up: 10 counts are 10 x 0.07 x 2.5 degrees.
    Queue.PushMouseMoveRelative(FVector2D(0.0, -10.0));
    Step();
    EXPECT_NEAR(PC->GetControlRotation().Pitch, 10.0f * 0.07f * 2.5f, 1e-4);
    // Fast but real motion (52.5 degrees a frame) runs into the limits and stays there.
    for (int32 Frame = 0; Frame < 8; ++Frame)
    {
        // 300 x 0.07 x 2.5 = 52.5 degrees. From 1.75 the pitch reaches 54.25, then the limit in
        // the second frame, and the other six must leave it there.
        Queue.PushMouseMoveRelative(FVector2D(0.0, -300.0));
        Step();
    }
    EXPECT_NEAR(PC->GetControlRotation().Pitch, 89.9, 1e-4);
    for (int32 Frame = 0; Frame < 8; ++Frame)
    {
        Queue.PushMouseMoveRelative(FVector2D(0.0, 300.0));
        Step();
    }
    // Pitch below the horizon reads back as a positive angle: -89.9 is 270.1.
    EXPECT_NEAR(PC->GetControlRotation().Pitch, 360.0 - 89.9, 1e-4);
    const double Yaw = PC->GetControlRotation().Yaw;
    EXPECT_GE(Yaw, 0.0);
    EXPECT_LT(Yaw, 360.0);
}

TEST_F(PlayerInputRouting, WheelNotchesSlotsAndSharedKeysReachTheirHandlers)
{
    Queue.PushMouseWheel(1.0f);
    Step();
    // Two notches in the same frame add up to one value of -2 and one Triggered, hence two in
    // total with the first notch.
    Queue.PushMouseWheel(-1.0f);
    Queue.PushMouseWheel(-1.0f);
    Step(2);
    // Fatal, because the next line indexes the records. Index 0 is the first notch only because no
    // other input came before it.
    ASSERT_EQ(Count(TEXT("Wheel"), ETriggerEvent::Triggered), 2);
    EXPECT_EQ(Pawn()->Records[0].Value.Get<float>(), 1.0f);
    EXPECT_EQ(Pawn()->LastValue(TEXT("Wheel"), ETriggerEvent::Triggered).Get<float>(), -2.0f);

    // LeftControl is mapped to both Crouch and Sink, and neither may take it from the other. Slots
    // count from zero, so Two selects slot 1.
    Queue.PushKeyDown(EKeys::Two);
    Queue.PushKeyDown(EKeys::LeftControl);
    Step();
    EXPECT_EQ(Count(TEXT("Slot1"), ETriggerEvent::Started), 1);
    EXPECT_EQ(Count(TEXT("Slot0"), ETriggerEvent::Started), 0);
    EXPECT_EQ(Count(TEXT("Crouch"), ETriggerEvent::Started), 1);
    EXPECT_EQ(Count(TEXT("Sink"), ETriggerEvent::Triggered), 1);
}

TEST_F(PlayerInputRouting, RouterTracksHeldKeysTheCursorAndTextForTheUI)
{
    UGameViewportClient* Viewport = Harness.GetEngine()->GameViewport;
    ASSERT_NE(Viewport, nullptr);
    ToUIOnly();
    Queue.PushMouseMoveAbsolute(FVector2D(100.0, 50.0));
    // From (100, 50) this would lead to (-200, 55); X is clamped to 0 and Y moves freely.
    Queue.PushMouseMoveRelative(FVector2D(-300.0, 5.0));
    Queue.PushKeyDown(EKeys::LeftShift);
    Queue.PushKeyDown(EKeys::A);
    Queue.PushText(TEXT("A\U0001F600"));
    Queue.PushKeyDown(FKey(TEXT("NoSuchKey")));
    Step();
    FVector2D Mouse;
    ASSERT_TRUE(Viewport->GetMousePosition(Mouse));
    EXPECT_EQ(Mouse, FVector2D(0.0, 55.0)) << "relative moves stay inside the viewport";
    EXPECT_TRUE(FInputRouter::Get().IsKeyDown(EKeys::LeftShift));
    EXPECT_FALSE(FInputRouter::Get().IsRelativeMouseMode());

    // Two moves, two keys and two characters. The emoji counts as one character even where a wide
    // string stores it as two units.
    ASSERT_EQ(UI.Seen.Num(), 6) << "the unnamed key produced no event";
    // An absolute move also reports a delta, measured from the cursor's earlier place at (640,
    // 360): (-540, -310).
    EXPECT_EQ(UI.Seen[0].Delta, FVector2D(100.0, 50.0) - FVector2D(640.0, 360.0));
    EXPECT_EQ(UI.Seen[1].CursorPosition, FVector2D(0.0, 55.0));
    EXPECT_EQ(UI.Seen[3].CharacterCode, uint32('A'));
    EXPECT_EQ(UI.Seen[4].Kind, EInputEventKind::Char);
    EXPECT_EQ(UI.Seen[5].CharacterCode, 0x1F600u);

    ToGameOnly();
    Step();
    EXPECT_TRUE(FInputRouter::Get().IsRelativeMouseMode());
}
