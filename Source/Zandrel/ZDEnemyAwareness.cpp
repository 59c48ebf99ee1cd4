// Unaware enemies: their work and tools, the vision cone and the suspicion it builds, hearing,
// the turn to alert with its chain through the room.
#include "ZDEnemy.h"

#include "CollisionQueryParams.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDCharacter.h"
#include "ZDLevel.h"
#include "Zandrel.h"

#include <cstdlib>

namespace
{
using namespace ZDActivity;

constexpr float SightRange = 1700.0f;
// Cosine of the half angle of the vision cone (about 63 degrees).
constexpr float SightCone = 0.45f;
// Closer than this the player is seen whatever way the enemy faces.
constexpr float CloseSightRange = 230.0f;
// Suspicion per second lost while nothing is noticed: from just under 1 it takes about 4.5 s to
// reach zero.
constexpr float SuspicionDecay = 0.22f;
constexpr float SuspiciousAbove = 0.4f;
constexpr float RunningSpeed = 600.0f;
constexpr float SleeperHearing = 320.0f;
// A sleeper wakes after about 2.2 s of disturbance, starting from zero suspicion.
constexpr float SleeperWakeRate = 0.45f;
constexpr float ChatterRange = 2600.0f;
constexpr float PatrolArrival = 50.0f;
constexpr float SleepZPeriod = 1.3f;
// Straight-line distance at which an alert spreads even to enemies in other rooms.
constexpr float ChainRange = 1800.0f;

// One box of a work tool: size and offset in units from the hand point.
struct FToolBox
{
    // Measured in the axes of the right arm pivot, so the box follows the arm.
    FVector Offset;
    FVector Size;
    FColor Colour;
    // Passed on only in the solid look, as the fourth custom float.
    float Glow;
};

// The handle's offset is half its length, so it begins in the hand, and the head sits at the
// handle's far end, 44 units out.
const FToolBox Pick[] = {
    {FVector(22.0, 0.0, 0.0), FVector(44.0, 5.0, 5.0), FColor(150, 100, 60), 0.0f},
    {FVector(44.0, 0.0, 0.0), FVector(7.0, 6.0, 34.0), FColor(170, 175, 185), 0.0f},
};
// The sheet is 1 unit thick and lies 2 units further forward than the board's centre, so it shows
// half a unit in front of the board's face.
const FToolBox ClipboardBoxes[] = {
    {FVector(10.0, 0.0, 4.0), FVector(4.0, 20.0, 26.0), FColor(130, 90, 50), 0.0f},
    {FVector(12.0, 0.0, 3.0), FVector(1.0, 16.0, 20.0), FColor(245, 240, 225), 0.0f},
};
const FToolBox CrateBoxes[] = {
    {FVector(10.0, 0.0, -12.0), FVector(24.0, 24.0, 22.0), FColor(140, 145, 155), 0.0f},
    {FVector(10.0, 0.0, -1.0), FVector(20.0, 20.0, 2.0), FColor(60, 200, 255), 2.0f},
};
const FToolBox Cup[] = {
    {FVector(6.0, 0.0, 0.0), FVector(9.0, 9.0, 11.0), FColor(240, 240, 235), 0.0f},
};

// The views point at the constant arrays above and stay valid. Sleeping and no activity give an
// empty view, for which the caller's loop builds nothing.
TArrayView<const FToolBox> ToolOf(uint8 Activity)
{
    switch (Activity)
    {
    case Mining:
        return Pick;
    case Clipboard:
        return ClipboardBoxes;
    case Carrying:
        return CrateBoxes;
    case Chatting:
    case Drinking:
        return Cup;
    default:
        return {};
    }
}

// Bitling, Chonk and Zipper are left out: they can still have an activity, but show no tool for
// it.
bool CarriesTools(EZDEnemyKind Kind)
{
    return Kind == EZDEnemyKind::Grunt || Kind == EZDEnemyKind::Zapper || Kind == EZDEnemyKind::Boss ||
           Kind == EZDEnemyKind::FanBoy;
}

// An unaware enemy that can still be reached by alarms: a dying one stays silent.
bool IsUnawareAndActive(const AZDEnemy& Enemy)
{
    return Enemy.bUnaware && Enemy.LifeState == 1;
}

// Keeps an alert already due no later than Delay.
void ScheduleAlert(AZDEnemy& Enemy, float Delay)
{
    // With 0.8 s pending, a new delay of 0.3 replaces it; with 0.2 s pending, the earlier alert
    // stands. Tick does the counting down.
    if (Enemy.PendingAlert < 0.0f || Enemy.PendingAlert > Delay)
    {
        Enemy.PendingAlert = Delay;
    }
}

// The line of a trace from Start to End is free, ignoring the two actors.
bool IsLineClear(UWorld* World, const FName& Tag, const FVector& Start, const FVector& End, const AActor* IgnoreA,
                 const AActor* IgnoreB)
{
    // Enemy capsules ignore the Visibility channel, so other enemies standing in between do not
    // block the view.
    FCollisionQueryParams Params(Tag, false, IgnoreA);
    Params.AddIgnoredActor(IgnoreB);
    FHitResult Hit;
    return !World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params);
}
}

void AZDEnemy::SetUnawareActivity(uint8 InActivity, const TArray<FVector>& InPatrolPoints,
                                  const FVector& InFocusPoint)
{
    Activity = InActivity;
    PatrolPoints = InPatrolPoints;
    // An index kept from an earlier, longer patrol could lie outside the new list.
    PatrolIndex = 0;
    FocusPoint = InFocusPoint;
    // Activity 0 is the way to place an enemy that is aware from the start; it gets no tools and
    // no turn.
    bUnaware = InActivity != 0;
    Suspicion = 0.0f;
    ChatterTimer = RandomInRange(3.0f, 14.0f);
    if (!bUnaware)
    {
        return;
    }
    // Reads Activity and the pivots, so the activity has to be stored and the body built before
    // this.
    BuildToolParts();
    if (FocusPoint.IsZero())
    {
        return;
    }
    const FVector Toward = FocusPoint - GetActorLocation();
    // A focus straight above or below has no yaw, so the spawn rotation stays. Otherwise the enemy
    // faces it at once, without easing: an offset of (0, 100) gives 90 degrees.
    if (FMath::Abs(Toward.X) > 1e-4 || FMath::Abs(Toward.Y) > 1e-4)
    {
        SetActorRotation(FRotator(0.0f, float(FMath::RadiansToDegrees(FMath::Atan2(Toward.Y, Toward.X))), 0.0f));
    }
}

void AZDEnemy::BuildToolParts()
{
    if (!CarriesTools(Kind) || !Pivots.IsValidIndex(ZDEnemyPart::RightArm) || !Pivots[ZDEnemyPart::RightArm])
    {
        return;
    }
    for (const FToolBox& Box : ToolOf(Activity))
    {
        AddToolBox(Box.Offset, Box.Size, Box.Colour, Box.Glow);
    }
}

void AZDEnemy::AddToolBox(const FVector& Offset, const FVector& Size, const FColor& Colour, float Glow)
{
    USceneComponent* Hand = Pivots.IsValidIndex(ZDEnemyPart::RightArm) ? Pivots[ZDEnemyPart::RightArm].Get() : nullptr;
    if (!Hand)
    {
        return;
    }
    // The hand lies 7 voxels above the bottom of the grid. For an arm pivot at height 12 and
    // voxels of 9 units that is 45 units below the pivot.
    const FVector HandPoint(0.0, 0.0, -(PivotOrigins[ZDEnemyPart::RightArm].Z - 7.0) * VoxelSize);
    const FLinearColor Linear(Colour);

    UInstancedStaticMeshComponent* Tool = NewObject<UInstancedStaticMeshComponent>(this);
    Tool->SetStaticMesh(GetCubeMesh());
    Tool->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Tool->SetupAttachment(Hand);
    Tool->SetRelativeLocation(HandPoint + Offset);
    // Turns units into a scale for a 100-unit cube: a length of 44 becomes 0.44.
    Tool->SetRelativeScale3D(Size * 0.01);
    Tool->RegisterComponent();
    if (GSolidVoxelLook)
    {
        Tool->SetMaterial(0, GetSolidVoxelMaterial());
        // The float count has to be set before SetCustomData can store the colour and glow of the
        // instance.
        Tool->SetNumCustomDataFloats(4);
        const int32 Instance = Tool->AddInstance(FTransform::Identity, false);
        Tool->SetCustomData(Instance, {Linear.R, Linear.G, Linear.B, Glow});
    }
    else
    {
        // Without per-instance colours each box needs a material of its own.
        Tool->SetMaterial(0, MakeVoxelMaterial(this, Linear, 5.0f));
        Tool->AddInstance(FTransform::Identity, false);
    }
    // The list keeps the component referenced and lets EnemyBecomeAlert remove the tools.
    ToolParts.Add(Tool);
}

void AZDEnemy::TurnYawToward(const FVector& Direction, float DeltaTime, float InterpSpeed)
{
    if (FMath::Abs(Direction.X) < 1e-4 && FMath::Abs(Direction.Y) < 1e-4)
    {
        return;
    }
    const float Yaw = float(FMath::RadiansToDegrees(FMath::Atan2(Direction.Y, Direction.X)));
    // RInterpTo goes the short way round, so 170 to -170 degrees is a turn of 20, and it also
    // eases pitch and roll to zero. At speed 3 a frame of 0.05 s covers 15% of what is left.
    SetActorRotation(FMath::RInterpTo(GetActorRotation(), FRotator(0.0f, Yaw, 0.0f), DeltaTime, InterpSpeed));
}

// One frame of unaware life, in fixed order: sense the player, adjust Suspicion, turn alert at 1,
// otherwise react or work, and finally pose the body. Player is used unchecked and must not be
// null.
void AZDEnemy::EnemyThinkUnaware(float DeltaTime, AZDCharacter* Player)
{
    UWorld* World = GetWorld();
    const float Now = World ? World->GetTimeSeconds() : 0.0f;
    const bool bAsleep = Activity == Sleeping;
    // Cleared each frame so that the gait below comes only from a patrol step made in this one.
    WalkVelocity = FVector::ZeroVector;

    const FVector Eye = GetActorLocation() + FVector(0.0, 0.0, 0.6 * HalfHeight);
    const FVector Target = Player->GetPawnViewLocation();
    const float Distance = float(FVector::Dist(Eye, Target));
    const bool bCrouched = Player->bIsCrouched;

    bool bSeen = false;
    if (!bAsleep)
    {
        // The cone is flat: height is ignored, so a player on a ledge ahead still counts as in
        // front.
        const FVector ToPlayer = (Target - Eye).GetSafeNormal2D();
        const bool bInCone = FVector::DotProduct(ToPlayer, GetActorForwardVector().GetSafeNormal2D()) > SightCone;
        static const FName VisionTag(TEXT("ZDVision"));
        // The cheap tests come first so that a trace is spent only on a player who could be seen.
        // Invisibility defeats even the close range.
        if (!Player->bInvisible && Distance < SightRange && (bInCone || Distance < CloseSightRange) && World)
        {
            bSeen = IsLineClear(World, VisionTag, Eye, Target, this, Player);
        }
        if (bSeen)
        {
            // Falls linearly from 2.4 per second at no distance to 0.35 at SightRange; crouching
            // leaves 40% of that. A standing player 850 units away gives 1.375 per second, an
            // alert after about 0.7 s. The slopes are tied to SightRange: beyond about 1990 units
            // the rate would turn negative.
            float Rate = bCrouched ? 0.96f - 0.00048235297f * Distance : 2.4f - 0.0012058824f * Distance;
            if (Player->GetVelocity().Size2D() > RunningSpeed)
            {
                Rate *= 1.4f;
            }
            Suspicion += Rate * DeltaTime;
        }
    }
    // Distance and posture decide alone; no trace is made, so a wall in between does not matter.
    const bool bHeardSleeping = bAsleep && Distance < SleeperHearing && !bCrouched && !Player->bInvisible;
    if (bHeardSleeping)
    {
        Suspicion += SleeperWakeRate * DeltaTime;
    }
    else if (!bSeen)
    {
        // Decay applies only in frames where the player is neither seen nor heard.
        Suspicion = FMath::Max(Suspicion - SuspicionDecay * DeltaTime, 0.0f);
    }

    if (Suspicion >= 1.0f)
    {
        // The return matters: this call leaves Suspicion at 1 and clears bSuspicious, which the
        // lines below would set again.
        EnemyBecomeAlert(true);
        return;
    }
    const bool bWasSuspicious = bSuspicious;
    bSuspicious = Suspicion > SuspiciousAbove;

    float Gait = 0.0f;
    if (bSuspicious)
    {
        // Only the step from calm to suspicious speaks, not every suspicious frame. The cooldown
        // is cleared first so the line cannot be refused.
        if (!bWasSuspicious && !bAsleep)
        {
            BarkCooldown = 0.0f;
            EnemySayBark(BarksSuspicious, 1.0f);
        }
        if (!bAsleep && bSeen)
        {
            TurnYawToward(Player->GetActorLocation() - GetActorLocation(), DeltaTime, 3.0f);
        }
        else if (!bAsleep && !FocusPoint.IsZero())
        {
            // Out of sight, the enemy looks at its focus point, which EnemyHearNoise moves to the
            // source of a noise.
            TurnYawToward(FocusPoint - GetActorLocation(), DeltaTime, 3.0f);
        }
    }
    else
    {
        const bool bPatrols = Activity == Clipboard || Activity == Carrying;
        // Patrolling enemies are left out because EnemyMoveToPoint already turns them along their
        // path.
        if (!bPatrols && !FocusPoint.IsZero())
        {
            TurnYawToward(FocusPoint - GetActorLocation(), DeltaTime, 2.0f);
        }
        if (bPatrols && PatrolPoints.Num() > 0)
        {
            if (WaitTimer > 0.0f)
            {
                WaitTimer -= DeltaTime;
            }
            else
            {
                const FVector& Point = PatrolPoints[PatrolIndex];
                EnemyMoveToPoint(Point, Activity == Clipboard ? 150.0f : 120.0f, DeltaTime);
                if (FVector::Dist2D(GetActorLocation(), Point) < PatrolArrival)
                {
                    WaitTimer = Activity == Clipboard ? RandomInRange(1.5f, 3.5f) : 1.0f;
                    if (PatrolPoints.Num() >= 2)
                    {
                        // Walked back and forth: A B C B A ...
                        if (!PatrolPoints.IsValidIndex(PatrolIndex + PatrolStep))
                        {
                            // With three points, index 2 and step 1, index 3 is invalid, so the
                            // step becomes -1 and index 1 comes next. A single point never gets
                            // here.
                            PatrolStep = -PatrolStep;
                        }
                        PatrolIndex += PatrolStep;
                    }
                }
            }
        }
        if (bAsleep && BarkAge > SleepZPeriod)
        {
            // Written directly, past the cooldown and the random draw, so the texts follow the
            // clock: at 4.0 s the index is 3 % 3 = 0, the first one.
            BarkText = SleepZs[FMath::FloorToInt(Now / SleepZPeriod) % NumSleepZs];
            BarkAge = 0.0f;
        }
        if (!bAsleep && Distance < ChatterRange)
        {
            // Counts only while the player is in range, so a distant enemy resumes its wait where
            // it stopped.
            ChatterTimer -= DeltaTime;
            if (ChatterTimer <= 0.0f)
            {
                BarkCooldown = 0.0f;
                ChatterTimer = RandomInRange(9.0f, 20.0f);
                EnemySayBark(BarksIdle, 1.0f);
            }
        }
        // The full gait is reached at half of Speed. With a Speed of 300, the clipboard walk at
        // 150 gives 1 and carrying at 120 gives 0.8.
        Gait = FMath::Clamp(2.0f * float(WalkVelocity.Size()) / FMath::Max(Speed, 1.0f), 0.0f, 1.0f);
    }
    AnimateEnemy(DeltaTime, Gait);
}

void AZDEnemy::EnemyMoveToPoint(const FVector& Target, float MoveSpeed, float DeltaTime)
{
    const FVector Offset(Target.X - GetActorLocation().X, Target.Y - GetActorLocation().Y, 0.0);
    const double Length = Offset.Size();
    // The last step is cut to the distance left, so the enemy does not overshoot and turn back.
    const double Step = FMath::Min(Length, double(MoveSpeed) * DeltaTime);
    const FVector Delta = Length > 0.0 ? Offset / Length * Step : FVector::ZeroVector;
    EnemySweepMove(Delta);
    // Uses the intended step, not what the sweep achieved, so an enemy held up by a wall keeps
    // walking in place. The floor on DeltaTime prevents a division by zero.
    WalkVelocity = Delta / FMath::Max(DeltaTime, 0.001f);
    if (!Delta.IsZero())
    {
        TurnYawToward(Delta, DeltaTime, 6.0f);
    }
}

void AZDEnemy::EnemyBecomeAlert(bool bChain)
{
    // Only a living, working enemy can be startled; a dying one stays silent.
    if (!IsUnawareAndActive(*this))
    {
        return;
    }
    // From here on the check above refuses further calls, so an enemy is startled once and a chain
    // cannot return to it.
    bUnaware = false;
    bSuspicious = false;
    Suspicion = 1.0f;
    AlertMark = 1.6f;
    PendingAlert = -1.0f;
    Activity = 0;
    for (UInstancedStaticMeshComponent* Tool : ToolParts)
    {
        if (Tool)
        {
            Tool->DestroyComponent();
        }
    }
    ToolParts.Reset();
    if (Pivots.IsValidIndex(ZDEnemyPart::Head) && Pivots[ZDEnemyPart::Head])
    {
        Pivots[ZDEnemyPart::Head]->SetRelativeRotation(FRotator::ZeroRotator);
    }

    BarkCooldown = 0.0f;
    EnemySayBark(BarksRecognize, 1.0f);
    bSeenPlayer = true;
    Squash = -0.6f;
    const float YelpPitch = Kind == EZDEnemyKind::Zapper ? 1.25f : 1.0f;
    PlayVoiceVariant(this, TEXT("SFX_Yelp"), 8, GetActorLocation(), YelpPitch, 0.9f, 0.4f);

    UWorld* World = GetWorld();
    if (!bChain || !World)
    {
        return;
    }
    AZDLevel* Level = AZDLevel::FindLevel(World);
    const FVector Here = GetActorLocation();
    // Without a level, or outside its rooms, only the distance decides who is alerted.
    const int32 Room = Level ? Level->RoomAt(Here) : -1;
    for (TActorIterator<AZDEnemy> It(World); It; ++It)
    {
        AZDEnemy* Other = *It;
        if (Other == this || !IsUnawareAndActive(*Other))
        {
            continue;
        }
        const FVector There = Other->GetActorLocation();
        // A Room of 0 or more implies that Level exists, so the call behind it needs no check of
        // its own.
        const bool bSameRoom = Room >= 0 && Level->RoomAt(There) == Room;
        if (bSameRoom || FVector::Dist(Here, There) < ChainRange)
        {
            // The others turn alert later, in their own Tick, each after its own delay and with
            // its own chance of passing the alert on.
            ScheduleAlert(*Other, RandomInRange(0.3f, 1.1f));
        }
    }
    if (Level)
    {
        Level->OnRoomSpotted(Room);
    }
}

void AZDEnemy::EnemyHearNoise(UWorld* World, const FVector& Point, float NoiseRadius)
{
    if (!World)
    {
        return;
    }
    for (TActorIterator<AZDEnemy> It(World); It; ++It)
    {
        AZDEnemy* Enemy = *It;
        if (!IsUnawareAndActive(*Enemy))
        {
            continue;
        }
        const float Distance = float(FVector::Dist(Enemy->GetActorLocation(), Point));
        // With a radius of 1000, enemies within 550 units turn alert shortly, those up to 1000
        // grow suspicious, and the rest hear nothing. Walls are not considered.
        if (Distance < 0.55f * NoiseRadius)
        {
            ScheduleAlert(*Enemy, RandomInRange(0.1f, 0.5f));
        }
        else if (Distance < NoiseRadius)
        {
            // Raises but never lowers. From 0.6 it takes about 0.9 s of decay to fall back to
            // SuspiciousAbove, and the enemy faces the noise for that long.
            Enemy->Suspicion = FMath::Max(Enemy->Suspicion, 0.6f);
            Enemy->FocusPoint = Point;
            Enemy->BarkCooldown = 0.0f;
            Enemy->EnemySayBark(BarksSuspicious, 1.0f);
        }
    }
}

bool AZDEnemy::IsBehindEnemy(const FVector& Point) const
{
    const FVector ToPoint = (Point - GetActorLocation()).GetSafeNormal2D();
    const FVector Forward = GetActorForwardVector().GetSafeNormal2D();
    // A cosine of -0.2 is about 102 degrees off the facing direction, so the rear arc spans some
    // 157 degrees. A point straight above or below gives 0 and does not count as behind.
    return FVector::DotProduct(ToPoint, Forward) < -0.2;
}
