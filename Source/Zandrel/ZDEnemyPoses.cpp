// Enemies have no skeleton: every frame the pose is written anew into the part pivots and the
// body root. Later steps overwrite earlier ones on the same pivot; pivots not written keep
// their last rotation.
#include "ZDEnemy.h"

#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "ZDFlash.h"

#include <cmath>

using namespace ZDEnemyPart;

namespace
{
// The Grunt swings its raised arms down in the last moment of its wind-up.
constexpr float GruntSwingTime = 0.08f;
// A mining swing spawns a spark only while the enemy is nearer than this to its FocusPoint.
constexpr float SparkReach = 400.0f;
const FLinearColor SparkColor(1.0f, 0.85f, 0.3f, 1.0f);

// These kinds share the leg and arm swing, may hold a work pose and wave their arms when alarmed.
// FanBoy also moves arm and leg pivots, but it is left out and gets the head-only alarm.
bool IsHumanoid(EZDEnemyKind Kind)
{
    return Kind == EZDEnemyKind::Grunt || Kind == EZDEnemyKind::Zapper || Kind == EZDEnemyKind::Boss;
}

// FRotator takes pitch, yaw, roll in that order; this helper and Roll zero the other two axes,
// which also clears what an earlier step set there.
FRotator Pitch(float Degrees)
{
    return FRotator(Degrees, 0.0f, 0.0f);
}

FRotator Roll(float Degrees)
{
    return FRotator(0.0f, 0.0f, Degrees);
}
}

void AZDEnemy::SetPivotRotation(int32 Part, const FRotator& Rotation)
{
    Pivots[Part]->SetRelativeRotation(Rotation);
}

// Runs the layers from weakest to strongest: kind motion, then work pose, then alarm. The pivot
// check comes first because the later steps index Pivots by part without testing; with a pivot
// missing nothing moves, not even WalkPhase.
void AZDEnemy::AnimateEnemy(float DeltaTime, float Gait)
{
    if (!BodyRoot || Pivots.Num() < NumParts)
    {
        return;
    }
    for (const USceneComponent* Pivot : Pivots)
    {
        if (!Pivot)
        {
            return;
        }
    }
    const UWorld* World = GetWorld();
    const float T = World ? World->GetTimeSeconds() : 0.0f;

    // The phase is accumulated, not computed from T, so a change of Gait alters the pace without a
    // jump in the pose. Standing still it runs at 2 radians a second, at Gait 1 at 11.
    WalkPhase += (9.0f * Gait + 2.0f) * DeltaTime;
    // Each frame starts from the same base height and the layers add to it, so bobs and hops never
    // pile up between frames.
    float BodyZ = -HalfHeight;
    AnimateKindMotion(DeltaTime, T, Gait, BodyZ);
    // The work pose replaces arm and head rotations but leaves the leg swing of the kind motion in
    // place.
    if (IsHumanoid(Kind) && bUnaware && !bSuspicious)
    {
        AnimateWorkPose(T, BodyZ);
    }
    if (FearTime > 0.0f || PanicTime > 0.0f)
    {
        AnimateAlarm(T, BodyZ);
    }
    BodyRoot->SetRelativeLocation(FVector(0.0, 0.0, BodyZ));
}

// Swing has the sign of the left leg's pitch, so the left arm moves against the left leg and with
// the right one, as in a natural walk.
void AZDEnemy::AnimateHumanoidArms(float Swing)
{
    if (!bWindingUp)
    {
        SetPivotRotation(LeftArm, Pitch(-Swing));
        SetPivotRotation(RightArm, Pitch(Swing));
        return;
    }
    switch (Kind)
    {
    case EZDEnemyKind::Boss:
    {
        // Both arms up for a slam, forward for a volley.
        const float Raised = AttackMode == 1 ? -160.0f : 80.0f;
        SetPivotRotation(LeftArm, Pitch(Raised));
        SetPivotRotation(RightArm, Pitch(Raised));
        break;
    }
    case EZDEnemyKind::Grunt:
    {
        // WindUp is read as time left: at 0.3 the arms are held at -150, at 0.05 they have snapped
        // down to 95.
        const float Raised = WindUp > GruntSwingTime ? -150.0f : 95.0f;
        SetPivotRotation(LeftArm, Pitch(Raised));
        SetPivotRotation(RightArm, Pitch(Raised));
        break;
    }
    default:
        // The Zapper points its right arm and keeps swinging the left.
        SetPivotRotation(LeftArm, Pitch(-Swing));
        SetPivotRotation(RightArm, Pitch(90.0f));
        break;
    }
}

void AZDEnemy::AnimateKindMotion(float DeltaTime, float T, float Gait, float& BodyZ)
{
    const float D = FMath::Sin(WalkPhase);
    // H limits the stride, so a Gait of 1.5 still swings the legs by 35 degrees and a Gait of 0
    // leaves them straight.
    const float H = FMath::Min(Gait, 1.0f);
    // G keeps a fifth of the motion when standing and reaches full strength at a Gait of 0.8.
    const float G = FMath::Min(Gait + 0.2f, 1.0f);

    switch (Kind)
    {
    case EZDEnemyKind::Bitling:
    {
        // M is the hop, 0 on the ground and 1 at the top. Landing squashes the body (M 0: width
        // 1.15, height 0.8) and the top of the hop stretches it (M 1: width 1, height 1.1).
        const float M = FMath::Abs(FMath::Sin(0.8f * WalkPhase));
        const float Wide = 1.0f + 0.15f * (1.0f - M);
        Pivots[Head]->SetRelativeScale3D(FVector(Wide, Wide, 0.8f + 0.3f * M));
        SetPivotRotation(Top, Roll(25.0f * FMath::Sin(14.0f * T)));
        BodyZ += 28.0f * M * G;
        break;
    }
    case EZDEnemyKind::Grunt:
    case EZDEnemyKind::Zapper:
    case EZDEnemyKind::Boss:
        SetPivotRotation(LeftLeg, Pitch(35.0f * H * D));
        SetPivotRotation(RightLeg, Pitch(-35.0f * H * D));
        AnimateHumanoidArms(28.0f * H * D);
        SetPivotRotation(Head, Roll(7.0f * FMath::Sin(0.5f * WalkPhase)));
        if (Kind == EZDEnemyKind::Zapper)
        {
            SetPivotRotation(Top, FRotator(15.0f * FMath::Sin(9.0f * T), 0.0f, 15.0f * FMath::Cos(7.0f * T)));
        }
        // The absolute value gives two bobs per walk cycle, one for each step. Gait is not capped
        // here, so a fast walker bobs higher than 4 units.
        BodyZ += 4.0f * FMath::Abs(D) * Gait;
        break;
    case EZDEnemyKind::Chonk:
    {
        SetPivotRotation(Head, Roll(8.0f * D * G));
        // The feet take turns: with D at 0.5 the first is lifted by 5 and the second stays down,
        // and with D negative it is the other way round.
        const float Lifts[2] = {10.0f * FMath::Max(D, 0.0f), 10.0f * FMath::Max(-D, 0.0f)};
        for (int32 Foot = 0; Foot < 2; ++Foot)
        {
            // The second foot is the pivot right after LeftLeg, so the part order must keep the
            // two feet adjacent.
            const int32 Pivot = LeftLeg + Foot;
            FVector Location = Pivots[Pivot]->GetRelativeLocation();
            // Height is rebuilt from the stored origin while X and Y are kept, so the lift does
            // not accumulate.
            Location.Z = PivotOrigins[Pivot].Z * VoxelSize + Lifts[Foot];
            Pivots[Pivot]->SetRelativeLocation(Location);
        }
        // It breathes, and puffs up before a stomp.
        const float A = 1.0f + 0.04f * FMath::Sin(3.0f * T) + (bWindingUp ? 0.12f : 0.0f);
        // Height shrinks by as much as the width grows: at A 1.16 the height scale is 0.84.
        Pivots[Head]->SetRelativeScale3D(FVector(A, A, 2.0f - A));
        break;
    }
    case EZDEnemyKind::Zipper:
    {
        const float Flap = 45.0f * FMath::Sin(26.0f * T);
        SetPivotRotation(LeftArm, Roll(-Flap));
        SetPivotRotation(RightArm, Roll(Flap));
        // The spin is added to the current rotation, so no other step may set this pivot for this
        // kind, or the turn would start over.
        Pivots[Top]->AddRelativeRotation(FRotator(0.0f, 1600.0f * DeltaTime, 0.0f));
        SetPivotRotation(Head, FRotator(-12.0f * G, 0.0f, 10.0f * FMath::Sin(3.0f * T)));
        break;
    }
    case EZDEnemyKind::FanBoy:
    {
        SetPivotRotation(LeftLeg, Pitch(30.0f * H * D));
        SetPivotRotation(RightLeg, Pitch(-30.0f * H * D));
        // While winding up both arms shake together between -50 and -30 degrees instead of
        // swinging in opposition.
        const float Wave = 10.0f * FMath::Sin(30.0f * T) - 40.0f;
        const float LeftPitch = bWindingUp ? Wave : -24.0f * H * D;
        const float RightPitch = bWindingUp ? Wave : 24.0f * H * D;
        SetPivotRotation(LeftArm, FRotator(LeftPitch, 0.0f, -15.0f));
        SetPivotRotation(RightArm, FRotator(RightPitch, 0.0f, 15.0f));
        // Adding the turn frame by frame lets FanSpeed change without the fan jumping to another
        // angle.
        Pivots[Top]->AddRelativeRotation(FRotator(0.0f, 0.0f, FanSpeed * DeltaTime));
        BodyZ += 4.0f * FMath::Abs(D) * Gait;
        break;
    }
    }
}

// A case writes just the pivots its pose needs; the others keep what AnimateKindMotion gave them
// this frame. An Activity without a case changes nothing.
void AZDEnemy::AnimateWorkPose(float T, float& BodyZ)
{
    switch (Activity)
    {
    case 1:
    {
        // Mining: raise the pick to -150, strike back to 20; a spark when the strike lands.
        const float S = std::fmod(0.9f * T + Side, 1.0f);
        // The two lines meet at both ends: S 0 gives 20, S 0.7 gives -150 and S 1 gives 20 again.
        // The lift takes 70 percent of the cycle and the strike the rest.
        const float Right = S < 0.7f ? 20.0f - 242.85715f * S : (S - 0.7f) * 566.6666f - 150.0f;
        SetPivotRotation(RightArm, Pitch(Right));
        SetPivotRotation(LeftArm, Pitch(0.8f * Right));
        // S drops only when it wraps, for example from 0.98 to 0.01, which is the moment of the
        // strike, so one swing gives one spark.
        if (S < PrevSwingPhase && FVector::Dist(FocusPoint, GetActorLocation()) < SparkReach)
        {
            const FVector Spark = GetActorLocation() + GetActorForwardVector() * (Radius + 25.0f) -
                                  FVector(0.0, 0.0, 0.2f * HalfHeight);
            AZDFlash::Spawn(GetWorld(), Spark, SparkColor, 4.0f, 14.0f, 0.12f, true);
        }
        PrevSwingPhase = S;
        break;
    }
    case 2:
        // Clipboard; looks around while waiting.
        SetPivotRotation(RightArm, Pitch(70.0f));
        if (WaitTimer > 0.0f)
        {
            SetPivotRotation(Head, FRotator(0.0f, 45.0f * FMath::Sin(1.8f * T), 0.0f));
        }
        break;
    case 3:
        SetPivotRotation(Head, FRotator(-12.0f, 0.0f, 22.0f));
        SetPivotRotation(RightArm, Roll(8.0f));
        SetPivotRotation(LeftArm, Roll(-8.0f));
        // The body sinks by 1 to 5 units, swaying slowly.
        BodyZ += -3.0f - 2.0f * FMath::Sin(1.4f * T);
        break;
    case 4:
        // Tablet.
        SetPivotRotation(LeftArm, Pitch(35.0f));
        SetPivotRotation(RightArm, Pitch(35.0f));
        break;
    case 5:
        // Chatting.
        SetPivotRotation(RightArm, Pitch(35.0f * FMath::Sin(4.0f * T) + 30.0f));
        SetPivotRotation(LeftArm, Pitch(25.0f * FMath::Cos(3.0f * T) + 20.0f));
        break;
    case 6:
    {
        // Drinking: a sip now and then.
        const float S = std::fmod(0.25f * T + Side, 1.0f);
        // One cycle lasts 4 seconds, with the cup raised for the first 0.6 of them. Side shifts
        // the start of the cycle.
        SetPivotRotation(RightArm, Pitch(S < 0.15f ? 130.0f : 60.0f));
        break;
    }
    default:
        break;
    }
}

void AZDEnemy::AnimateAlarm(float T, float& BodyZ)
{
    // The shaking is at full strength from 0.5 up and weakens below it: 0.2 gives 0.4. The arm
    // pitch is not scaled by M, so the arms stay overhead until both times reach zero.
    const float M = FMath::Clamp(2.0f * FMath::Max(FearTime, PanicTime), 0.0f, 1.0f);
    if (IsHumanoid(Kind))
    {
        // Arms waving over the head.
        SetPivotRotation(LeftArm, FRotator(45.0f * FMath::Sin(28.0f * T) - 150.0f, 0.0f, -25.0f * M));
        SetPivotRotation(RightArm, FRotator(45.0f * FMath::Cos(28.0f * T) - 150.0f, 0.0f, 25.0f * M));
        SetPivotRotation(Head, FRotator(0.0f, 25.0f * M * FMath::Sin(30.0f * T), 8.0f * FMath::Sin(13.0f * T)));
    }
    else
    {
        SetPivotRotation(Head, FRotator(0.0f, 18.0f * M * FMath::Sin(30.0f * T), 12.0f * M * FMath::Cos(22.0f * T)));
    }
    BodyZ += 10.0f * M * FMath::Abs(FMath::Sin(16.0f * T));
}
