/*
 * Checks the exact sequence of the shared random generator, and the range, spread and number of
 * draws of the helpers built on it. The tests use one global state, so each seeds it before
 * drawing and can then name the very next value: a helper that must draw twice is followed by
 * rand() and compared with the third draw from the same seed. Seeded runs repeat exactly, so the
 * statistical limits do not fail by chance.
 */
#include "MathTestsCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <set>
#include <vector>

namespace
{
// Taken before main, so no test can have drawn yet: the generator must start at state 1.
const int GFirstDrawAtStartup = rand();

// Each step is state = state * 214013 + 2531011, and the draw is bits 16 to 30. From state 1 the
// new state is 2745024, and 2745024 / 65536 gives 41.
const int GSequenceFromSeedOne[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};

double AngleBetween(const FVector& A, const FVector& B)
{
    return FMath::Acos(A.GetSafeNormal() | B.GetSafeNormal());
}

// The draw that follows `Count` draws from Seed.
int DrawAfter(uint32 Seed, int Count)
{
    // Reseeds the shared generator, so a caller has to seed again before its own draws.
    // DrawAfter(5, 2) drops two values and returns the third.
    ZDSeedRand(Seed);
    for (int Index = 0; Index < Count; ++Index)
    {
        rand();
    }
    return rand();
}
}

TEST(CoreMathRand, GlobalRandIsTheMsvcGeneratorStartingAtStateOne)
{
    EXPECT_EQ(GFirstDrawAtStartup, 41);

    ZDSeedRand(1);
    for (const int Expected : GSequenceFromSeedOne)
    {
        EXPECT_EQ(rand(), Expected);
    }

    // srand, std::rand and FMath::Rand are the same generator.
    srand(1);
    EXPECT_EQ(std::rand(), 41);
    EXPECT_EQ(FMath::Rand(), 18467);
    FMath::RandInit(1);
    EXPECT_EQ(rand(), 41);
}

TEST(CoreMathRand, LibrariesLoadedAtRunTimeCannotDisturbTheSequence)
{
    // What a dlopen'ed library (the software GL driver calls rand and srand) binds to.
    using FRandFunction = int (*)();
    using FSRandFunction = void (*)(unsigned int);
    const auto LibraryRand = reinterpret_cast<FRandFunction>(dlsym(RTLD_DEFAULT, "rand"));
    const auto LibrarySRand = reinterpret_cast<FSRandFunction>(dlsym(RTLD_DEFAULT, "srand"));
    ASSERT_NE(LibraryRand, nullptr);
    ASSERT_NE(LibrarySRand, nullptr);
    // The loader's rand has to be another function than the one this program calls, or a library's
    // draws would advance the sequence under test.
    EXPECT_NE(LibraryRand, &rand);

    ZDSeedRand(1);
    LibrarySRand(777);
    LibraryRand();
    LibraryRand();
    EXPECT_EQ(rand(), 41);
    EXPECT_EQ(rand(), 18467);
}

TEST(CoreMathRand, DrawsCoverZeroTo32767AndNothingElse)
{
    ZDSeedRand(1);
    int Lowest = UE_RAND_MAX;
    int Highest = 0;
    double Sum = 0;
    const int Count = 100000;
    for (int Index = 0; Index < Count; ++Index)
    {
        const int Value = rand();
        ASSERT_GE(Value, 0);
        ASSERT_LE(Value, UE_RAND_MAX);
        Lowest = std::min(Lowest, Value);
        Highest = std::max(Highest, Value);
        Sum += Value;
    }
    // 100000 draws over 32768 values give about three hits each, so missing all eight values at
    // either end would mean a gap. The mean should be 16383.5 with a standard error near 30, so
    // 150 allows about five of them.
    EXPECT_LT(Lowest, 8);
    EXPECT_GT(Highest, UE_RAND_MAX - 8);
    EXPECT_NEAR(Sum / Count, UE_RAND_MAX / 2.0, 150.0);
}

TEST(CoreMathRand, FRandUsesOneDrawAndStaysBelowOne)
{
    ZDSeedRand(1);
    EXPECT_EQ(FMath::FRand(), 41 / 32767.0f);
    EXPECT_EQ(rand(), 18467);

    // From seed 1 the first 32767 is draw 38724.
    ZDSeedRand(1);
    for (int Index = 0; Index < 38723; ++Index)
    {
        rand();
    }
    // 32767 / 32767.0f would be exactly 1, so this draw has to come out as the largest float below
    // 1.
    const float Top = FMath::FRand();
    EXPECT_LT(Top, 1.0f);
    EXPECT_EQ(Top, std::nextafter(1.0f, 0.0f));
}

TEST(CoreMathRand, RandRangeAndRandHelperStayInTheirRanges)
{
    ZDSeedRand(3);
    std::set<int32> Seen;
    for (int Index = 0; Index < 5000; ++Index)
    {
        const int32 Value = FMath::RandRange(-3, 3);
        ASSERT_GE(Value, -3);
        ASSERT_LE(Value, 3);
        Seen.insert(Value);

        const int32 Helper = FMath::RandHelper(10);
        ASSERT_GE(Helper, 0);
        ASSERT_LE(Helper, 9);

        const float Ranged = FMath::FRandRange(2.0f, 5.0f);
        ASSERT_GE(Ranged, 2.0f);
        ASSERT_LE(Ranged, 5.0f);
    }
    EXPECT_EQ(Seen.size(), 7u);

    // RandHelper of nothing draws nothing.
    ZDSeedRand(1);
    EXPECT_EQ(FMath::RandHelper(0), 0);
    EXPECT_EQ(rand(), 41);
}

TEST(CoreMathRand, VRandConeStaysInsideTheConeAndDrawsExactlyTwice)
{
    const FVector Directions[] = {FVector(1, 0, 0), FVector(0, 0, 1), FVector(0, 0, -3), FVector(-2, 5, 1)};
    const float HalfAngle = 0.35f;
    for (const FVector& Dir : Directions)
    {
        ZDSeedRand(11);
        double WidestAngle = 0;
        for (int Index = 0; Index < 2000; ++Index)
        {
            const FVector Result = FMath::VRandCone(Dir, HalfAngle);
            ASSERT_NEAR(Result.Size(), 1.0, 1e-9);
            const double Angle = AngleBetween(Result, Dir);
            ASSERT_LE(Angle, HalfAngle + 1e-6) << "direction " << ::testing::PrintToString(Dir);
            WidestAngle = std::max(WidestAngle, Angle);
        }
        // Returning Dir unchanged would pass the checks in the loop; reaching 0.3 of the allowed
        // 0.35 rules that out.
        EXPECT_GT(WidestAngle, 0.3) << "the cone is not filled out";
    }

    // Has to come before ZDSeedRand(5), because DrawAfter itself moves the generator. One draw in
    // VRandCone would leave the second value next, three would leave the fourth.
    const int Third = DrawAfter(5, 2);
    ZDSeedRand(5);
    FMath::VRandCone(FVector(1, 2, 3), 0.2f);
    EXPECT_EQ(rand(), Third);

    // A zero angle gives the direction itself and draws nothing.
    ZDSeedRand(1);
    EXPECT_TRUE(VectorsNear(FMath::VRandCone(FVector(0, 3, 4), 0.0f), FVector(0, 0.6, 0.8)));
    EXPECT_EQ(rand(), 41);
}

TEST(CoreMathRand, EllipticalConeKeepsEachHalfAngle)
{
    ZDSeedRand(2);
    const float Horizontal = 0.5f;
    const float Vertical = 0.1f;
    double WidestYaw = 0;
    for (int Index = 0; Index < 3000; ++Index)
    {
        const FVector Result = FMath::VRandCone(FVector(1, 0, 0), Horizontal, Vertical);
        ASSERT_NEAR(Result.Size(), 1.0, 1e-9);
        // For a unit vector around +X the arcsine of Z is the vertical angle and Atan2(Y, X) the
        // horizontal one, so each limit is tested by itself.
        ASSERT_LE(FMath::Abs(FMath::Asin(Result.Z)), Vertical + 1e-6);
        const double Yaw = FMath::Abs(FMath::Atan2(Result.Y, Result.X));
        ASSERT_LE(Yaw, Horizontal + 1e-6);
        WidestYaw = std::max(WidestYaw, Yaw);
    }
    EXPECT_GT(WidestYaw, 0.4);

    const int Third = DrawAfter(9, 2);
    ZDSeedRand(9);
    FMath::VRandCone(FVector(0, 1, 0), Horizontal, Vertical);
    EXPECT_EQ(rand(), Third);
}

TEST(CoreMathRand, VRandGivesUnitVectorsSpreadOverTheSphere)
{
    ZDSeedRand(4);
    FVector Sum = FVector::ZeroVector;
    const int Count = 20000;
    int Upper = 0;
    for (int Index = 0; Index < Count; ++Index)
    {
        const FVector V = FMath::VRand();
        ASSERT_NEAR(V.Size(), 1.0, 1e-9);
        Sum += V;
        Upper += V.Z > 0 ? 1 : 0;
    }
    // The mean of 20000 independent unit vectors has a length of about 1 / sqrt(20000) = 0.007,
    // and the share with positive Z varies by about 0.0035; a lean to one side would exceed these
    // limits.
    EXPECT_LT((Sum / Count).Size(), 0.03);
    EXPECT_NEAR(Upper / double(Count), 0.5, 0.02);
}

TEST(CoreMathRand, RandomStreamRepeatsPerSeedAndLeavesRandAlone)
{
    FRandomStream A(1234);
    FRandomStream B(1234);
    std::vector<uint32> First;
    ZDSeedRand(1);
    for (int Index = 0; Index < 100; ++Index)
    {
        const uint32 Value = A.GetUnsignedInt();
        // B repeats each call made on A in this loop, even where its result is ignored, to keep
        // the two states in step; dropping one would break this comparison in the next round.
        EXPECT_EQ(Value, B.GetUnsignedInt());
        First.push_back(Value);
        const float Fraction = A.FRand();
        B.FRand();
        ASSERT_GE(Fraction, 0.0f);
        ASSERT_LT(Fraction, 1.0f);
        const int32 Ranged = A.RandRange(5, 8);
        B.RandRange(5, 8);
        ASSERT_GE(Ranged, 5);
        ASSERT_LE(Ranged, 8);
        ASSERT_NEAR(A.VRand().Size(), 1.0, 1e-9);
        B.VRand();
    }
    EXPECT_EQ(rand(), 41);

    A.Reset();
    EXPECT_EQ(A.GetUnsignedInt(), First[0]);
    FRandomStream Other(4321);
    EXPECT_NE(Other.GetUnsignedInt(), First[0]);
}
