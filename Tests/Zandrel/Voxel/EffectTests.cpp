// Flashes and tracers: how they grow, turn, thin and fade over their lives, and when they end.
#include "VoxelTestWorld.h"

#include "Components/StaticMeshComponent.h"
#include "EngineUtils.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/UObjectGlobals.h"
#include "ZDFlash.h"
#include "ZDTracer.h"

#include <cstdlib>

namespace
{
// Spawns flashes and tracers with known sizes and lifetimes, ticks them by hand and reads the
// scale, rotation and material values they set at each age. Both set their starting look in Spawn,
// so the first row of a step table runs no tick, and later rows add to the age already reached.
// Their end is tested apart, with whole frames run by the harness.
float Scalar(const UMaterialInstanceDynamic* Material, const TCHAR* Name)
{
    // An unwritten value stays at -1, which none of the equal or near checks here expects.
    float Value = -1.0f;
    Material->GetScalarParameterValue(FName(Name), Value);
    return Value;
}

// Keeps the last tracer of the iteration, so it counts on newer actors coming later in it. Returns
// null when the world has no tracer.
AZDTracer* LastTracer(UWorld* World)
{
    AZDTracer* Found = nullptr;
    for (TActorIterator<AZDTracer> It(World); It; ++It)
    {
        Found = *It;
    }
    return Found;
}

using Effects = VoxelWorld;
}

TEST_F(Effects, AFlashGrowsWithAnEaseOutAndFadesOverItsLife)
{
    const FLinearColor Color(1.0f, 0.5f, 0.1f, 1.0f);
    AZDFlash* Flash = AZDFlash::Spawn(World(), FVector(10.0, 20.0, 30.0), Color, 10.0f, 100.0f, 0.2f, true);
    ASSERT_NE(Flash, nullptr);
    // Collecting right after the spawn puts the flash's hold on its material to the test, as the
    // material is read afterwards.
    CollectGarbage();
    EXPECT_EQ(Flash->GetActorLocation(), FVector(10.0, 20.0, 30.0));
    EXPECT_FLOAT_EQ(Flash->GetLifeSpan(), 0.2f);
    EXPECT_FALSE(Flash->GetMesh()->IsCollisionEnabled());
    EXPECT_FALSE(Flash->GetMesh()->CastShadow);
    const UMaterialInstanceDynamic* MID = Flash->GetMID();
    ASSERT_NE(MID, nullptr);
    EXPECT_EQ(Flash->GetMesh()->GetMaterial(0), MID);
    FLinearColor SetColor;
    ASSERT_TRUE(MID->GetVectorParameterValue(FName(TEXT("Color")), SetColor));
    EXPECT_EQ(SetColor, Color);

    // Dt is the time added since the row before, not the age: the rows reach 0, 0.1, 0.15, 0.2 and
    // 0.25 s. At 0.1 s of 0.2, f is 0.25, which gives edge 77.5, fill 0.625 and edge glow 2.5. The
    // last row lies past the end and must repeat the final values.
    struct FFlashStep
    {
        float Dt;
        double Edge;
        float Fill;
        float EdgeGlow;
    };
    // t = age / lifetime, f = (1 - t)²: edge 10 + 90 (1 - f), fill 2.5 f, edge glow 10 f.
    const FFlashStep Steps[] = {
        {0.0f, 10.0, 2.5f, 10.0f},
        {0.1f, 77.5, 0.625f, 2.5f},
        {0.05f, 94.375, 0.15625f, 0.625f},
        {0.05f, 100.0, 0.0f, 0.0f},
        {0.05f, 100.0, 0.0f, 0.0f},
    };
    for (const FFlashStep& Step : Steps)
    {
        SCOPED_TRACE(Flash->Age + Step.Dt);
        if (Step.Dt > 0.0f)
        {
            Flash->Tick(Step.Dt);
        }
        const FVector Scale = Flash->GetMesh()->GetComponentScale();
        EXPECT_NEAR(Scale.X, Step.Edge * 0.01, 1e-6);
        EXPECT_NEAR(Scale.Y, Step.Edge * 0.01, 1e-6);
        EXPECT_NEAR(Scale.Z, Step.Edge * 0.01, 1e-6);
        EXPECT_NEAR(Scalar(MID, TEXT("FillGlow")), Step.Fill, 1e-6);
        EXPECT_NEAR(Scalar(MID, TEXT("EdgeGlow")), Step.EdgeGlow, 1e-5);
    }
}

TEST_F(Effects, AFlashSpawnsTurnedAndTumblesAtItsRandomSpinRate)
{
    for (int32 Index = 0; Index < 40; ++Index)
    {
        // Yaw, pitch, yaw rate, pitch rate: the four draws of a spawn, in that order.
        const unsigned Seed = 1000u + unsigned(Index) * 7919u;
        // The same seed is set twice: once to work out the expected values, once for the spawn to
        // draw from. Nothing may call rand() between the second srand and Spawn, or the draws
        // shift.
        srand(Seed);
        const float Yaw = 90.0f * float(rand()) / 32767.0f;
        const float Pitch = 90.0f * float(rand()) / 32767.0f;
        const float YawRate = 400.0f * float(rand()) / 32767.0f - 200.0f;
        const float PitchRate = 400.0f * float(rand()) / 32767.0f - 200.0f;
        srand(Seed);
        AZDFlash* Flash = AZDFlash::Spawn(World(), FVector::ZeroVector, FLinearColor::White, 5.0f, 20.0f, 0.3f, false);
        ASSERT_NE(Flash, nullptr);
        const FQuat Start = FQuat(FRotator(Pitch, Yaw, 0.0f));
        // A quaternion and its negative describe the same turn, so either sign passes.
        EXPECT_TRUE(Flash->GetActorQuat().Equals(Start, 1e-5) || Flash->GetActorQuat().Equals(-Start, 1e-5));
        EXPECT_NEAR(Flash->SpinRate.Yaw, YawRate, 1e-3);
        EXPECT_NEAR(Flash->SpinRate.Pitch, PitchRate, 1e-3);
        EXPECT_EQ(Flash->SpinRate.Roll, 0.0);
        // A dim flash: fill 0.05 at most, edge glow still 10 at spawn.
        EXPECT_FLOAT_EQ(Flash->Glow, 0.05f);
        EXPECT_FLOAT_EQ(Scalar(Flash->GetMID(), TEXT("FillGlow")), 0.05f);
        EXPECT_FLOAT_EQ(Scalar(Flash->GetMID(), TEXT("EdgeGlow")), 10.0f);

        // Worked out before the tick, which changes the rotation it starts from. The step's turn
        // stands on the left, so it acts in world space after the current rotation; at 100 degrees
        // a second it is 5 degrees.
        const FQuat Expected = FQuat(Flash->SpinRate * 0.05f) * Flash->GetActorQuat();
        Flash->Tick(0.05f);
        EXPECT_TRUE(Flash->GetActorQuat().Equals(Expected, 1e-5) || Flash->GetActorQuat().Equals(-Expected, 1e-5));
        EXPECT_LT(Scalar(Flash->GetMID(), TEXT("FillGlow")), 0.05f);
    }
    EXPECT_EQ(AZDFlash::Spawn(nullptr, FVector::ZeroVector, FLinearColor::White, 5.0f, 20.0f, 0.3f, true), nullptr);
}

TEST_F(Effects, ATracerSpansItsTwoPointsAndThinsToFivePercent)
{
    const FLinearColor Color(0.0f, 1.0f, 0.8f, 1.0f);
    AZDTracer::Spawn(World(), FVector(-500.0, 40.0, 100.0), FVector(500.0, 40.0, 100.0), Color, 2.0f, 0.09f);
    AZDTracer* Tracer = LastTracer(World());
    ASSERT_NE(Tracer, nullptr);
    EXPECT_EQ(Tracer->GetActorLocation(), FVector(0.0, 40.0, 100.0));
    EXPECT_NEAR(Tracer->GetActorRotation().Yaw, 0.0, 1e-9);
    EXPECT_FLOAT_EQ(Tracer->GetLifeSpan(), 0.09f);
    EXPECT_FALSE(Tracer->GetBeam()->IsCollisionEnabled());
    const UMaterialInstanceDynamic* MID = Cast<UMaterialInstanceDynamic>(Tracer->GetBeam()->GetMaterial(0));
    ASSERT_NE(MID, nullptr);
    EXPECT_FLOAT_EQ(Scalar(MID, TEXT("EdgeGlow")), 20.0f);

    struct FTracerStep
    {
        float Dt;
        double Width;
    };
    // The width falls in a straight line to a floor of 5 percent: 2 x (1 - 0.5) = 1 at half life,
    // 0.2 at 0.081 s, then 0.1, which holds past the end.
    const FTracerStep Steps[] = {{0.0f, 2.0}, {0.045f, 1.0}, {0.036f, 0.2}, {0.009f, 0.1}, {0.5f, 0.1}};
    for (const FTracerStep& Step : Steps)
    {
        SCOPED_TRACE(Tracer->Age + Step.Dt);
        if (Step.Dt > 0.0f)
        {
            Tracer->Tick(Step.Dt);
        }
        const FVector Scale = Tracer->GetBeam()->GetComponentScale();
        // 1000 units between the points give 10 on a 100-unit mesh, and the length stays while the
        // beam thins.
        EXPECT_NEAR(Scale.X, 10.0, 1e-5);
        EXPECT_NEAR(Scale.Y, Step.Width * 0.01, 1e-6);
        EXPECT_NEAR(Scale.Z, Step.Width * 0.01, 1e-6);
    }
}

TEST_F(Effects, ATracerPointsAlongItsDirectionAndHasNoLengthBetweenEqualPoints)
{
    AZDTracer::Spawn(World(), FVector(0.0, 0.0, 0.0), FVector(0.0, 300.0, 0.0), FLinearColor::White, 1.0f, 0.1f);
    AZDTracer* Along = LastTracer(World());
    ASSERT_NE(Along, nullptr);
    EXPECT_NEAR(Along->GetActorRotation().Yaw, 90.0, 1e-9);
    EXPECT_NEAR(Along->GetActorForwardVector().Y, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Along->Length, 3.0f);

    AZDTracer::Spawn(World(), FVector(7.0, 8.0, 9.0), FVector(7.0, 8.0, 9.0), FLinearColor::White, 1.0f, 0.1f);
    AZDTracer* Point = LastTracer(World());
    ASSERT_NE(Point, Along);
    EXPECT_EQ(Point->Length, 0.0f);
    EXPECT_EQ(Point->GetBeam()->GetComponentScale().X, 0.0);
    // There is no result to compare; the call has to return without a world.
    AZDTracer::Spawn(nullptr, FVector::ZeroVector, FVector::OneVector, FLinearColor::White, 1.0f, 0.1f);
}

TEST_F(Effects, FlashesAndTracersEndWithTheirLifeAndAtTheirFirstTickWithoutOne)
{
    // FramesAlive are run first and must leave both effects alive, then FramesToEnd must end them:
    // 10 frames are 0.167 s and 14 are 0.233 s, either side of 0.2 s. With no lifetime, both last
    // until one frame has run.
    struct FLifeCase
    {
        const char* Name;
        float Lifetime;
        int32 FramesAlive;
        int32 FramesToEnd;
    };
    // 60 frames a second: a 0.2 s life ends around frame 12.
    const FLifeCase Cases[] = {{"0.2 s", 0.2f, 10, 4}, {"zero", 0.0f, 0, 1}, {"negative", -1.0f, 0, 1}};
    for (const FLifeCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AZDFlash* Flash =
            AZDFlash::Spawn(World(), FVector::ZeroVector, FLinearColor::White, 5.0f, 20.0f, Case.Lifetime, true);
        AZDTracer::Spawn(World(), FVector::ZeroVector, FVector(100.0, 0.0, 0.0), FLinearColor::White, 1.0f,
                         Case.Lifetime);
        ASSERT_NE(Flash, nullptr);
        // Weak pointers turn invalid when the actor goes, whereas the raw Flash pointer could not
        // be asked any more.
        const TWeakObjectPtr<AZDFlash> WeakFlash(Flash);
        const TWeakObjectPtr<AZDTracer> WeakTracer(LastTracer(World()));
        ASSERT_TRUE(WeakTracer.IsValid());
        Harness.StepFrames(Case.FramesAlive);
        EXPECT_TRUE(WeakFlash.IsValid());
        EXPECT_TRUE(WeakTracer.IsValid());
        Harness.StepFrames(Case.FramesToEnd);
        EXPECT_FALSE(WeakFlash.IsValid());
        EXPECT_FALSE(WeakTracer.IsValid());
    }
}
