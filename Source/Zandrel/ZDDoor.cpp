/*
 * Builds and animates a sliding door. Setup has to run first: it spawns the panel and frame as
 * separate actors and attaches a padlock to the door itself. SetLocked switches the look and plays
 * the unlocking burst, while Tick decides from the lock and the player's distance whether to open,
 * then moves the panel. The panel's position is derived from OpenAlpha, which runs from 0 for shut
 * to 1 for open. Destroyed removes the spawned actors.
 */
#include "ZDDoor.h"

#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDDebrisSystem.h"
#include "ZDEnemy.h"
#include "ZDFlash.h"
#include "ZDVoxelVolume.h"
#include "Zandrel.h"

namespace
{
constexpr float PanelGlow = 8.0f;
constexpr float LockedGlow = 12.0f;
constexpr float FrameGlow = 10.0f;
constexpr float PadlockEdgeGlow = 9.0f;
// Setup also has this size written into its numbers, as 10.0 per voxel and 5.0 per half voxel, so
// they must change together.
constexpr float VoxelSize = 10.0f;
// The engine cube is 100 units on a side.
constexpr float CubeScale = 0.01f;
constexpr int32 BurstPieces = 40;

const FColor HazardYellow(240, 190, 30, 255);
const FColor HazardBlack(30, 30, 34, 255);
const FColor PanelSeam(70, 76, 88, 255);
const FColor PanelPlate(120, 128, 140, 255);
const FLinearColor KeyholeColor(0.02f, 0.02f, 0.03f, 1.0f);

FZDVoxelSample Solid(const FColor& Color, float Value)
{
    FZDVoxelSample Sample;
    Sample.bSolid = true;
    Sample.Color = Color;
    Sample.Value = Value;
    return Sample;
}

float SmoothStep(float A)
{
    // Eases a value from 0 to 1 with no speed at either end: 0.25 gives about 0.16, 0.5 gives 0.5
    // and 1 gives 1.
    return (3.0f - 2.0f * A) * A * A;
}
}

FZDVoxelSample DoorPanelSample(int32 X, int32 Y, int32 Z, bool bAlongX, const FColor& DoorColor)
{
    // U runs along the door's width. The thickness axis is ignored, so both faces carry the same
    // pattern.
    const int32 U = bAlongX ? X : Y;
    if (Z >= 4 && Z <= 7)
    {
        // Stripes are three voxels wide and shift by one voxel per row, which makes them diagonal.
        // At Z 4, U 2 gives 6 / 3 = 2, even and black; U 5 gives 9 / 3 = 3, odd and yellow.
        return Solid(((U + Z) / 3) % 2 == 1 ? HazardYellow : HazardBlack, 0.0f);
    }
    if (Z >= 16 && Z <= 17)
    {
        return Solid(DoorColor, 3.0f);
    }
    return Solid(U % 10 == 0 ? PanelSeam : PanelPlate, 0.0f);
}

FZDVoxelSample DoorFrameSample(int32 X, int32 Y, int32 Z)
{
    // Using all three coordinates lets the stripes carry on around the edges of a piece.
    return Solid(((X + Y + Z) / 3) % 2 == 1 ? HazardYellow : HazardBlack, 0.0f);
}

AZDDoor::AZDDoor()
{
    PrimaryActorTick.bCanEverTick = true;
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
}

AZDDoor::~AZDDoor() = default;

void AZDDoor::Setup(const FVector& Location, const FIntVector& PanelSize, const FLinearColor& InColor,
                    int32 InRoomIndex)
{
    Color = InColor;
    RoomIndex = InRoomIndex;
    BaseLocation = Location;
    // PanelSize counts voxels. A panel of 30 by 3 by 30 is 300 units high, and its centre lies
    // (150, 15, 150) from the minimum corner.
    Height = float(PanelSize.Z) * 10.0f;
    Center = Location + FVector(PanelSize.X, PanelSize.Y, PanelSize.Z) * 5.0;
    // The actor sits at the centre because the padlock hangs from its root. The panel is a
    // separate actor placed by its corner, so this does not move it.
    SetActorLocation(Center);

    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    // The wider horizontal axis is the door's width; equal sizes count as running along y.
    const bool bAlongX = PanelSize.X > PanelSize.Y;
    Panel = World->SpawnActor<AZDVoxelVolume>(Location, FRotator::ZeroRotator);
    if (Panel)
    {
        if (GSolidVoxelLook)
        {
            const FColor DoorColor = Color.ToFColorSRGB();
            Panel->BuildShaped(
                PanelSize, [bAlongX, DoorColor](int32 X, int32 Y, int32 Z)
                { return DoorPanelSample(X, Y, Z, bAlongX, DoorColor); },
                true, VoxelSize);
        }
        else
        {
            Panel->BuildSolid(PanelSize, Color, PanelGlow);
        }
    }

    const int32 Sx = PanelSize.X;
    const int32 Sy = PanelSize.Y;
    const int32 Sz = PanelSize.Z;
    if (bAlongX)
    {
        // Two posts flank the panel and a beam lies across the top. The posts are three voxels
        // taller than the panel so that they end level with the beam's upper side.
        AddFramePiece(FVector(Location.X - 30.0, Location.Y - 20.0, Location.Z), FIntVector(3, 6, Sz + 3));
        AddFramePiece(FVector(Location.X + Sx * 10.0, Location.Y - 20.0, Location.Z), FIntVector(3, 6, Sz + 3));
        AddFramePiece(FVector(Location.X, Location.Y - 20.0, Location.Z + Sz * 10.0), FIntVector(Sx, 6, 3));
    }
    else
    {
        AddFramePiece(FVector(Location.X - 20.0, Location.Y - 30.0, Location.Z), FIntVector(6, 3, Sz + 3));
        AddFramePiece(FVector(Location.X - 20.0, Location.Y + Sy * 10.0, Location.Z), FIntVector(6, 3, Sz + 3));
        AddFramePiece(FVector(Location.X - 20.0, Location.Y, Location.Z + Sz * 10.0), FIntVector(6, Sy, 3));
    }

    Padlock = NewObject<USceneComponent>(this);
    Padlock->SetupAttachment(RootComponent);
    Padlock->RegisterComponent();
    // The root stands at the centre, so this is the world point Center + (0, 0, 10).
    Padlock->SetRelativeLocation(FVector(0.0, 0.0, 10.0));

    // Offsets and sizes of a door along y; a door along x swaps x and y.
    auto Turn = [bAlongX](double X, double Y, double Z) { return bAlongX ? FVector(Y, X, Z) : FVector(X, Y, Z); };
    AddPadlockCube(Turn(0, 0, 0), Turn(40, 70, 60), ZDColors::Red, 0.6f);
    AddPadlockCube(Turn(0, 0, 45), Turn(14, 50, 14), ZDColors::Ice, 0.5f);
    // The legs span heights 8 to 42, reaching into the body, which ends at 30, and the bar, which
    // starts at 38, so no gap shows.
    AddPadlockCube(Turn(0, -20, 25), Turn(14, 14, 34), ZDColors::Ice, 0.5f);
    AddPadlockCube(Turn(0, 20, 25), Turn(14, 14, 34), ZDColors::Ice, 0.5f);
    // Four units deeper than the body, so the keyhole stands out by 2 on each face instead of
    // being buried inside.
    AddPadlockCube(Turn(0, 0, -5), Turn(44, 12, 22), KeyholeColor, 0.0f);
    // Hiding reaches only children already attached, so it comes after the last cube. The padlock
    // stays hidden until SetLocked(true).
    Padlock->SetHiddenInGame(true, true);
}

void AZDDoor::AddFramePiece(const FVector& Location, const FIntVector& Size)
{
    UWorld* World = GetWorld();
    AZDVoxelVolume* Piece = World ? World->SpawnActor<AZDVoxelVolume>(Location, FRotator::ZeroRotator) : nullptr;
    if (!Piece)
    {
        return;
    }
    if (GSolidVoxelLook)
    {
        Piece->BuildShaped(Size, [](int32 X, int32 Y, int32 Z) { return DoorFrameSample(X, Y, Z); }, true, VoxelSize);
    }
    else
    {
        Piece->BuildSolid(Size, ZDColors::Gold, FrameGlow);
    }
    // Remembered so that Destroyed can remove it; a failed spawn is never listed.
    Frame.Add(Piece);
}

void AZDDoor::AddPadlockCube(const FVector& RelativeLocation, const FVector& Size, const FLinearColor& CubeColor,
                             float FillGlow)
{
    UStaticMeshComponent* Cube = NewObject<UStaticMeshComponent>(this);
    Cube->SetStaticMesh(GetCubeMesh());
    Cube->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Cube->SetCastShadow(false);
    // Padlock must exist by now. Hanging the cubes from it makes them rock, pulse and hide as one.
    Cube->SetupAttachment(Padlock);
    Cube->SetRelativeLocation(RelativeLocation);
    // Size is in world units: 40 becomes a scale of 0.4 on the 100-unit cube.
    Cube->SetRelativeScale3D(Size * CubeScale);
    UMaterialInstanceDynamic* Material = MakeVoxelMaterial(Cube, CubeColor, PadlockEdgeGlow);
    if (Material)
    {
        Material->SetScalarParameterValue(FName(TEXT("FillGlow")), FillGlow);
    }
    Cube->SetMaterial(0, Material);
    Cube->RegisterComponent();
}

void AZDDoor::SetLocked(bool bInLocked)
{
    // The old state is saved before it is overwritten, since the burst below belongs only to the
    // change from locked to unlocked. Unlocking an unlocked door stays silent.
    const bool bWasLocked = bLocked;
    bLocked = bInLocked;
    if (Padlock)
    {
        Padlock->SetHiddenInGame(!bLocked, true);
    }
    // Restarts the rocking from its rest pose, where both sines are 0.
    PadlockTime = 0.0f;

    if (bWasLocked && !bLocked)
    {
        UWorld* World = GetWorld();
        if (AZDDebrisSystem* Debris = AZDDebrisSystem::Get(World))
        {
            for (int32 I = 0; I < BurstPieces; ++I)
            {
                const FVector Velocity = RandomUnitVector() * 400.0 + FVector(0.0, 0.0, 300.0);
                const FVector Position = Center + RandomUnitVector() * 30.0;
                // Every third piece is Ice, giving 14 of the 40, and the rest are Red, matching
                // the padlock's main colours.
                Debris->Spawn(Position, Velocity, 10.0f, I % 3 == 0 ? ZDColors::Ice : ZDColors::Red);
            }
        }
        AZDFlash::Spawn(World, Center, ZDColors::Lime, 40.0f, 260.0f, 0.3f, true);
        PlaySfxAt(this, TEXT("SFX_Pickup"), Center, 1.0f, 0.0f, 0.75f);
    }

    if (Panel)
    {
        if (bLocked)
        {
            Panel->SetColor(ZDColors::Red, LockedGlow);
        }
        else
        {
            Panel->SetColor(Color, PanelGlow);
        }
    }
}

void AZDDoor::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // The panel is missing until Setup has run, or if its spawn failed.
    if (!Panel)
    {
        return;
    }
    bool bWantOpen = false;
    // A locked door never wants to be open, so locking one that stands open makes it slide shut.
    // The same happens when there is no player pawn.
    if (!bLocked)
    {
        if (const APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0))
        {
            const FVector Offset = Pawn->GetActorLocation() - Center;
            // Only horizontal distance counts, measured from the fixed centre, so neither the
            // player's height nor the sinking panel affects it.
            bWantOpen = FMath::Sqrt(Offset.X * Offset.X + Offset.Y * Offset.Y) < OpenRange;
        }
    }
    // Acts only on a change of mind, or the sound would start again every frame.
    if (bWantOpen != bOpen)
    {
        bOpen = bWantOpen;
        PlaySfxAt(this, TEXT("SFX_Door"), Center, 0.6f, 0.1f, bOpen ? 1.1f : 0.9f);
    }

    const float Target = bOpen ? 1.0f : 0.0f;
    const float Gap = Target - OpenAlpha;
    const float MaxStep = OpenSpeed * DeltaSeconds;
    if (FMath::Abs(Gap) < 1e-4f)
    {
        OpenAlpha = Target;
    }
    else
    {
        // Moves at a steady rate, taking 1 / 3.5, about 0.29 s, for the full travel. Clamping the
        // gap itself means the last step lands on the target without overshooting, and a reversal
        // continues from the current position.
        OpenAlpha += FMath::Clamp(Gap, -MaxStep, MaxStep);
    }

    if (bLocked && Padlock)
    {
        PadlockTime += DeltaSeconds;
        Padlock->SetRelativeRotation(FRotator(0.0f, 0.0f, 8.0f * FMath::Sin(6.0f * PadlockTime)));
        Padlock->SetRelativeScale3D(FVector(1.0f + 0.06f * FMath::Sin(9.0f * PadlockTime)));
    }

    // The extra 20 units take the panel's top below its starting base. With Height 300, half open
    // sinks it 160 and fully open 320.
    const float Sink = SmoothStep(OpenAlpha) * (Height + 20.0f);
    // Computed from BaseLocation rather than the current position, so rounding errors cannot build
    // up over many openings.
    Panel->SetActorLocation(FVector(BaseLocation.X, BaseLocation.Y, BaseLocation.Z - Sink));
}

void AZDDoor::Destroyed()
{
    // Panel and frame are independent actors and would stay in the world after the door. The
    // padlock's parts are the door's own components and go with it.
    if (Panel)
    {
        Panel->Destroy();
    }
    for (AActor* Piece : Frame)
    {
        if (Piece)
        {
            Piece->Destroy();
        }
    }
    Super::Destroyed();
}
