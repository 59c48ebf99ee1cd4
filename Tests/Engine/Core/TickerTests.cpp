/*
 * Drives the shared core ticker by hand with fixed time steps and checks when callbacks fire and
 * how they leave the list. A callback can leave by returning false, by its handle, by a reset, or
 * because the object it is bound to has died. Several tests change the list from inside a
 * callback, while the ticker is walking it. The fixture empties the ticker around each test
 * because the instance is shared.
 */
#include "Containers/Ticker.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class TickerTest : public testing::Test
{
protected:
    // Callbacks left by another test would still run here and would spoil the GetNumTickers
    // counts.
    void SetUp() override { FTSTicker::GetCoreTicker().Reset(); }
    void TearDown() override { FTSTicker::GetCoreTicker().Reset(); }

    static void TickTimes(int32 NumTicks, float DeltaTime)
    {
        for (int32 Index = 0; Index < NumTicks; ++Index)
        {
            FTSTicker::GetCoreTicker().Tick(DeltaTime);
        }
    }
};
}

TEST_F(TickerTest, DelayedTickerFiresNoEarlierThanItsDelayThenEveryDelay)
{
    struct FCase
    {
        float Delay;
        float DeltaTime;
        int32 NumTicks;
        std::vector<int32> ExpectedFireTicks;
    };
    // With a delay of 1.0 and steps of 0.25 the fourth step reaches the delay, then the eighth. A
    // step of 1.0 against a delay of 0.5 fires once per tick, without a second call to catch up.
    // The 1/60 case sums 240 inexact floats and must still fire on tick 240, not one later.
    const FCase Cases[] = {
        {0.0f, 0.1f, 3, {1, 2, 3}},
        {1.0f, 0.25f, 9, {4, 8}},
        {4.0f, 1.0f / 60.0f, 241, {240}},
        {0.5f, 1.0f, 3, {1, 2, 3}},
    };
    for (const FCase& Case : Cases)
    {
        FTSTicker::GetCoreTicker().Reset();
        std::vector<int32> FireTicks;
        int32 CurrentTick = 0;
        // The lambda holds references to locals of this loop pass, so the ticker has to be reset
        // before anything ticks again. The Reset at the top of the next pass, or TearDown after
        // the last one, does that.
        FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&](float DeltaTime) {
            EXPECT_EQ(DeltaTime, Case.DeltaTime);
            FireTicks.push_back(CurrentTick);
            return true;
        }), Case.Delay);
        // The loop counts in the captured CurrentTick itself, so the callback logs the number of
        // the tick that is running.
        for (CurrentTick = 1; CurrentTick <= Case.NumTicks; ++CurrentTick)
        {
            FTSTicker::GetCoreTicker().Tick(Case.DeltaTime);
        }
        EXPECT_EQ(FireTicks, Case.ExpectedFireTicks) << "delay " << Case.Delay << " step " << Case.DeltaTime;
    }
}

TEST_F(TickerTest, TickerReturningFalseIsRemoved)
{
    int32 Calls = 0;
    FTSTicker::FDelegateHandle Handle = FTSTicker::GetCoreTicker().AddTicker(TEXT("Once"), 0.0f, [&Calls](float) {
        ++Calls;
        return false;
    });
    EXPECT_TRUE(Handle.IsValid());
    TickTimes(3, 0.1f);
    EXPECT_EQ(Calls, 1);
    EXPECT_FALSE(Handle.IsValid());
    EXPECT_EQ(FTSTicker::GetCoreTicker().GetNumTickers(), 0);
}

TEST_F(TickerTest, TickerMayRemoveItselfAndAddAnotherInsideItsCallback)
{
    FTSTicker& Ticker = FTSTicker::GetCoreTicker();
    std::vector<int32> Log;
    FTSTicker::FDelegateHandle Self;
    // Self is captured by reference because AddTicker returns the handle after the lambda has been
    // built. By the first tick it holds the real handle.
    Self = Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) {
        Log.push_back(1);
        FTSTicker::RemoveTicker(Self);
        Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) {
            Log.push_back(2);
            return true;
        }));
        // Returning true must not bring back a removed ticker.
        return true;
    }));

    Ticker.Tick(0.1f);
    // A ticker added during a tick waits for the next one, so the first tick logs 1 alone and the
    // two after it log 2 each.
    EXPECT_EQ(Log, (std::vector<int32>{1}));
    Ticker.Tick(0.1f);
    Ticker.Tick(0.1f);
    EXPECT_EQ(Log, (std::vector<int32>{1, 2, 2}));
    EXPECT_FALSE(Self.IsValid());
}

TEST_F(TickerTest, TickerRemovedByAnEarlierOneInTheSameTickDoesNotRun)
{
    FTSTicker& Ticker = FTSTicker::GetCoreTicker();
    int32 LaterCalls = 0;
    FTSTicker::FDelegateHandle Later;
    // Registered first and so run first: it removes the later ticker before that one's turn comes
    // in the same tick.
    Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) {
        FTSTicker::RemoveTicker(Later);
        return true;
    }));
    Later = Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) {
        ++LaterCalls;
        return true;
    }));
    TickTimes(2, 0.1f);
    EXPECT_EQ(LaterCalls, 0);
    EXPECT_EQ(Ticker.GetNumTickers(), 1);
}

TEST_F(TickerTest, ResetInsideATickDropsEveryTicker)
{
    FTSTicker& Ticker = FTSTicker::GetCoreTicker();
    int32 Calls = 0;
    Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) {
        ++Calls;
        return true;
    }));
    Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) {
        ++Calls;
        FTSTicker::GetCoreTicker().Reset();
        return true;
    }));
    Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) {
        ++Calls;
        return true;
    }));
    TickTimes(3, 0.1f);
    // The first two callbacks run in the first tick. The reset then drops the third before its
    // turn and leaves nothing for the other two ticks.
    EXPECT_EQ(Calls, 2);
    EXPECT_EQ(Ticker.GetNumTickers(), 0);
}

TEST_F(TickerTest, TickerBoundToADeadSharedObjectIsDropped)
{
    struct FOwner : TSharedFromThis<FOwner>
    {
        bool Tick(float) { return true; }
    };
    TSharedPtr<FOwner> Owner = MakeShared<FOwner>();
    FTSTicker::FDelegateHandle Handle =
        FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateSP(Owner.ToSharedRef(), &FOwner::Tick));
    TickTimes(1, 0.1f);
    EXPECT_TRUE(Handle.IsValid());
    // The delegate must not own its object, so this releases the last strong reference. The next
    // tick finds the binding dead and drops the ticker.
    Owner.Reset();
    TickTimes(1, 0.1f);
    EXPECT_FALSE(Handle.IsValid());
}
