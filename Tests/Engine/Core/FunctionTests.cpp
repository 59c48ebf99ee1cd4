/*
 * Tests the owning function wrappers and the non-owning reference to a callable. The main helper
 * copies, moves, assigns and resets a stateful lambda while a counter outside it tracks how many
 * captures are alive, and it runs for a small and a large capture. The other tests cover empty
 * sources, move-only captures, and conversion or discarding of return values.
 */
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// Counts live copies of a captured value, to catch leaks and double destruction.
struct FLiveCounter
{
    explicit FLiveCounter(int32* InLive) : Live(InLive) { ++*Live; }
    // Declaring the copy constructor means there is no implicit move constructor, so moving a
    // capture also counts as a copy until the source is destroyed.
    FLiveCounter(const FLiveCounter& Other) : Live(Other.Live) { ++*Live; }
    ~FLiveCounter() { --*Live; }
    int32* Live;
};

// Builds a mutable counting lambda whose capture is Padding bytes bigger than the counter,
// so both the inline and the heap storage paths are covered.
template <std::size_t Padding>
auto MakeCounter(int32* Live)
{
    // Pad is zero-filled, so adding Pad[0] changes nothing and only makes the lambda use it.
    // Padding must be at least 1 for that read.
    return [Counter = FLiveCounter(Live), Pad = std::array<char, Padding>{}, Calls = 0](int32 Step) mutable {
        Calls += Step + static_cast<int32>(Pad[0]);
        return Calls;
    };
}

template <std::size_t Padding>
void ExpectCopiesKeepTheirOwnState()
{
    int32 Live = 0;
    {
        TFunction<int32(int32)> Original = MakeCounter<Padding>(&Live);
        EXPECT_EQ(Live, 1);
        EXPECT_EQ(Original(2), 2);

        TFunction<int32(int32)> Copy = Original;
        EXPECT_EQ(Live, 2);
        // The copy starts from the total of 2 and reaches 5, while the original goes on by itself
        // to 3.
        EXPECT_EQ(Copy(3), 5);
        EXPECT_EQ(Original(1), 3);

        TFunction<int32(int32)> Moved = MoveTemp(Copy);
        EXPECT_FALSE(Copy);
        EXPECT_EQ(Live, 2);
        EXPECT_EQ(Moved(1), 6);

        Original = Moved;
        // Assignment has to destroy the capture that Original held before; otherwise three would
        // be alive.
        EXPECT_EQ(Live, 2);
        EXPECT_EQ(Original(0), 6);

        Moved.Reset();
        EXPECT_EQ(Live, 1);
        EXPECT_FALSE(Moved);
    }
    EXPECT_EQ(Live, 0);
}
}

TEST(Function, CopiesKeepTheirOwnCapturedStateInlineAndOnTheHeap)
{
    ExpectCopiesKeepTheirOwnState<1>();
    ExpectCopiesKeepTheirOwnState<256>();
}

TEST(Function, EmptyCallablesGiveUnsetFunctions)
{
    TFunction<void()> Default;
    EXPECT_FALSE(Default);
    EXPECT_TRUE(Default == nullptr);

    void (*NullFunction)() = nullptr;
    TFunction<void()> FromNullPointer = NullFunction;
    EXPECT_FALSE(FromNullPointer.IsSet());

    TFunction<void()> FromEmpty = Default;
    // Wrapping the empty function as if it were an ordinary callable would give a set wrapper that
    // fails when called, so emptiness has to carry over.
    TUniqueFunction<void()> UniqueFromEmpty = Default;
    EXPECT_FALSE(FromEmpty);
    EXPECT_FALSE(UniqueFromEmpty);

    int32 Calls = 0;
    TFunction<void()> Set = [&Calls] { ++Calls; };
    TUniqueFunction<void()> UniqueFromSet = Set;
    UniqueFromSet();
    EXPECT_EQ(Calls, 1);
    Set = nullptr;
    EXPECT_FALSE(Set);
}

TEST(Function, UniqueFunctionHoldsMoveOnlyCaptures)
{
    TUniqueFunction<int32()> Function = [Value = MakeUnique<int32>(41)] { return ++*Value; };
    EXPECT_EQ(Function(), 42);
    TUniqueFunction<int32()> Moved = MoveTemp(Function);
    EXPECT_FALSE(Function);
    // Carries on from 42, so the move handed over the same int32 and did not start again from 41.
    EXPECT_EQ(Moved(), 43);
}

TEST(Function, ReturnValuesConvertAndVoidDiscards)
{
    TFunction<double(int32, int32)> Sum = [](int32 A, int32 B) { return A + B; };
    EXPECT_EQ(Sum(2, 3), 5.0);

    int32 Seen = 0;
    TFunction<void(int32&)> Discarding = [](int32& Out) { return Out = 9; };
    Discarding(Seen);
    EXPECT_EQ(Seen, 9);
}

TEST(Function, FunctionRefCallsTheReferencedCallable)
{
    int32 Total = 0;
    auto Add = [&Total](int32 Value) { Total += Value; };
    auto CallTwice = [](TFunctionRef<void(int32)> Callback) {
        Callback(1);
        Callback(2);
    };
    CallTwice(Add);
    TFunction<void(int32)> Owned = Add;
    CallTwice(Owned);
    // Each pass adds 1 + 2. Owned holds a copy of the lambda, but that copy still refers to the
    // same Total.
    EXPECT_EQ(Total, 6);
}
