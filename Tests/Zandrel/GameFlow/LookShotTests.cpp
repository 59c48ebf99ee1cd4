// The unattended camera tour: one shot per viewpoint, then the run quits.
#include "GameFlowTestKit.h"

#include "GameFramework/PlayerController.h"
#include "ZDCharacter.h"
#include "ZDGameMode.h"

#include <gtest/gtest.h>

namespace
{
// A viewpoint's index and the time at which its shot was first seen.
struct FShot
{
    int32 Index = 0;
    double Second = 0.0;
};
} // namespace

TEST(LookShotTour, PhotographsEveryViewpointOnceAndQuits)
{
    FGameFlowRun Run(TEXT("-lookshots -looktest"));
    ASSERT_TRUE(Run.Start());
    AZDGameMode* Mode = Run.Mode();
    ASSERT_NE(Mode, nullptr);
    // The tour is already at its first viewpoint before any frame has been stepped.
    ASSERT_EQ(Mode->LookShotIndex, 0);

    TArray<FShot> Shots;
    const double Step = Run.Harness.GetStepSeconds();
    double Second = 0.0;
    bool bQuit = false;
    // The 20 s limit ends the loop if the tour never quits; it should take 15 s.
    while (Second < 20.0 && !bQuit)
    {
        Run.StepFrames(1);
        Second += Step;
        // The frame loop hands the request on at once; the tour marks it taken.
        if (Mode->bLookShotTaken && (Shots.Num() == 0 || Shots.Last().Index != Mode->LookShotIndex))
        {
            Shots.Add({Mode->LookShotIndex, Second});
        }
        bQuit = Run.Harness.IsQuitRequested();
        if (!bQuit)
        {
            ASSERT_TRUE(Mode->bHudHidden);
            const AZDCharacter* Player = Cast<AZDCharacter>(Run.Harness.GetPlayerPawn());
            ASSERT_NE(Player, nullptr);
            EXPECT_TRUE(Player->bNoclip && Player->bInvisible);
        }
    }
    ASSERT_TRUE(bQuit);
    // Six sector viewpoints of 2.5 s each.
    EXPECT_NEAR(Second, 15.0, 0.15);
    EXPECT_EQ(Mode->LookShotIndex, -1);
    ASSERT_EQ(Shots.Num(), 6);
    for (int32 Index = 0; Index < Shots.Num(); ++Index)
    {
        EXPECT_EQ(Shots[Index].Index, Index);
        // Each shot falls 1.8 s into its viewpoint. The last is due at 1.8 + 12.5 = 14.3 s, before
        // the quit at 15 s.
        EXPECT_NEAR(Shots[Index].Second, 1.8 + 2.5 * Index, 0.15) << Index;
    }
}

TEST(LookShotTour, HoldsThePlayerAtTheViewpoint)
{
    FGameFlowRun Run(TEXT("-lookshots -looktest"));
    ASSERT_TRUE(Run.Start());
    // 3 s is half a second into the second viewpoint, hence index 1.
    Run.StepSeconds(3.0);
    const AZDCharacter* Player = Cast<AZDCharacter>(Run.Harness.GetPlayerPawn());
    ASSERT_NE(Player, nullptr);
    EXPECT_EQ(Run.Mode()->LookShotIndex, 1);
    // Compared exactly: the player must not fall or drift while held there.
    EXPECT_EQ(Player->GetActorLocation(), FVector(150.0, 150.0, 200.0));
    ASSERT_NE(Player->GetController(), nullptr);
    EXPECT_TRUE(Player->GetController()->GetControlRotation().Equals(FRotator(-12.0, 40.0, 0.0), 1e-6));
}
