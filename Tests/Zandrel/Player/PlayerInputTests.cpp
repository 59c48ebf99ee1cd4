// The mapping context from the key bindings: the four move keys through their modifiers, a
// rebind, held keys across a rebuild, mouse look, and weapon switching keys.
#include "EnhancedInputSubsystems.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Input/InputEventQueue.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "PlayerArena.h"
#include "ZDCharacter.h"
#include "ZDGameInstance.h"

// Actions are checked by their position in the array, so reordering them breaks this test. The key
// lists are compared in order too. There are more mappings than actions because some actions have
// several keys, such as C and Left Control for action 14.
TEST_F(FPlayerArenaTest, TwentyActionsAndTheMappingContextAreInstalledForTheLocalPlayer)
{
    ASSERT_NE(SpawnPlayer(0.0, -1500.0), nullptr);
    ASSERT_EQ(Player->GetActions().Num(), 20);
    EXPECT_EQ(Player->GetActions()[0]->ValueType, EInputActionValueType::Axis2D);
    EXPECT_EQ(Player->GetActions()[1]->ValueType, EInputActionValueType::Axis2D);
    EXPECT_EQ(Player->GetActions()[7]->ValueType, EInputActionValueType::Axis1D);
    EXPECT_EQ(Player->GetActions()[14]->ValueType, EInputActionValueType::Boolean);
    UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(
        Harness.GetPlayerController()->GetLocalPlayer());
    ASSERT_NE(Subsystem, nullptr);
    EXPECT_TRUE(Subsystem->HasMappingContext(Player->GetMapping()));
    EXPECT_EQ(Subsystem->QueryKeysMappedToAction(Player->GetActions()[14]), (TArray<FKey>{EKeys::C, EKeys::LeftControl}));
    EXPECT_EQ(Subsystem->QueryKeysMappedToAction(Player->GetActions()[8]), (TArray<FKey>{EKeys::Escape, EKeys::P}));
    EXPECT_EQ(Player->GetMapping()->GetMappings().Num(), 23);
}

// MoveInput holds right in X and forward in Y, so A gives (-1, 0). Each key is released before the
// next one is pressed, otherwise two directions would add up.
TEST_F(FPlayerArenaTest, MoveKeysGiveTheFourDirectionsAndARebindOfForwardTakesEffect)
{
    ASSERT_NE(SpawnPlayer(0.0, -1500.0), nullptr);
    const struct
    {
        FKey Key;
        FVector2D Move;
    } Cases[] = {{EKeys::W, {0.0, 1.0}}, {EKeys::S, {0.0, -1.0}}, {EKeys::D, {1.0, 0.0}}, {EKeys::A, {-1.0, 0.0}}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Key.GetFName().ToString().ToUtf8());
        Press(Case.Key);
        Step();
        EXPECT_EQ(Player->MoveInput, Case.Move);
        Release(Case.Key);
        Step(2);
        EXPECT_EQ(Player->MoveInput, FVector2D::ZeroVector);
    }

    Instance()->SetBinding(EZDAction::Forward, EKeys::I);
    Player->RebuildInputMappings();
    Step();
    Press(EKeys::I);
    Step();
    EXPECT_EQ(Player->MoveInput, FVector2D(0.0, 1.0));
    Release(EKeys::I);
    Step(2);
    // W was replaced rather than joined by I, so holding it for three frames must give no
    // movement.
    Press(EKeys::W);
    Step(3);
    EXPECT_EQ(Player->MoveInput, FVector2D::ZeroVector);
    Release(EKeys::W);
}

// W stays down in the input queue through the rebuild, yet it must count as released until a real
// key-up arrives.
TEST_F(FPlayerArenaTest, AKeyHeldAcrossARebuildIsIgnoredUntilReleased)
{
    ASSERT_NE(SpawnPlayer(-1500.0, 0.0), nullptr);
    Press(EKeys::W);
    Step(5);
    ASSERT_EQ(Player->MoveInput, FVector2D(0.0, 1.0));
    Player->RebuildInputMappings();
    // Half a second also lets the walk brake to a stop, so the speed check below covers the
    // movement and not just the input value.
    StepSeconds(0.5);
    EXPECT_EQ(Player->MoveInput, FVector2D::ZeroVector);
    EXPECT_NEAR(HorizontalSpeed(), 0.0, 0.01);
    Release(EKeys::W);
    // The key-up needs its own frame here, so that the next press is seen as a new one.
    Step();
    Press(EKeys::W);
    Step();
    EXPECT_EQ(Player->MoveInput, FVector2D(0.0, 1.0));
    Release(EKeys::W);
}

// Sensitivity scales both axes, invert flips only the pitch, and full aim multiplies both by 0.35,
// so 1.75 degrees becomes 0.6125.
TEST_F(FPlayerArenaTest, MouseLookScalesWithSensitivityAimAndInvert)
{
    ASSERT_NE(SpawnPlayer(0.0, -1500.0), nullptr);
    APlayerController* Controller = Harness.GetPlayerController();
    // 10 counts x 0.07 units x 2.5 degrees per unit.
    const struct
    {
        float Sensitivity;
        bool bInvert;
        bool bAimed;
        double Yaw;
        double Pitch;
    } Cases[] = {
        {1.0f, false, false, 1.75, 1.75},
        {2.0f, false, false, 3.5, 3.5},
        {1.0f, true, false, 1.75, -1.75},
        {1.0f, false, true, 1.75 * 0.35, 1.75 * 0.35},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.Sensitivity << " " << Case.bInvert << " " << Case.bAimed);
        Instance()->Settings->MouseSensitivity = Case.Sensitivity;
        Instance()->Settings->bInvertY = Case.bInvert;
        // OwnedWeapons has one bit per weapon index, so bit 3 must be set for weapon 3 to be
        // owned.
        Player->OwnedWeapons = 0b01000;
        Player->CurrentWeapon = 3;
        Player->bAimHeld = Case.bAimed;
        // Aiming blends in and out over time. The mouse is moved only once AimAlpha has reached
        // its end value, as a half-finished blend would give a scale between 1 and 0.35.
        StepSeconds(1.0);
        ASSERT_NEAR(Player->AimAlpha, Case.bAimed ? 1.0f : 0.0f, 1e-6f);
        // Starting from zero makes the resulting view equal to the turn from this one mouse move.
        Controller->SetControlRotation(FRotator::ZeroRotator);
        // Mouse moved right and away from the user (screen counts, y down): turn right, look up.
        MouseMove(10.0, -10.0);
        Step();
        const FRotator View = Controller->GetControlRotation();
        EXPECT_NEAR(FRotator::NormalizeAxis(View.Yaw), Case.Yaw, 1e-3) << View.Pitch;
        // A control rotation can be stored as 0 to 360 degrees, so a pitch of -1.75 may read as
        // 358.25 until it is normalized.
        EXPECT_NEAR(FRotator::NormalizeAxis(View.Pitch), Case.Pitch, 1e-3);
    }
}

TEST_F(FPlayerArenaTest, NumberKeysAndTheWheelPickOwnedWeapons)
{
    ASSERT_NE(SpawnPlayer(0.0, -1500.0), nullptr);
    // With only weapon 0 owned there is nothing to switch to, so Q must leave PendingWeapon at -1,
    // which means no switch is under way, and play no sound.
    Player->OwnedWeapons = 0b00001;
    Tap(EKeys::Q);
    EXPECT_EQ(Player->PendingWeapon, -1);
    EXPECT_TRUE(Audio->GetPlaysOf(TEXT("SFX_WeaponSwap")).empty());

    // Weapons 0, 2 and 4 are owned. Number keys count from one, so Three asks for index 2, while
    // Two asks for the missing index 1 and is ignored.
    Player->OwnedWeapons = 0b10101;
    Player->CurrentWeapon = 4;
    Tap(EKeys::Three);
    EXPECT_EQ(Player->PendingWeapon, 2);
    StepSeconds(0.5);
    EXPECT_EQ(Player->CurrentWeapon, 2);
    Tap(EKeys::Two);
    EXPECT_EQ(Player->PendingWeapon, -1);
    // Q goes back to weapon 4, the one held before weapon 2.
    Tap(EKeys::Q);
    EXPECT_EQ(Player->PendingWeapon, 4);
    StepSeconds(0.5);
    ASSERT_EQ(Player->CurrentWeapon, 4);
    FInputEventQueue::Get().PushMouseWheel(1.0f);
    Step();
    // Up from weapon 4 wraps round to weapon 0.
    EXPECT_EQ(Player->PendingWeapon, 0);
    FInputEventQueue::Get().PushMouseWheel(-1.0f);
    Step();
    // The first wheel switch is still pending, and the wheel counts from the current weapon 4:
    // down from there skips the missing 3 and gives 2. Counting from the pending 0 would have
    // wrapped to 4.
    EXPECT_EQ(Player->PendingWeapon, 2);
    // Three, Q and the two wheel notches make four sounds; the refused requests add none.
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_WeaponSwap")).size(), 4u);
}
