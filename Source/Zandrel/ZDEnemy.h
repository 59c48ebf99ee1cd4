#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"
#include "ZDEnemy.generated.h"

class AZDCharacter;
class AZDGameMode;
class UCapsuleComponent;
class UInstancedStaticMeshComponent;
class UMaterialInstanceDynamic;
class USceneComponent;
class UWorld;

UENUM()
enum class EZDEnemyKind : uint8
{
    Bitling,
    Grunt,
    Zapper,
    Chonk,
    Zipper,
    Boss,
    FanBoy,
};

// The body parts of an enemy, the index of AZDEnemy::Pivots. The top hangs from the head;
// the others from the body root.
namespace ZDEnemyPart
{
enum : uint8
{
    Torso = 0,
    LeftLeg = 1,
    RightLeg = 2,
    // Wings of the Zipper; the right arm holds work tools.
    LeftArm = 3,
    RightArm = 4,
    // The head, or the whole body of a Bitling, Chonk or Zipper.
    Head = 5,
    // Antenna, cap, crown, tuft, rotor or fan blades.
    Top = 6,
};
}

// The colour slots of an enemy body, the index of AZDEnemy::Mats.
namespace ZDEnemySlot
{
enum : uint8
{
    Body = 0,
    // Eyes, hands, teeth.
    Light = 1,
    // Pupils, mouth, shoes, belt.
    Dark = 2,
    Accent = 3,
};
}

// The unaware activities, the values of AZDEnemy::Activity; 0 is none.
namespace ZDActivity
{
enum : uint8
{
    Mining = 1,
    Clipboard = 2,
    Sleeping = 3,
    Carrying = 4,
    Chatting = 5,
    Drinking = 6,
};
}

// One (body part, colour slot) group of an enemy body and the component drawing it.
struct FZDEnemyPart
{
    uint8 Part = 0;
    uint8 Slot = 0;
    // Kept alive through AZDEnemy::PartComponents.
    UInstancedStaticMeshComponent* Component = nullptr;
    // Body voxel of each cube instance, in instance order.
    TArray<int32> VoxelIndices;
    // Centre of each cube relative to the part pivot, parallel to VoxelIndices.
    TArray<FVector> LocalPositions;
};

// A bark table: constant upper-case lines.
using FZDBarkTable = TArray<const TCHAR*>;

// One enemy. Its body is a small voxel grid built from the kind's shape rule and drawn as
// instanced cubes under seven animated part pivots; only the capsule collides. Enemies have
// no controller and move themselves.
UCLASS()
class AZDEnemy : public APawn
{
    GENERATED_BODY()

public:
    // Body parts, the index of Pivots.
    static constexpr int32 NumParts = 7;
    // Colour slots, the index of Mats.
    static constexpr int32 NumSlots = 4;
    // Seconds the voxels take to fly together.
    static constexpr float AssemblyTime = 0.85f;

    AZDEnemy();
    ~AZDEnemy() override;

    // The draws of the enemy code: uniform in [A, B] as A + rand() x (B - A) / 32767, so the
    // top draw reaches B.
    static float RandomInRange(float A, float B);

    void Tick(float DeltaSeconds) override;

    // Spawns an assembling enemy standing on FloorPoint; none without a world, for a value
    // outside the seven kinds, or when the engine spawns nothing.
    static AZDEnemy* SpawnEnemy(UWorld* World, EZDEnemyKind InKind, const FVector& FloorPoint, float Level);

    void SetupEnemyKind(EZDEnemyKind InKind, float Level);
    // Makes a freshly spawned enemy active at once, its voxels in place.
    void WakeEnemy();

    // The body pipeline: grid from the shape rule, then pivots, materials and components, then
    // one cube instance per solid voxel.
    void BuildEnemyBody();
    void BuildEnemyParts();
    void RefreshEnemyInstances();

    // World centre of a solid body voxel through its part pivot's current transform.
    FVector EnemyVoxelWorldPoint(int32 VoxelIndex) const;
    void EnemyAssemblyTick(float DeltaTime);
    // Solid look: rewrites every instance colour with the hit flash and the overheat throb.
    void RecolorEnemyParts();

    // Writes the whole pose of the frame from the walk cycle, the kind's motion, the work
    // poses and the alarmed pose. Gait is the walking speed as a fraction of Speed.
    void AnimateEnemy(float DeltaTime, float Gait);

    // Says a random line of Table with the given chance, never the line showing now, and then
    // keeps quiet for 1.1 s.
    void EnemySayBark(const FZDBarkTable& Table, float Chance);

    // Awareness, damage and behaviour.
    void SetUnawareActivity(uint8 InActivity, const TArray<FVector>& InPatrolPoints, const FVector& InFocusPoint);
    void EnemyBecomeAlert(bool bChain);
    static void EnemyHearNoise(UWorld* World, const FVector& Point, float NoiseRadius);
    bool IsBehindEnemy(const FVector& Point) const;
    void EnemyTakeDamage(const FVector& HitPoint, const FVector& Direction, float Damage, float Impact,
                         int32 HitVoxel);
    void EnemyDie(const FVector& Direction);
    void EnemyDyingTick(float DeltaTime);
    // Bursts the body into debris with a popup word (the big kinds explode) and destroys the actor.
    void EnemyPop();
    void EnemyThinkActive(float DeltaTime);
    bool EnemyShotHitTest(const FVector& Start, const FVector& Dir, float MaxDistance, float& OutDistance,
                          int32& OutVoxelIndex) const;
    FVector EnemyLocation() const;

    // The bosses' attacks, from EnemyThinkActive. Distance is horizontal to the player.
    void BossAttack(float DeltaTime, AZDCharacter* Player, float Distance, bool bInSight);
    void BossSlam(AZDCharacter* Player);
    void FanBoyAttack(float DeltaTime, AZDCharacter* Player, float Distance, bool bInSight);

    // Unaware work and senses, and the alert chase and attacks of the ordinary kinds.
    void BuildToolParts();
    // A tool box in the right hand: Offset and Size in units from the hand point, Colour sRGB.
    void AddToolBox(const FVector& Offset, const FVector& Size, const FColor& Colour, float Glow);
    void EnemyThinkUnaware(float DeltaTime, AZDCharacter* Player);
    // The patrol step: walks toward Target at MoveSpeed, sliding along walls.
    void EnemyMoveToPoint(const FVector& Target, float MoveSpeed, float DeltaTime);
    // A swept move by Delta; on a blocking hit the rest of it slides once along the surface.
    void EnemySweepMove(const FVector& Delta);
    // Eases the yaw toward a horizontal Direction; nothing while Direction is (almost) vertical.
    void TurnYawToward(const FVector& Direction, float DeltaTime, float InterpSpeed);
    // Distance is horizontal plus 0.3 x the height difference to the player.
    void EnemyAttack(float DeltaTime, AZDCharacter* Player, float Distance, bool bInSight);
    void EnemyShoot(AZDCharacter* Player);

    UCapsuleComponent* GetCapsule() const { return Capsule; }
    USceneComponent* GetBodyRoot() const { return BodyRoot; }
    const TArray<TObjectPtr<USceneComponent>>& GetPivots() const { return Pivots; }
    const TArray<TObjectPtr<UInstancedStaticMeshComponent>>& GetPartComponents() const { return PartComponents; }
    const TArray<TObjectPtr<UMaterialInstanceDynamic>>& GetMats() const { return Mats; }
    const TArray<TObjectPtr<UInstancedStaticMeshComponent>>& GetToolParts() const { return ToolParts; }

    // Voxel (x, y, z) of the body grid; x forward, y right, z up.
    int32 GetVoxelIndex(int32 X, int32 Y, int32 Z) const { return X + (Y + Z * DimY) * DimX; }
    FIntVector GetVoxelCoords(int32 Index) const
    {
        return FIntVector(Index % DimX, (Index / DimX) % DimY, Index / (DimX * DimY));
    }
    // Centre of a voxel relative to its part pivot.
    FVector VoxelLocalCenter(int32 Index) const;

    // The level room the enemy was spawned for.
    int32 RoomIndex = -1;
    // Never chases or attacks, only idles.
    bool bInert = false;

private:
    UPROPERTY(VisibleAnywhere)
    TObjectPtr<UCapsuleComponent> Capsule;

    // Lowered by HalfHeight so the body stands on the capsule's bottom.
    UPROPERTY(VisibleAnywhere)
    TObjectPtr<USceneComponent> BodyRoot;

    UPROPERTY(Instanced)
    TArray<TObjectPtr<USceneComponent>> Pivots;

    UPROPERTY(Instanced)
    TArray<TObjectPtr<UInstancedStaticMeshComponent>> PartComponents;

    UPROPERTY()
    TArray<TObjectPtr<UMaterialInstanceDynamic>> Mats;

public:
    TArray<FZDEnemyPart> Parts;
    int32 DimX = 0;
    int32 DimY = 0;
    int32 DimZ = 0;
    // Per body voxel: 1 while it exists, its body part 0..6 and its colour slot 0..3.
    TArray<uint8> Solid;
    TArray<uint8> VoxelPart;
    TArray<uint8> VoxelSlot;
    // Pivot point of each body part, in voxel units of the grid.
    FVector PivotOrigins[NumParts];
    FLinearColor BodyColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
    FLinearColor AccentColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
    EZDEnemyKind Kind = EZDEnemyKind::Grunt;
    // 0 assembling, 1 active, 2 dying.
    uint8 LifeState = 0;
    float VoxelSize = 9.0f;
    float HalfHeight = 90.0f;
    float Radius = 36.0f;
    float HoverHeight = 0.0f;
    float BoundRadius = 120.0f;
    float MaxHealth = 3.0f;
    float Health = 3.0f;
    float Speed = 300.0f;
    // 0 for the ranged kinds.
    float MeleeRange = 120.0f;
    float MeleeDamage = 12.0f;
    int32 Points = 100;
    // Seconds in the assembling or dying state.
    float StateTime = 0.0f;
    // Radians.
    float WalkPhase = 0.0f;
    float AttackTimer = 1.0f;
    // Seconds left of a running wind-up; negative when none.
    float WindUp = -1.0f;
    float VoiceCooldown = 0.0f;
    // Hit-flash strength 0..1.
    float Flash = 0.0f;
    // Positive squashes, negative stretches.
    float Squash = 0.0f;
    // Strafe side, +1 or -1.
    float Side = 1.0f;
    float SideTimer = 0.0f;
    float ChirpTimer = 0.0f;
    float StepTimer = 0.0f;
    bool bWindingUp = false;
    // The boss is furious; the fan boss has switched to reverse.
    bool bEnraged = false;
    int32 AttackMode = 0;
    float MinionTimer = 8.0f;
    // Degrees per second.
    float FanSpeed = 600.0f;
    float WindTime = 0.0f;
    float OverheatTime = 0.0f;
    int32 FanAttackCount = 0;
    // Solid look: instance colours were last written with a flash or overheat tint.
    bool bRecoloured = false;
    FString BarkText;
    float BarkAge = 99.0f;
    float BarkCooldown = 0.0f;
    float FearTime = 0.0f;
    float PanicTime = 0.0f;
    bool bSeenPlayer = false;
    // Unaware activity 0..6; 0 means not unaware.
    uint8 Activity = 0;
    TArray<FVector> PatrolPoints;
    int32 PatrolIndex = 0;
    int32 PatrolStep = 1;
    float WaitTimer = 0.0f;
    float ChatterTimer = 0.0f;
    // Point worked at, faced or investigated; zero means none.
    FVector FocusPoint = FVector::ZeroVector;
    bool bUnaware = false;
    bool bSuspicious = false;
    float Suspicion = 0.0f;
    float AlertMark = 0.0f;
    // Seconds until a delayed alert; negative when none.
    float PendingAlert = -1.0f;
    float PrevSwingPhase = 0.0f;
    FVector WalkVelocity = FVector::ZeroVector;

private:
    UPROPERTY(Instanced)
    TArray<TObjectPtr<UInstancedStaticMeshComponent>> ToolParts;

public:
    FVector KnockVelocity = FVector::ZeroVector;
    FVector DeathDir = FVector(1.0, 0.0, 0.0);
    // Per body voxel, the offset it flies in from.
    TArray<FVector> ScatterOffsets;

private:
    void AnimateKindMotion(float DeltaTime, float T, float Gait, float& BodyZ);
    void AnimateHumanoidArms(float Swing);
    void AnimateWorkPose(float T, float& BodyZ);
    void AnimateAlarm(float T, float& BodyZ);
    void SetPivotRotation(int32 Part, const FRotator& Rotation);
    // Solid look: the four custom floats of every instance of a group.
    void WriteSolidColors(const FZDEnemyPart& Group, bool bTinted);
};

// Draws x, y, z uniform in [-1, 1] until the squared length lies in [0.0001, 1], then normalises.
FVector RandomUnitVector();
// The world's game mode when it is the game's; null otherwise.
AZDGameMode* GetZDGameMode(const UWorld* World);
// Value moved toward Target by clamp(DeltaTime * Speed, 0, 1) of the gap; Target when Speed is
// not positive or the gap is negligible.
float InterpFloatTo(float Value, float Target, float DeltaTime, float Speed);

// The enemies' lines, filled before the game starts and never changed.
extern FZDBarkTable BarksRecognize;
extern FZDBarkTable BarksSmallHurt;
extern FZDBarkTable BarksBossHurt;
extern FZDBarkTable BarksBossTaunt;
extern FZDBarkTable BarksIdle;
extern FZDBarkTable BarksChonkHurt;
extern FZDBarkTable BarksFanBoy;
extern FZDBarkTable BarksPanic;
extern FZDBarkTable BarksHurt;
extern FZDBarkTable BarksSpot;
extern FZDBarkTable BarksSuspicious;
extern FZDBarkTable BarksZipperHurt;

// The burst word of a popping enemy, and the texts over a sleeper in turn.
inline constexpr int32 NumPopWords = 10;
inline constexpr int32 NumSleepZs = 3;
extern const TCHAR* const PopWords[NumPopWords];
extern const TCHAR* const SleepZs[NumSleepZs];

// The bosses.
// Launch velocity of a fan-boss rocket: the arc from Muzzle that reaches Target under the
// rockets' gravity after its horizontal run / 1100 seconds, clamped to 0.5..2.2.
FVector FanRocketVelocity(const FVector& Muzzle, const FVector& Target);
