// Action values, modifiers, accumulation, trigger events and bindings, on a player input
// driven directly (no engine): keys go in, one evaluation per "frame", handlers record.
#include "EnhancedInputComponent.h"
#include "EnhancedPlayerInput.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
// The fixture holds its objects through plain pointers that the garbage collector does not see, so
// each object is added to the root set to keep it from being collected during a test.
template <typename T>
T* MakeRooted()
{
    T* Object = NewObject<T>(GetTransientPackage());
    Object->AddToRoot();
    return Object;
}

// The test framework builds a new fixture for each test, so held keys, mappings and bindings do
// not carry over from one test to the next.
class EnhancedPlayerInput : public testing::Test
{
protected:
    UEnhancedPlayerInput* Input = MakeRooted<UEnhancedPlayerInput>();
    UInputMappingContext* Context = MakeRooted<UInputMappingContext>();
    UEnhancedInputComponent* Component = MakeRooted<UEnhancedInputComponent>();

    // The context is applied while still empty. Tests map their keys into it afterwards, and those
    // mappings still count when a frame is evaluated.
    void SetUp() override { Input->AddAppliedContext(Context, 0); }

    UInputAction* MakeAction(EInputActionValueType Type)
    {
        UInputAction* Action = MakeRooted<UInputAction>();
        Action->ValueType = Type;
        return Action;
    }

    // W, S, D, A on a 2D action, mapped as the game maps them: in that order, W swizzled, S
    // swizzled then negated, A negated.
    UInputAction* MapMovementKeys()
    {
        // A held key starts as (1, 0). W is swizzled to (0, 1), S is swizzled and negated to (0,
        // -1), D stays (1, 0) and A becomes (-1, 0). W is mapped before S, and a test below relies
        // on that order to settle a tie.
        UInputAction* Move = MakeAction(EInputActionValueType::Axis2D);
        Context->MapKey(Move, EKeys::W).Modifiers.Add(NewObject<UInputModifierSwizzleAxis>(Context));
        FEnhancedActionKeyMapping& Back = Context->MapKey(Move, EKeys::S);
        Back.Modifiers.Add(NewObject<UInputModifierSwizzleAxis>(Context));
        Back.Modifiers.Add(NewObject<UInputModifierNegate>(Context));
        Context->MapKey(Move, EKeys::D);
        Context->MapKey(Move, EKeys::A).Modifiers.Add(NewObject<UInputModifierNegate>(Context));
        return Move;
    }

    // Key calls only change the state of the input. Nothing fires until this runs, so all key
    // calls made between two frames belong to the same evaluation.
    void Frame(bool bPaused = false) { Input->ProcessInputStack({Component}, 1.0f / 60.0f, bPaused); }

    // "S" for Started, "T" Triggered, "C" Completed, in call order, per frame separated by '|'.
    FString EventLog;
    void BindEventLog(UInputAction* Action)
    {
        // Ongoing and Canceled are bound as well, although no expected log contains O or X, so a
        // stray event of either kind makes the comparison fail. Handlers run in binding order,
        // which is why Started comes before Triggered here and a press reads "ST".
        const TPair<ETriggerEvent, const TCHAR*> Events[] = {{ETriggerEvent::Started, TEXT("S")},
                                                             {ETriggerEvent::Triggered, TEXT("T")},
                                                             {ETriggerEvent::Completed, TEXT("C")},
                                                             {ETriggerEvent::Ongoing, TEXT("O")},
                                                             {ETriggerEvent::Canceled, TEXT("X")}};
        for (const auto& Event : Events)
        {
            // A copy for the lambda, which outlives this loop. The pointer stays valid because it
            // refers to a string literal.
            const TCHAR* Letter = Event.Value;
            Component->BindActionValueLambda(Action, Event.Key, [this, Letter](const FInputActionValue&) { EventLog += Letter; });
        }
    }
    void LoggedFrame()
    {
        // The bar goes in after the handlers have run, so nothing between two bars means a frame
        // in which no event fired.
        Frame();
        EventLog += TEXT("|");
    }
};

FVector Modify(UInputModifier* Modifier, EInputActionValueType Type, const FVector& Value)
{
    // Wrapping the value in Type first drops the components that type does not have, and reading
    // the result as a full vector shows each dropped one as 0. No player input and no time step
    // are passed, so this helper suits modifiers that need neither.
    return Modifier->ModifyRaw(nullptr, FInputActionValue(Type, Value), 0.0f).Get<FVector>();
}
}

TEST(InputActionValue, KeepsOnlyTheComponentsOfItsTypeAndReadsAsEachType)
{
    // A boolean keeps X alone, so (1, 2, 3) reads back as (1, 0, 0).
    const FInputActionValue Boolean(EInputActionValueType::Boolean, FVector(1.0, 2.0, 3.0));
    EXPECT_EQ(Boolean.Get<FVector>(), FVector(1.0, 0.0, 0.0));
    EXPECT_TRUE(Boolean.Get<bool>());

    const FInputActionValue Axis2D(EInputActionValueType::Axis2D, FVector(3.0, -4.0, 5.0));
    EXPECT_EQ(Axis2D.Get<FVector2D>(), FVector2D(3.0, -4.0));
    EXPECT_EQ(Axis2D.Get<FVector>().Z, 0.0);
    // The length of (3, -4) is 5. Had Z been kept, it would be about 7.07.
    EXPECT_FLOAT_EQ(float(Axis2D.GetMagnitude()), 5.0f);
    // Reading a wider value as a single number gives its X.
    EXPECT_EQ(Axis2D.Get<float>(), 3.0f);

    EXPECT_FALSE(FInputActionValue(EInputActionValueType::Axis1D, FVector::ZeroVector).Get<bool>());
    EXPECT_FALSE(FInputActionValue(false).Get<bool>());
    // With no type given, the constructor derives it from its argument: a float makes a 1D value
    // and a 2D vector a 2D one.
    EXPECT_EQ(FInputActionValue(0.5f).GetValueType(), EInputActionValueType::Axis1D);
    EXPECT_EQ(FInputActionValue(FVector2D(1.0, 2.0)).GetValueType(), EInputActionValueType::Axis2D);
}

TEST(InputModifiers, SwizzleOrdersAndNegateAxes)
{
    UInputModifierSwizzleAxis* Swizzle = NewObject<UInputModifierSwizzleAxis>(GetTransientPackage());
    EXPECT_EQ(Swizzle->Order, EInputAxisSwizzle::YXZ);
    // The letters say which source axis supplies X, Y and Z in turn, so YZX turns (1, 2, 3) into
    // (2, 3, 1). The three components differ, so each order has its own result and a mix-up shows.
    const struct
    {
        EInputAxisSwizzle Order;
        FVector Expected;
    } SwizzleCases[] = {
        {EInputAxisSwizzle::YXZ, FVector(2.0, 1.0, 3.0)}, {EInputAxisSwizzle::ZYX, FVector(3.0, 2.0, 1.0)},
        {EInputAxisSwizzle::XZY, FVector(1.0, 3.0, 2.0)}, {EInputAxisSwizzle::YZX, FVector(2.0, 3.0, 1.0)},
        {EInputAxisSwizzle::ZXY, FVector(3.0, 1.0, 2.0)},
    };
    for (const auto& Case : SwizzleCases)
    {
        Swizzle->Order = Case.Order;
        EXPECT_EQ(Modify(Swizzle, EInputActionValueType::Axis3D, FVector(1.0, 2.0, 3.0)), Case.Expected) << int(Case.Order);
    }
    // A key's 1D value moved onto Y of a 2D action; a 1D action loses what moved off X.
    Swizzle->Order = EInputAxisSwizzle::YXZ;
    EXPECT_EQ(Modify(Swizzle, EInputActionValueType::Axis2D, FVector(1.0, 0.0, 0.0)), FVector(0.0, 1.0, 0.0));
    // The swizzle moves the 1 to Y, and cutting the result back to one dimension leaves 0.
    EXPECT_EQ(Modify(Swizzle, EInputActionValueType::Axis1D, FVector(1.0, 0.0, 0.0)), FVector::ZeroVector);

    UInputModifierNegate* Negate = NewObject<UInputModifierNegate>(GetTransientPackage());
    EXPECT_TRUE(Negate->bX && Negate->bY && Negate->bZ);
    EXPECT_EQ(Modify(Negate, EInputActionValueType::Axis3D, FVector(1.0, -2.0, 3.0)), FVector(-1.0, 2.0, -3.0));
    // With X and Z switched off only Y changes sign, so (1, -2, 3) becomes (1, 2, 3).
    Negate->bX = false;
    Negate->bZ = false;
    EXPECT_EQ(Modify(Negate, EInputActionValueType::Axis3D, FVector(1.0, -2.0, 3.0)), FVector(1.0, 2.0, 3.0));
}

TEST_F(EnhancedPlayerInput, MovementKeysThroughSwizzleAndNegateGiveTheFourDirections)
{
    UInputAction* Move = MapMovementKeys();

    const struct
    {
        FKey Key;
        FVector2D Expected;
    } Cases[] = {{EKeys::W, FVector2D(0.0, 1.0)}, {EKeys::A, FVector2D(-1.0, 0.0)}, {EKeys::S, FVector2D(0.0, -1.0)},
                 {EKeys::D, FVector2D(1.0, 0.0)}};
    for (const auto& Case : Cases)
    {
        Input->InputKeyDown(Case.Key, true);
        Frame();
        EXPECT_EQ(Input->GetActionValue(Move).Get<FVector2D>(), Case.Expected) << Case.Key.ToString().ToUtf8();
        // Each key is released and a frame is run before the next one is pressed. The action must
        // return to zero by itself, and no direction leaks into the following case.
        Input->InputKeyUp(Case.Key);
        Frame();
        EXPECT_EQ(Input->GetActionValue(Move).Get<FVector2D>(), FVector2D::ZeroVector);
    }
}

TEST_F(EnhancedPlayerInput, KeysOfOneActionCombineByLargestMagnitudePerAxisUnlessCumulative)
{
    // A key (1.0) and mouse X (0.07 per count) on one 1D action.
    UInputAction* Turn = MakeAction(EInputActionValueType::Axis1D);
    Context->MapKey(Turn, EKeys::E);
    Context->MapKey(Turn, EKeys::MouseX);
    // The key gives 1 and five counts give 0.35, so the key wins. Thirty counts give 2.1 and beat
    // it, and minus thirty wins as -2.1, because size decides and the sign is kept. Cumulative
    // adds instead: 1 + 0.35 = 1.35 and 1 - 0.35 = 0.65.
    const struct
    {
        bool bKey;
        double Counts;
        EInputActionAccumulationBehavior Behavior;
        float Expected;
    } Cases[] = {
        {true, 5.0, EInputActionAccumulationBehavior::TakeHighestAbsoluteValue, 1.0f},
        {true, 30.0, EInputActionAccumulationBehavior::TakeHighestAbsoluteValue, 30.0f * 0.07f},
        {true, -30.0, EInputActionAccumulationBehavior::TakeHighestAbsoluteValue, -30.0f * 0.07f},
        {false, 5.0, EInputActionAccumulationBehavior::TakeHighestAbsoluteValue, 5.0f * 0.07f},
        {true, 5.0, EInputActionAccumulationBehavior::Cumulative, 1.0f + 5.0f * 0.07f},
        {true, -5.0, EInputActionAccumulationBehavior::Cumulative, 1.0f - 5.0f * 0.07f},
    };
    for (const auto& Case : Cases)
    {
        Turn->AccumulationBehavior = Case.Behavior;
        if (Case.bKey)
        {
            Input->InputKeyDown(EKeys::E, true);
        }
        Input->InputMouseMotion(FVector2D(Case.Counts, 0.0));
        Frame();
        EXPECT_NEAR(Input->GetActionValue(Turn).Get<float>(), Case.Expected, 1e-6) << Case.Counts;
        // The release and the extra frame bring E back up, so that a case without the key really
        // starts without it.
        Input->InputKeyUp(EKeys::E);
        Frame();
    }

    // Two full-magnitude keys on one axis tie: the later mapping wins; different axes both count.
    UInputAction* Move = MapMovementKeys();
    Input->InputKeyDown(EKeys::W, true);
    Input->InputKeyDown(EKeys::D, true);
    Frame();
    // W supplies Y and D supplies X. The largest value is picked for each axis separately and the
    // result is not scaled back to length 1.
    EXPECT_EQ(Input->GetActionValue(Move).Get<FVector2D>(), FVector2D(1.0, 1.0));
    // W gives +1 and S gives -1 on Y, equal in size. S was mapped later, so Y becomes -1, where a
    // sum would have given 0.
    Input->InputKeyDown(EKeys::S, true);
    Frame();
    EXPECT_EQ(Input->GetActionValue(Move).Get<FVector2D>(), FVector2D(1.0, -1.0));
}

TEST_F(EnhancedPlayerInput, HoldGivesStartedThenTriggeredEachFrameThenCompleted)
{
    UInputAction* Jump = MakeAction(EInputActionValueType::Boolean);
    Context->MapKey(Jump, EKeys::SpaceBar);
    BindEventLog(Jump);

    // A frame before any press shows that an idle action sends nothing, which is the empty part at
    // the start of the log.
    LoggedFrame();
    Input->InputKeyDown(EKeys::SpaceBar, true);
    LoggedFrame();
    Input->InputKeyDown(EKeys::SpaceBar, true); // a second press of a held key is no new press
    LoggedFrame();
    LoggedFrame();
    Input->InputKeyUp(EKeys::SpaceBar);
    LoggedFrame();
    LoggedFrame();
    // Started comes once with the first Triggered, the two held frames give T alone, the release
    // gives C, and the last frame is silent again.
    EXPECT_EQ(EventLog, TEXT("|ST|T|T|C||"));
}

TEST_F(EnhancedPlayerInput, ClickWithinOneFrameGivesStartedAndTriggeredThenCompleted)
{
    UInputAction* Fire = MakeAction(EInputActionValueType::Boolean);
    Context->MapKey(Fire, EKeys::LeftMouseButton);
    BindEventLog(Fire);

    Input->InputKeyDown(EKeys::LeftMouseButton, true);
    // The key is already up when the frame is evaluated, yet the press must not be lost. It counts
    // as held for that one frame, and Completed follows in the next.
    Input->InputKeyUp(EKeys::LeftMouseButton);
    LoggedFrame();
    LoggedFrame();
    LoggedFrame();
    EXPECT_EQ(EventLog, TEXT("ST|C||"));
}

TEST_F(EnhancedPlayerInput, ActionsCombineTheirMappingsAndOneKeyDrivesSeveralActions)
{
    UInputAction* Pause = MakeAction(EInputActionValueType::Boolean);
    UInputAction* Crouch = MakeAction(EInputActionValueType::Boolean);
    UInputAction* Sink = MakeAction(EInputActionValueType::Boolean);
    Context->MapKey(Pause, EKeys::Escape);
    Context->MapKey(Pause, EKeys::P);
    Context->MapKey(Crouch, EKeys::LeftControl);
    Context->MapKey(Sink, EKeys::LeftControl);
    // A mapping to the invalid key has no effect on the valid one before it: Sink still triggers
    // from LeftControl.
    Context->MapKey(Sink, EKeys::Invalid);
    BindEventLog(Pause);

    int32 CrouchStarts = 0;
    int32 SinkTriggers = 0;
    Component->BindActionValueLambda(Crouch, ETriggerEvent::Started, [&](const FInputActionValue&) { ++CrouchStarts; });
    Component->BindActionValueLambda(Sink, ETriggerEvent::Triggered, [&](const FInputActionValue&) { ++SinkTriggers; });

    Input->InputKeyDown(EKeys::Escape, true);
    LoggedFrame();
    Input->InputKeyDown(EKeys::P, true);
    LoggedFrame();
    // P is still down, so the action goes on triggering. Completed waits until the last of its
    // keys is released, and pressing P while Escape was held gave no second Started either.
    Input->InputKeyUp(EKeys::Escape);
    LoggedFrame();
    Input->InputKeyUp(EKeys::P);
    LoggedFrame();
    EXPECT_EQ(EventLog, TEXT("ST|T|T|C|"));

    // Both actions sit in the same context, so neither takes the key from the other. Over two held
    // frames Crouch starts once and Sink triggers twice.
    Input->InputKeyDown(EKeys::LeftControl, true);
    Frame();
    Frame();
    EXPECT_EQ(CrouchStarts, 1);
    EXPECT_EQ(SinkTriggers, 2);
}

TEST_F(EnhancedPlayerInput, HigherPriorityContextConsumesItsKeysUnlessTheActionPassesThem)
{
    UInputMappingContext* Menu = MakeRooted<UInputMappingContext>();
    UInputAction* MenuAction = MakeAction(EInputActionValueType::Boolean);
    UInputAction* GameAction = MakeAction(EInputActionValueType::Boolean);
    Menu->MapKey(MenuAction, EKeys::Enter);
    Context->MapKey(GameAction, EKeys::Enter);
    // The higher number goes first, so priority 5 sees Enter before the fixture's context at 0.
    Input->AddAppliedContext(Menu, 5);

    Input->InputKeyDown(EKeys::Enter, true);
    Frame();
    EXPECT_TRUE(Input->GetActionValue(MenuAction).Get<bool>());
    EXPECT_FALSE(Input->GetActionValue(GameAction).Get<bool>());

    // The flag is changed while Enter stays down and takes effect in the next frame, with no new
    // press and no rebuilding of contexts.
    MenuAction->bConsumeInput = false;
    Frame();
    EXPECT_TRUE(Input->GetActionValue(MenuAction).Get<bool>());
    EXPECT_TRUE(Input->GetActionValue(GameAction).Get<bool>());

    // A context that dies stops applying, and its keys reach the others again.
    MenuAction->bConsumeInput = true;
    // Consumption was switched back on just above, so GameAction can receive the key only because
    // the menu context is gone.
    Menu->MarkAsGarbage();
    Frame();
    EXPECT_TRUE(Input->GetActionValue(GameAction).Get<bool>());
}

TEST_F(EnhancedPlayerInput, IgnoredKeysDoNothingUntilReleasedAndPressedAgain)
{
    UInputAction* Jump = MakeAction(EInputActionValueType::Boolean);
    Context->MapKey(Jump, EKeys::SpaceBar);
    BindEventLog(Jump);

    Input->InputKeyDown(EKeys::SpaceBar, true);
    LoggedFrame();
    // Held through a rebuild that ignores held keys: the action completes and stays quiet.
    Input->ClearAppliedContexts();
    // Clearing took the fixture's context away as well, so it has to be applied again or no key
    // would reach an action.
    Input->AddAppliedContext(Context, 0);
    Input->IgnoreAllPressedKeysUntilRelease();
    LoggedFrame();
    LoggedFrame();
    Input->InputKeyUp(EKeys::SpaceBar);
    LoggedFrame();
    Input->InputKeyDown(EKeys::SpaceBar, true);
    LoggedFrame();
    // A press that did not reach the player (taken by the UI) is ignored the same way.
    Input->InputKeyUp(EKeys::SpaceBar);
    // The second argument tells whether the press reached the player. With false the key is down
    // but drives nothing.
    Input->InputKeyDown(EKeys::SpaceBar, false);
    LoggedFrame();
    LoggedFrame();
    // In order: the press, completion when held keys are ignored, a quiet held frame, a quiet
    // release, a fresh press that works, completion when the key goes up, and silence for the
    // press that was taken elsewhere.
    EXPECT_EQ(EventLog, TEXT("ST|C|||ST|C||"));
}

TEST_F(EnhancedPlayerInput, WhilePausedOnlyActionsThatTriggerWhenPausedFire)
{
    UInputAction* Fire = MakeAction(EInputActionValueType::Boolean);
    UInputAction* Menu = MakeAction(EInputActionValueType::Boolean);
    // Both actions share one key and differ in this flag alone, so it must be what decides the
    // outcome of the paused frame.
    Menu->bTriggerWhenPaused = true;
    Context->MapKey(Fire, EKeys::F);
    Context->MapKey(Menu, EKeys::F);
    int32 FireCalls = 0;
    int32 MenuCalls = 0;
    Component->BindActionValueLambda(Fire, ETriggerEvent::Triggered, [&](const FInputActionValue&) { ++FireCalls; });
    Component->BindActionValueLambda(Menu, ETriggerEvent::Triggered, [&](const FInputActionValue&) { ++MenuCalls; });

    Input->InputKeyDown(EKeys::F, true);
    Frame(true);
    EXPECT_EQ(FireCalls, 0);
    EXPECT_EQ(MenuCalls, 1);
    // The key was held through the pause, so Fire triggers as soon as the pause ends, without a
    // new press.
    Frame(false);
    EXPECT_EQ(FireCalls, 1);
}

TEST_F(EnhancedPlayerInput, BindingsFireInBindingOrderAndAFrameFiresWhatItGathered)
{
    UInputAction* Jump = MakeAction(EInputActionValueType::Boolean);
    UInputAction* Fire = MakeAction(EInputActionValueType::Boolean);
    Context->MapKey(Jump, EKeys::SpaceBar);
    Context->MapKey(Fire, EKeys::SpaceBar);
    FString Order;
    Component->BindActionValueLambda(Fire, ETriggerEvent::Triggered, [&](const FInputActionValue&) { Order += TEXT("fireT "); });
    Component->BindActionValueLambda(Jump, ETriggerEvent::Started, [&](const FInputActionValue&) {
        Order += TEXT("jumpS ");
        // Clearing every binding mid-dispatch does not stop the rest of this frame.
        Component->ClearActionEventBindings();
    });
    const uint32 Handle =
        Component->BindActionValueLambda(Fire, ETriggerEvent::Started, [&](const FInputActionValue&) { Order += TEXT("fireS "); })
            .GetHandle();
    Component->BindActionValueLambda(Jump, ETriggerEvent::Triggered, [&](const FInputActionValue&) { Order += TEXT("jumpT "); });
    // Removed before any frame runs, so "fireS " must not appear in the result.
    EXPECT_TRUE(Component->RemoveBindingByHandle(Handle));

    Input->InputKeyDown(EKeys::SpaceBar, true);
    Frame();
    Frame();
    // Order follows the bindings, not the kind of event: Fire's Triggered runs ahead of Jump's
    // Started. jumpT still runs after the bindings were cleared, because the first frame had
    // already gathered it, and the second frame finds nothing to call.
    EXPECT_EQ(Order, TEXT("fireT jumpS jumpT "));
}

TEST(InputMappingContext, UnmapRemovesOnlyTheMatchingMappings)
{
    UInputMappingContext* Context = NewObject<UInputMappingContext>(GetTransientPackage());
    UInputAction* Jump = NewObject<UInputAction>(Context);
    UInputAction* Fire = NewObject<UInputAction>(Context);
    Context->MapKey(Jump, EKeys::SpaceBar);
    Context->MapKey(Jump, EKeys::J);
    Context->MapKey(Fire, EKeys::SpaceBar);
    // Action and key must both match. Jump keeps J, Fire keeps the space bar, and the remaining
    // mappings stay in order, with J now first.
    Context->UnmapKey(Jump, EKeys::SpaceBar);
    ASSERT_EQ(Context->GetMappings().Num(), 2);
    EXPECT_EQ(Context->GetMappings()[0].Key, EKeys::J);
    Context->UnmapAllKeysFromAction(Jump);
    ASSERT_EQ(Context->GetMappings().Num(), 1);
    EXPECT_EQ(Context->GetMappings()[0].Action, Fire);
    Context->UnmapAll();
    EXPECT_EQ(Context->GetMappings().Num(), 0);
}
