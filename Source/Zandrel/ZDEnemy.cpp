/*
 * Brings enemies into the world and drives each one frame by frame. Spawning is deferred, so the
 * kind is applied before the engine settles the final position, and the new enemy starts in the
 * assembling state. Each frame Tick runs the shared timers first, then hands over to the assembly,
 * thinking or dying routine chosen by LifeState, and last fades the flash and squash and writes
 * them to the body. Other routines therefore only set Flash, Squash or PendingAlert and leave the
 * countdown to Tick.
 */
#include "ZDEnemy.h"

#include "Components/CapsuleComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDGameMode.h"
#include "Zandrel.h"

#include <cstdlib>

namespace
{
// Longest frame an enemy simulates at once.
constexpr float MaxFrameTime = 0.05f;
// Only the provisional transform of the deferred spawn uses this height; FinishSpawning puts the
// enemy at its standing height.
constexpr float SpawnDropHeight = 100.0f;
// Chance that a delayed alert passes on through the room.
constexpr float DelayedAlertChainChance = 0.4f;
// Flash falls linearly, so a full flash of 1 is gone after about 0.17 s.
constexpr float FlashDecayRate = 6.0f;
constexpr float SquashSpringRate = 9.0f;
}

AZDEnemy::AZDEnemy()
{
    PrimaryActorTick.bCanEverTick = true;
    AutoPossessAI = EAutoPossessAI::Disabled;

    Capsule = CreateDefaultSubobject<UCapsuleComponent>(TEXT("Capsule"));
    Capsule->InitCapsuleSize(36.0f, 90.0f);
    Capsule->SetCollisionProfileName(TEXT("Pawn"), true);
    // Visibility traces pass through enemies; shots find them by their voxels instead.
    Capsule->SetCollisionResponseToChannel(ECC_Visibility, ECR_Ignore);
    Capsule->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    RootComponent = Capsule;

    BodyRoot = CreateDefaultSubobject<USceneComponent>(TEXT("BodyRoot"));
    BodyRoot->SetupAttachment(Capsule);
}

AZDEnemy::~AZDEnemy() = default;

AZDEnemy* AZDEnemy::SpawnEnemy(UWorld* World, EZDEnemyKind InKind, const FVector& FloorPoint, float Level)
{
    // FanBoy has to stay the last enumerator: a kind added after it would be refused here.
    if (!World || uint8(InKind) > uint8(EZDEnemyKind::FanBoy))
    {
        return nullptr;
    }
    const FRotator Rotation(0.0f, RandomInRange(0.0f, 360.0f), 0.0f);
    const FTransform DropTransform(Rotation, FVector(FloorPoint.X, FloorPoint.Y, FloorPoint.Z + SpawnDropHeight));
    AZDEnemy* Enemy = World->SpawnActorDeferred<AZDEnemy>(
        AZDEnemy::StaticClass(), DropTransform, nullptr, nullptr,
        ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn);
    if (!Enemy)
    {
        return nullptr;
    }
    // Has to come before StandZ, which reads the kind's HoverHeight and HalfHeight.
    Enemy->SetupEnemyKind(InKind, Level);
    // The spot is judged here, with the capsule at its final size.
    const double StandZ = FloorPoint.Z + double(Enemy->HoverHeight) + double(Enemy->HalfHeight) + 1.0;
    // With a HoverHeight of 0 and a HalfHeight of 90 the centre goes 91 units above the floor,
    // which leaves 1 unit of clearance under the capsule.
    Enemy->FinishSpawning(FTransform(Rotation, FVector(FloorPoint.X, FloorPoint.Y, StandZ)));
    return Enemy;
}

void AZDEnemy::WakeEnemy()
{
    LifeState = 1;
    StateTime = 0.0f;
    RefreshEnemyInstances();
}

void AZDEnemy::Tick(float DeltaSeconds)
{
    APawn::Tick(DeltaSeconds);
    // A frame of 0.1 s is simulated as 0.05 s: the enemy slows down instead of taking one large
    // step.
    const float Dt = FMath::Min(DeltaSeconds, MaxFrameTime);

    VoiceCooldown -= Dt;
    StateTime += Dt;
    BarkAge += Dt;
    ChirpTimer -= Dt;
    // No floor: a caller may zero it, and a negative value still allows speech.
    BarkCooldown -= Dt;
    AlertMark = FMath::Max(AlertMark - Dt, 0.0f);

    // A delayed alert is for the living: a body that was silently killed stays silent.
    if (PendingAlert >= 0.0f && LifeState == 1)
    {
        PendingAlert -= Dt;
        if (PendingAlert < 0.0f)
        {
            // If the enemy has turned alert in the meantime the call does nothing, and the
            // slightly negative PendingAlert still reads as none.
            EnemyBecomeAlert(RandomInRange(0.0f, 1.0f) < DelayedAlertChainChance);
        }
    }
    FearTime -= Dt;
    PanicTime -= Dt;

    switch (LifeState)
    {
    case 0:
        EnemyAssemblyTick(Dt);
        break;
    case 1:
        EnemyThinkActive(Dt);
        break;
    default:
        EnemyDyingTick(Dt);
        break;
    }

    Flash = FMath::Max(Flash - FlashDecayRate * Dt, 0.0f);
    // Takes off a share of what is left, 0.45 of it in the longest frame, so the value nears zero
    // without changing sign.
    Squash -= FMath::Clamp(SquashSpringRate * Dt, 0.0f, 1.0f) * Squash;
    // Squaring catches both signs; anything under 0.0001 is set to zero.
    if (Squash * Squash < 1e-8f)
    {
        Squash = 0.0f;
    }
    if (LifeState != 2 && BodyRoot)
    {
        // A Squash of -0.6, as set by EnemyBecomeAlert, gives 0.85 of the width and 1.18 of the
        // height.
        BodyRoot->SetRelativeScale3D(FVector(1.0f + 0.25f * Squash, 1.0f + 0.25f * Squash, 1.0f - 0.3f * Squash));
    }
    if (Mats.Num() > 0 && Mats[0])
    {
        Mats[0]->SetScalarParameterValue(TEXT("FillGlow"), Flash * 1.5f + 0.04f);
    }

    // The solid look keeps colours per instance, so a tint means rewriting them all; bRecoloured
    // limits that to tinted frames and one more.
    if (GSolidVoxelLook && LifeState != 0)
    {
        if (Flash > 0.01f || OverheatTime > 0.0f)
        {
            RecolorEnemyParts();
            bRecoloured = true;
        }
        else if (bRecoloured)
        {
            // Once more, to write the plain colours back.
            RecolorEnemyParts();
            bRecoloured = false;
        }
    }
}

float AZDEnemy::RandomInRange(float A, float B)
{
    return ZDRandRange(A, B);
}

// Throwing away points outside the unit sphere keeps the directions even, where normalising the
// whole cube would favour its corners. The lower bound avoids dividing by a tiny length. About
// half the draws pass, so two rounds are typical.
FVector RandomUnitVector()
{
    for (;;)
    {
        const float X = AZDEnemy::RandomInRange(-1.0f, 1.0f);
        const float Y = AZDEnemy::RandomInRange(-1.0f, 1.0f);
        const float Z = AZDEnemy::RandomInRange(-1.0f, 1.0f);
        const float LengthSquared = X * X + Y * Y + Z * Z;
        if (LengthSquared >= 0.0001f && LengthSquared <= 1.0f)
        {
            const float Length = FMath::Sqrt(LengthSquared);
            return FVector(X / Length, Y / Length, Z / Length);
        }
    }
}

AZDGameMode* GetZDGameMode(const UWorld* World)
{
    return World ? Cast<AZDGameMode>(World->GetAuthGameMode()) : nullptr;
}

// A Speed of 10 over 0.05 s closes half the gap. The clamp stops a long frame from overshooting,
// and the snap ends an approach that would otherwise only get closer.
float InterpFloatTo(float Value, float Target, float DeltaTime, float Speed)
{
    const float Gap = Target - Value;
    if (Speed <= 0.0f || Gap * Gap < 1e-8f)
    {
        return Target;
    }
    return Value + Gap * FMath::Clamp(DeltaTime * Speed, 0.0f, 1.0f);
}
