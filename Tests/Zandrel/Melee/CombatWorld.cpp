/*
 * Sets up a small world for each combat test, then places the things the test fights with and
 * counts the flashes, sounds and debris that result. SetUp comes first, since it fills the Audio
 * and Geometry pointers the other methods use. SpawnPlayer must come before Eye, which reads
 * Player without a check. Enemies and voxel blocks are actors a test can destroy, while walls are
 * components on the shared Geometry actor and stay until the world goes.
 */
#include "CombatWorld.h"

#include "Audio/EngineAudio.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "Camera/CameraComponent.h"
#include "Components/BoxComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Input/InputEventQueue.h"
#include "ZDCharacter.h"
#include "ZDDebrisSystem.h"
#include "ZDFlash.h"
#include "ZDGameInstance.h"
#include "ZDVoxelVolume.h"
#include "Zandrel.h"

void CombatWorld::SetUp()
{
    Audio = FEngineAudio::InstallRecordingDevice();
    ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
    ASSERT_TRUE(Harness.StartMap(TEXT("Main"), nullptr, UZDGameInstance::StaticClass()));
    ASSERT_NE(World(), nullptr);
    ZDSeedRand(1);

    Geometry = World()->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
    // The root has to be in place before the first AddWall, which attaches its box to it.
    USceneComponent* Root = NewObject<USceneComponent>(Geometry, FName(TEXT("Root")));
    Geometry->SetRootComponent(Root);
    Root->RegisterComponent();
    // The slab's top face lies at Z 0, the floor height the placements count from.
    AddWall(FVector(-3000.0, -3000.0, -20.0), FVector(3000.0, 3000.0, 0.0));
}

void CombatWorld::TearDown()
{
    // Both are global state that would outlive this fixture and leak into the next test.
    FInputEventQueue::Get().Reset();
    GSolidVoxelLook = false;
}

UWorld* CombatWorld::World() const
{
    return Harness.GetWorld();
}

AZDCharacter* CombatWorld::SpawnPlayer(double X, double Y)
{
    APlayerController* Controller = Harness.GetPlayerController();
    Player = World()->SpawnActor<AZDCharacter>(FVector(X, Y, 92.0), FRotator::ZeroRotator);
    if (!Player || !Controller)
    {
        ADD_FAILURE() << "no player";
        return nullptr;
    }
    Controller->Possess(Player);
    Controller->SetControlRotation(FRotator::ZeroRotator);
    Player->PawnClientRestart();
    // The values are cleared after the frames, so nothing those frames leave in them reaches the
    // test.
    Harness.StepFrames(10);
    Player->Shake = 0.0f;
    Player->HitMarker = 0.0f;
    Player->MeleeCooldown = 0.0f;
    Player->SwingAlpha = 0.0f;
    return Player;
}

FVector CombatWorld::Eye() const
{
    return Player->GetCamera()->GetComponentLocation();
}

AZDEnemy* CombatWorld::PlaceEnemy(EZDEnemyKind Kind, const FVector& Location, const FVector& Facing)
{
    // Spawned at floor height first; the move below sets the exact location and facing.
    AZDEnemy* Enemy = AZDEnemy::SpawnEnemy(World(), Kind, FVector(Location.X, Location.Y, 0.0), 0.0f);
    if (!Enemy)
    {
        ADD_FAILURE() << "no enemy of kind " << int32(Kind);
        return nullptr;
    }
    Enemy->WakeEnemy();
    Enemy->SetActorLocationAndRotation(Location, Facing.Rotation());
    // Written after the wake, so these values hold whatever the wake itself set.
    Enemy->bUnaware = false;
    Enemy->Activity = 0;
    Enemy->MaxHealth = 1000.0f;
    Enemy->Health = 1000.0f;
    return Enemy;
}

void CombatWorld::AddWall(const FVector& Min, const FVector& Max)
{
    UBoxComponent* Box = NewObject<UBoxComponent>(Geometry);
    Box->SetCollisionProfileName(FName(TEXT("BlockAll")));
    Box->SetHiddenInGame(true, true);
    Box->AttachToComponent(Geometry->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
    Box->RegisterComponent();
    // Midpoint and half size: the floor slab gets centre (0, 0, -10) and extent (3000, 3000, 10).
    Box->SetRelativeLocation((Min + Max) * 0.5);
    Box->SetBoxExtent((Max - Min) * 0.5, true);
}

AZDVoxelVolume* CombatWorld::AddVoxelBlock(const FVector& Corner, const FIntVector& Size)
{
    AZDVoxelVolume* Volume = World()->SpawnActor<AZDVoxelVolume>(Corner, FRotator::ZeroRotator);
    if (Volume)
    {
        Volume->BuildSolid(Size, FLinearColor(0.2f, 0.6f, 1.0f, 1.0f), 2.0f);
    }
    return Volume;
}

int32 CombatWorld::CountPlaysOf(const TCHAR* SoundName) const
{
    return int32(Audio->GetPlaysOf(SoundName).size());
}

TArray<AZDFlash*> CombatWorld::Flashes() const
{
    TArray<AZDFlash*> Found;
    for (TActorIterator<AZDFlash> It(World()); It; ++It)
    {
        // A flash destroyed by an earlier case must not be found by the next.
        if (!It->IsActorBeingDestroyed())
        {
            Found.Add(*It);
        }
    }
    return Found;
}

AZDFlash* CombatWorld::FlashEndingAt(float EndSize) const
{
    AZDFlash* Found = nullptr;
    for (AZDFlash* Flash : Flashes())
    {
        // There is no break, so a later match replaces an earlier one.
        if (FMath::Abs(Flash->EndSize - EndSize) < 1e-3f)
        {
            Found = Flash;
        }
    }
    return Found;
}

int32 CombatWorld::CountDebrisPieces() const
{
    int32 Count = 0;
    for (TActorIterator<AZDDebrisSystem> It(World()); It; ++It)
    {
        for (const TArray<FZDDebrisPiece>& Pieces : It->GetGroupPieces())
        {
            Count += Pieces.Num();
        }
    }
    return Count;
}
