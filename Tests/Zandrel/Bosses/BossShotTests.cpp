// The bosses' projectiles as they leave: the Boss's fan of bolts and the fan boss's rockets.
#include "BossTestWorld.h"

#include "EngineUtils.h"
#include "ZDCharacter.h"
#include "ZDProjectile.h"

#include <algorithm>

namespace
{
constexpr float Dt60 = 1.0f / 60.0f;

// Gathers the projectiles that name this actor as their instigator, so shots fired by anyone else
// in the world are left out. The array follows the world's iteration order, not the order of
// firing, so callers must sort it or match shots by position.
TArray<AZDProjectile*> ShotsOf(UWorld* World, const AActor* Instigator)
{
    TArray<AZDProjectile*> Shots;
    for (TActorIterator<AZDProjectile> It(World); It; ++It)
    {
        if (It->Instigator.Get() == Instigator)
        {
            Shots.Add(*It);
        }
    }
    return Shots;
}

// Atan2 answers between -180 and 180 degrees, so the difference of two yaws can jump by 360 and
// has to be normalized before it is compared.
double YawOf(const FVector& V)
{
    return FMath::RadiansToDegrees(FMath::Atan2(V.Y, V.X));
}

// The salvo's aim points, drawn the way RandomUnitVector draws them from a generator at Model;
// each rocket's spawn then draws its three spin rates.
TArray<FVector> PredictRocketAims(FRandModel Model, const FVector& PlayerLocation, int32 Count)
{
    // Model is taken by value: the draws made here advance a copy and leave the caller's generator
    // where it was.
    TArray<FVector> Aims;
    while (Aims.Num() < Count)
    {
        // Maps a draw from 0 to 32767 onto -1 to 1: 0 gives -1 and 32767 gives 1.
        const float X = -1.0f + float(Model.Next()) * 2.0f / 32767.0f;
        const float Y = -1.0f + float(Model.Next()) * 2.0f / 32767.0f;
        const float Z = -1.0f + float(Model.Next()) * 2.0f / 32767.0f;
        const float LengthSquared = X * X + Y * Y + Z * Z;
        // Points outside the unit sphere, or too close to its centre to normalize, are rejected. A
        // rejected point costs three draws and no spin draws, so the limits must match the game's
        // or every later aim point goes astray.
        if (LengthSquared >= 0.0001f && LengthSquared <= 1.0f)
        {
            const float Length = FMath::Sqrt(LengthSquared);
            // The accepted direction is scaled to unit length, which puts each aim point exactly
            // 250 units from the player.
            Aims.Add(PlayerLocation + FVector(X / Length, Y / Length, Z / Length) * 250.0);
            // Throws away the spin draws so that the next candidate starts at the same place in
            // the sequence as the game's next aim point.
            for (int32 Spin = 0; Spin < 3; ++Spin)
            {
                Model.Next();
            }
        }
    }
    return Aims;
}
}

// Each case lets one call decide the attack, changes the fury flag, then keeps calling until bolts
// appear. The third case differs only between decision and release, which shows that the size,
// spacing and speed of the fan follow the flag at release.
TEST_F(BossWorld, VolleyFansFiveBoltsOrNineWhenFuriousInAlternatingColours)
{
    SpawnPlayer(FVector(1500.0, 400.0, 92.0));
    struct FCase
    {
        const char* What;
        bool bFuriousAtDecision;
        bool bFuriousAtRelease;
        int32 Count;
        float Step;
        float Speed;
    };
    const FCase Cases[] = {
        {"calm", false, false, 5, 9.0f, 1250.0f},
        {"furious", true, true, 9, 7.0f, 1500.0f},
        {"furious during the wind-up", false, true, 9, 7.0f, 1500.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        AZDEnemy* Boss = SpawnBoss(EZDEnemyKind::Boss);
        ASSERT_NE(Boss, nullptr);
        Boss->bEnraged = Case.bFuriousAtDecision;
        Boss->AttackTimer = 0.0f;
        // Far longer than the wind-up, so this timer cannot run out during the case.
        Boss->MinionTimer = 100.0f;
        Boss->BossAttack(Dt60, Player, 1550.0f, true);
        ASSERT_EQ(Boss->AttackMode, 0);
        Boss->bEnraged = Case.bFuriousAtRelease;
        int32 Frames = 0;
        // The frame limit stops the loop if no bolt ever comes; the count check below then fails.
        while (ShotsOf(World(), Boss).Num() == 0 && Frames < 60)
        {
            Boss->BossAttack(Dt60, Player, 1550.0f, true);
            ++Frames;
        }
        // 0.55 s is 33 frames at 60 a second; one frame either way is allowed.
        EXPECT_NEAR(float(Frames) * Dt60, 0.55f, Dt60 + 1e-4f);

        TArray<AZDProjectile*> Bolts = ShotsOf(World(), Boss);
        ASSERT_EQ(Bolts.Num(), Case.Count);
        // Built on the world axes, which is right only because SpawnBoss leaves the boss
        // unrotated, facing +X.
        const FVector Muzzle = Boss->GetActorLocation() + FVector(Boss->Radius + 30.0f, 0.0, 0.3f * Boss->HalfHeight);
        // The volley is centred on a point 30 units below the player's view point.
        const FVector Aim = (Player->GetPawnViewLocation() - FVector(0.0, 0.0, 30.0) - Muzzle).GetSafeNormal();
        auto TurnOf = [&Aim](const AZDProjectile* Bolt)
        { return double(FRotator::NormalizeAxis(float(YawOf(Bolt->Velocity) - YawOf(Aim)))); };
        // Shot i of the fan turns the furthest to the right (negative yaw) first.
        std::sort(Bolts.begin(), Bolts.end(),
                  [&TurnOf](const AZDProjectile* A, const AZDProjectile* B) { return TurnOf(A) < TurnOf(B); });
        for (int32 Index = 0; Index < Bolts.Num(); ++Index)
        {
            SCOPED_TRACE(Index);
            const AZDProjectile* Bolt = Bolts[Index];
            EXPECT_LT((Bolt->GetActorLocation() - Muzzle).Size(), 0.01);
            EXPECT_NEAR(Bolt->Velocity.Size(), Case.Speed, 0.01);
            // The fan turns the aim about the vertical axis only, so all bolts keep the same
            // climb.
            EXPECT_NEAR(Bolt->Velocity.Z, Aim.Z * Case.Speed, 0.01);
            // The fan is centred on the aim. Five bolts at 9 degrees run from (0 - 2) * 9 = -18 to
            // +18; nine at 7 degrees run from -28 to +28.
            EXPECT_NEAR(TurnOf(Bolt), (Index - (Case.Count - 1) * 0.5) * Case.Step, 1e-3);
            // Colours alternate from the right edge. Both counts are odd, so the two outermost
            // bolts share the body colour.
            EXPECT_EQ(Bolt->Params.Color, Index % 2 == 0 ? Boss->BodyColor : Boss->AccentColor);
            EXPECT_FLOAT_EQ(Bolt->Params.Size, 28.0f);
            EXPECT_FLOAT_EQ(Bolt->Params.Damage, 8.0f);
            EXPECT_FLOAT_EQ(Bolt->Params.Impact, 22.0f);
            EXPECT_FLOAT_EQ(Bolt->Params.Gravity, 0.0f);
            EXPECT_FLOAT_EQ(Bolt->Params.Lifetime, 4.0f);
            EXPECT_FALSE(Bolt->Params.bPlayerOwned);
        }
        for (AZDProjectile* Bolt : Bolts)
        {
            Bolt->Destroy();
        }
        Boss->Destroy();
    }
}

// The aim points are random, so the test replays the generator to predict them, then follows the
// rockets and measures how near they pass to each point.
TEST_F(BossWorld, RocketsComeDownWithinTwentyUnitsOfTheirAimPoints)
{
    // High enough that every aim point lies above the floor plane.
    const FVector PlayerAt(1400.0, -300.0, 400.0);
    SpawnPlayer(PlayerAt);
    struct FCase
    {
        const char* What;
        bool bLow;
        int32 Count;
    };
    const FCase Cases[] = {
        {"three", false, 3},
        {"five once low", true, 5},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        AZDEnemy* Fan = SpawnReadyFanBoy(Case.bLow);
        ASSERT_NE(Fan, nullptr);
        Fan->FanBoyAttack(Dt60, Player, 0.0f, true);
        ASSERT_EQ(Fan->AttackMode, 0);
        ASSERT_GE(Fan->WindUp, 0.0f);
        // Stops one call short of release: the next call would take WindUp below zero and launch
        // the salvo.
        while (Fan->WindUp - Dt60 >= 0.0f)
        {
            Fan->FanBoyAttack(Dt60, Player, 0.0f, true);
        }
        // The salvo's frame: its first draws are the rockets' aim points.
        const FRandModel Model = ScriptRand(1234, 777);
        // The generator was seeded just before this call. Any other draw in between would shift
        // the sequence and spoil the prediction.
        Fan->FanBoyAttack(Dt60, Player, 0.0f, true);
        TArray<AZDProjectile*> Rockets = ShotsOf(World(), Fan);
        ASSERT_EQ(Rockets.Num(), Case.Count);
        EXPECT_FLOAT_EQ(Fan->AttackTimer, Case.bLow ? 1.8f : 2.4f);
        const TArray<FVector> Aims = PredictRocketAims(Model, PlayerAt, Case.Count);
        for (const AZDProjectile* Rocket : Rockets)
        {
            EXPECT_EQ(Rocket->Params.Color, FLinearColor(0.7f, 0.95f, 1.0f, 1.0f));
            EXPECT_FLOAT_EQ(Rocket->Params.Size, 26.0f);
            EXPECT_FLOAT_EQ(Rocket->Params.Impact, 18.0f);
            EXPECT_FLOAT_EQ(Rocket->Params.Gravity, 980.0f);
        }

        // Out of the way, so nothing but the flight decides where they go.
        Player->SetActorLocation(FVector(-20000.0, 0.0, 5000.0));
        // Per aim point, the closest any rocket came to it.
        TArray<double> Closest;
        Closest.Init(1e9, Case.Count);
        // Weak pointers, because a rocket may be destroyed in flight while the loop still holds
        // its entry.
        TArray<TWeakObjectPtr<AZDProjectile>> Flying;
        TArray<FVector> Last;
        for (AZDProjectile* Rocket : Rockets)
        {
            Flying.Add(Rocket);
            Last.Add(Rocket->GetActorLocation());
        }
        for (int32 Frame = 0; Frame < 60 * 3; ++Frame)
        {
            Harness.StepFrames(1);
            for (int32 Shot = 0; Shot < Flying.Num(); ++Shot)
            {
                if (!Flying[Shot].IsValid())
                {
                    continue;
                }
                // Between frames a rocket flies a straight step.
                const FVector Now = Flying[Shot]->GetActorLocation();
                // Each rocket is measured against every aim point, since the order of Rockets says
                // nothing about which point a rocket was given.
                for (int32 Index = 0; Index < Case.Count; ++Index)
                {
                    // Measures to the whole step and not just its end, because a fast rocket can
                    // pass an aim point between two frames.
                    const FVector OnStep = FMath::ClosestPointOnSegment(Aims[Index], Last[Shot], Now);
                    Closest[Index] = FMath::Min(Closest[Index], (OnStep - Aims[Index]).Size());
                }
                Last[Shot] = Now;
            }
        }
        for (int32 Index = 0; Index < Case.Count; ++Index)
        {
            EXPECT_LT(Closest[Index], 20.0) << "aim point " << Index;
        }
        // The next case predicts its aim points around PlayerAt, so the player has to be back
        // there before it fires.
        Player->SetActorLocation(PlayerAt);
        Fan->Destroy();
    }
}
