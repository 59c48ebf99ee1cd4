/*
 * Simulates short-lived cubes on the CPU and draws them through one instanced mesh per colour.
 * Spawn only appends a record to its colour's group; the next Tick moves it and creates its
 * instance. Groups, GroupKeys and GroupPieces are parallel arrays sharing one group index, and
 * within a group a piece's index is also its instance index. Expired pieces therefore keep their
 * slot until the group is emptied or compacted.
 */
#include "ZDDebrisSystem.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Zandrel.h"

#include <cstdlib>

namespace
{
// Caps one simulation step. After a long frame the debris runs slow rather than leaping far in one
// move.
constexpr float MaxStep = 0.05f;
constexpr float Gravity = 980.0f;
constexpr float KillDepth = -3000.0f;
constexpr float GroupEdgeGlow = 8.0f;
// Past this many records a group drops its expired pieces instead of drawing them at scale 0.
constexpr int32 CompactThreshold = 3000;
// The last 0.6 s of a piece's life shrink it to nothing.
constexpr float ShrinkRate = 1.6666666f;


uint8 QuantiseChannel(float Value)
{
    // Adding 0.5 rounds to the nearest step: 0.5 gives 128. Clamping first keeps bright values in
    // range, so 1.0 and 3.0 both become 255.
    return uint8(FMath::Clamp(Value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}

AZDDebrisSystem::AZDDebrisSystem()
{
    PrimaryActorTick.bCanEverTick = true;
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
}

AZDDebrisSystem::~AZDDebrisSystem() = default;

AZDDebrisSystem* AZDDebrisSystem::Get(UWorld* World)
{
    if (!World)
    {
        return nullptr;
    }
    // The first one found is returned, so callers share its groups.
    for (TActorIterator<AZDDebrisSystem> It(World); It; ++It)
    {
        return *It;
    }
    return World->SpawnActor<AZDDebrisSystem>(FVector::ZeroVector, FRotator::ZeroRotator);
}

int32 AZDDebrisSystem::GetGroup(const FLinearColor& Color)
{
    const FColor Key(QuantiseChannel(Color.R), QuantiseChannel(Color.G), QuantiseChannel(Color.B),
                     QuantiseChannel(Color.A));
    // Colours that round to the same key share a group and are drawn with the material of
    // whichever colour created it.
    const int32 Existing = GroupKeys.Find(Key);
    if (Existing != INDEX_NONE)
    {
        return Existing;
    }

    UInstancedStaticMeshComponent* Mesh = NewObject<UInstancedStaticMeshComponent>(this);
    Mesh->SetStaticMesh(GetCubeMesh());
    Mesh->SetMaterial(0, MakeVoxelMaterial(this, Color, GroupEdgeGlow));
    Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Mesh->SetCastShadow(false);
    Mesh->SetupAttachment(RootComponent);
    Mesh->RegisterComponent();

    // These three additions belong together, or the group index would stop matching across the
    // arrays. Groups are never removed, so a returned index stays valid.
    Groups.Add(Mesh);
    GroupKeys.Add(Key);
    GroupPieces.AddDefaulted();
    return Groups.Num() - 1;
}

void AZDDebrisSystem::Spawn(const FVector& Position, const FVector& Velocity, float Size, const FLinearColor& Color)
{
    // A non-finite piece would poison its group's instance buffer for its whole life.
    if (Position.ContainsNaN() || Velocity.ContainsNaN())
    {
        return;
    }

    // GetGroup may grow GroupPieces and move its contents, so the reference is taken only after it
    // returns.
    TArray<FZDDebrisPiece>& Pieces = GroupPieces[GetGroup(Color)];
    FZDDebrisPiece& Piece = Pieces[Pieces.AddDefaulted()];
    Piece.Position = Position;
    Piece.Velocity = Velocity;
    Piece.Size = Size;
    Piece.Rotation = FQuat::Identity;
    Piece.Age = 0.0f;

    FVector Axis;
    for (;;)
    {
        const float X = 2.0f * ZDRandUnit() - 1.0f;
        const float Y = 2.0f * ZDRandUnit() - 1.0f;
        const float Z = 2.0f * ZDRandUnit() - 1.0f;
        Axis = FVector(X, Y, Z);
        const double LengthSquared = Axis.SizeSquared();
        // Points outside the unit ball are drawn again, since keeping them would favour axes
        // towards the cube's corners: (0.9, 0.9, 0) has squared length 1.62 and is rejected. The
        // lower bound avoids normalising a vector close to zero.
        if (LengthSquared <= 1.0 && LengthSquared >= 0.0001)
        {
            break;
        }
    }
    Piece.SpinAxis = Axis.GetSafeNormal();
    Piece.SpinSpeed = 4.0f + 10.0f * ZDRandUnit();
    Piece.Lifetime = 1.8f + 1.4f * ZDRandUnit();
}

void AZDDebrisSystem::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (Groups.Num() == 0)
    {
        return;
    }
    const float Dt = FMath::Min(DeltaSeconds, MaxStep);
    for (int32 GroupIndex = 0; GroupIndex < Groups.Num(); ++GroupIndex)
    {
        if (GroupPieces[GroupIndex].Num() > 0)
        {
            TickGroup(GroupIndex, Dt);
        }
    }
}

void AZDDebrisSystem::TickGroup(int32 GroupIndex, float Dt)
{
    TArray<FZDDebrisPiece>& Pieces = GroupPieces[GroupIndex];
    UInstancedStaticMeshComponent* Mesh = Groups[GroupIndex];
    const float Fall = Gravity * Dt;

    Transforms.Reset();
    Transforms.Reserve(Pieces.Num());
    int32 Alive = 0;
    for (FZDDebrisPiece& Piece : Pieces)
    {
        Piece.Age += Dt;
        if (Piece.Age >= Piece.Lifetime || Piece.Position.Z <= KillDepth)
        {
            // Zero scale hides the piece while holding its place, so later pieces keep their
            // instance indexes.
            Transforms.Emplace(Piece.Rotation, Piece.Position, FVector::ZeroVector);
            continue;
        }
        ++Alive;

        Piece.Velocity.Z -= Fall;
        Piece.Position += Piece.Velocity * Dt;

        const float HalfSize = Piece.Size * 0.5f;
        // Bounces off a floor at height 0, only while moving down. A cube of size 10 at Z 3
        // falling at 400 is lifted to 5 and rises at 180. One already deeper than its own size is
        // left to fall.
        if (Piece.Position.Z < HalfSize && Piece.Velocity.Z < 0.0 && Piece.Position.Z > -Piece.Size)
        {
            Piece.Position.Z = HalfSize;
            Piece.Velocity.X *= 0.7f;
            Piece.Velocity.Y *= 0.7f;
            Piece.Velocity.Z *= -0.45f;
            Piece.SpinSpeed *= 0.6f;
        }

        // A rotation quaternion takes the sine and cosine of half the angle. SpinAxis must have
        // unit length for the result to be a pure rotation.
        const float HalfTurn = Dt * Piece.SpinSpeed * 0.5f;
        const FVector Imaginary = Piece.SpinAxis * FMath::Sin(HalfTurn);
        Piece.Rotation = FQuat(Imaginary.X, Imaginary.Y, Imaginary.Z, FMath::Cos(HalfTurn)) * Piece.Rotation;

        // The factor 0.01 fits a cube mesh 100 units wide. Size 10 with 0.3 s left gives 0.1 * 0.5
        // = 0.05, drawn 5 units wide.
        const float Scale =
            Piece.Size * 0.01f * FMath::Clamp((Piece.Lifetime - Piece.Age) * ShrinkRate, 0.0f, 1.0f);
        Transforms.Emplace(Piece.Rotation, Piece.Position, FVector(Scale));
    }

    if (!Mesh)
    {
        return;
    }
    if (Alive == 0)
    {
        // Records and instances are dropped together so that their counts still agree when the
        // group is used again.
        Pieces.Reset();
        Mesh->ClearInstances();
        return;
    }
    if (Pieces.Num() > CompactThreshold)
    {
        int32 Kept = 0;
        for (int32 Index = 0; Index < Pieces.Num(); ++Index)
        {
            if (Pieces[Index].Lifetime > Pieces[Index].Age)
            {
                // Kept never passes Index, so copying forward in place overwrites no unread entry
                // and preserves the order.
                Pieces[Kept] = Pieces[Index];
                Transforms[Kept] = Transforms[Index];
                ++Kept;
            }
        }
        Pieces.SetNum(Kept);
        Transforms.SetNum(Kept);
        // Compaction shifts the indexes, so the instances are rebuilt from the shortened list.
        Mesh->ClearInstances();
        Mesh->AddInstances(Transforms, false, false);
        return;
    }
    const int32 Existing = Mesh->GetInstanceCount();
    // Pieces spawned since the last tick have no instance yet. With 50 instances and 58
    // transforms, only the last 8 are added.
    if (Existing < Transforms.Num())
    {
        TArray<FTransform> Missing;
        Missing.Reserve(Transforms.Num() - Existing);
        for (int32 Index = Existing; Index < Transforms.Num(); ++Index)
        {
            Missing.Add(Transforms[Index]);
        }
        Mesh->AddInstances(Missing, false, false);
    }
    // The transforms count as component space, which equals world space here because Get spawns
    // the actor unrotated at the origin.
    Mesh->BatchUpdateInstancesTransforms(0, Transforms, false, true, true);
}
