/*
 * Static helpers that let game code reach the world, its players, time, pause state and save games
 * from any context object. World queries go through WorldOf and fall back to a neutral value when
 * there is no world. Save games pass through a byte array: saving serialises to memory and then
 * writes the file, loading reads the file and then rebuilds the object. Failures are reported as
 * null, false or an empty string.
 */
#include "Kismet/GameplayStatics.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/SaveGame.h"
#include "Misc/EngineLoop.h"
#include "Misc/Paths.h"
#include "SaveGame/SaveGameArchive.h"
#include "UObject/Package.h"

#include <cstdio>

namespace
{
// Accepts a null context, which is why the callers test only the resulting world.
UWorld* WorldOf(const UObject* WorldContextObject)
{
    return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
}

// A value of the context's world, or Default without one.
template <typename T>
T ReadWorld(const UObject* WorldContextObject, T (UWorld::*Getter)() const, T Default)
{
    UWorld* World = WorldOf(WorldContextObject);
    // Calls the getter through a member pointer, so one null check serves each simple query below.
    return World ? (World->*Getter)() : Default;
}
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
    return ReadWorld<UGameInstance*>(WorldContextObject, &UWorld::GetGameInstance, nullptr);
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
    UWorld* World = WorldOf(WorldContextObject);
    if (!World || PlayerIndex < 0)
    {
        return nullptr;
    }
    int32 Index = 0;
    for (APlayerController* Controller : World->GetPlayerControllers())
    {
        // The index counts valid controllers only, because the increment is skipped when IsValid
        // fails. With an invalid entry followed by A and B, index 0 gives A and index 1 gives B.
        if (IsValid(Controller) && Index++ == PlayerIndex)
        {
            return Controller;
        }
    }
    return nullptr;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
    APlayerController* Controller = GetPlayerController(WorldContextObject, PlayerIndex);
    APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
    // A pawn already marked for destruction is reported as null, even if the controller still
    // points at it.
    return IsValid(Pawn) ? Pawn : nullptr;
}

ACharacter* UGameplayStatics::GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex)
{
    APawn* Pawn = GetPlayerPawn(WorldContextObject, PlayerIndex);
    // ACharacter derives from APawn alone, so the pointer is the same object; its cast flag
    // says whether it is one without this file needing the character's header.
    if (Pawn && Pawn->GetClass()->HasAnyCastFlag(CASTCLASS_ACharacter))
    {
        return reinterpret_cast<ACharacter*>(Pawn);
    }
    return nullptr;
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
    return ReadWorld<AGameModeBase*>(WorldContextObject, &UWorld::GetAuthGameMode, nullptr);
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
    if (!GEngine || LevelName.IsNone())
    {
        return;
    }
    // During a frame this only records the request, and the current world lives on until the frame
    // ends. Outside a frame the old world is gone when this returns, possibly along with the
    // caller's context object.
    GEngine->RequestLoadMap(FEngineLoop::ResolveMapPath(LevelName.ToString()));
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString)
{
    UWorld* World = WorldOf(WorldContextObject);
    return World ? FEngineLoop::GetMapShortName(World->GetMapName()) : FString();
}

bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
    UWorld* World = WorldOf(WorldContextObject);
    if (!World)
    {
        return false;
    }
    World->SetPaused(bPaused);
    // True means a world was found, not that the pause state changed.
    return true;
}

bool UGameplayStatics::IsGamePaused(const UObject* WorldContextObject)
{
    return ReadWorld(WorldContextObject, &UWorld::IsPaused, false);
}

void UGameplayStatics::SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation)
{
    if (UWorld* World = WorldOf(WorldContextObject))
    {
        World->SetGlobalTimeDilation(TimeDilation);
    }
}

float UGameplayStatics::GetGlobalTimeDilation(const UObject* WorldContextObject)
{
    // The fallback is 1, normal speed, so that scaling by the result changes nothing; the time
    // queries fall back to 0.
    return ReadWorld(WorldContextObject, &UWorld::GetGlobalTimeDilation, 1.0f);
}

float UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
    return ReadWorld(WorldContextObject, &UWorld::GetDeltaSeconds, 0.0f);
}

float UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
    return ReadWorld(WorldContextObject, &UWorld::GetTimeSeconds, 0.0f);
}

float UGameplayStatics::GetUnpausedTimeSeconds(const UObject* WorldContextObject)
{
    return ReadWorld(WorldContextObject, &UWorld::GetUnpausedTimeSeconds, 0.0f);
}

float UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
    return ReadWorld(WorldContextObject, &UWorld::GetRealTimeSeconds, 0.0f);
}

float UGameplayStatics::GetAudioTimeSeconds(const UObject* WorldContextObject)
{
    return ReadWorld(WorldContextObject, &UWorld::GetAudioTimeSeconds, 0.0f);
}

AActor* UGameplayStatics::FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform)
{
    if (Actor)
    {
        // Completes a spawn that was deferred. The same actor is returned, so the call can be
        // chained, and null passes straight through.
        Actor->FinishSpawning(SpawnTransform);
    }
    return Actor;
}

USaveGame* UGameplayStatics::CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass)
{
    UClass* Class = SaveGameClass.Get();
    // Checked up front because an abstract class, or one without a constructor, cannot be
    // instantiated.
    if (!Class || Class->HasAnyClassFlags(CLASS_Abstract) || !Class->GetConstructor())
    {
        return nullptr;
    }
    // The transient package is the outer, so the object belongs to no level. Nothing here roots
    // it: the caller must hold a reference that the garbage collector can see.
    return NewObject<USaveGame>(GetTransientPackage(), Class);
}

bool UGameplayStatics::SaveGameToMemory(USaveGame* SaveGameObject, TArray<uint8>& OutSaveData)
{
    // Emptied before the validity check, so a failed save leaves no old bytes in the caller's
    // array.
    OutSaveData.Reset();
    if (!IsValid(SaveGameObject))
    {
        return false;
    }
    ZD::SaveGame::Write(*SaveGameObject, OutSaveData);
    return true;
}

USaveGame* UGameplayStatics::LoadGameFromMemory(const TArray<uint8>& InSaveData)
{
    return ZD::SaveGame::Read(InSaveData.GetData(), InSaveData.Num());
}

bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex)
{
    const FString Path = ZD::SaveGame::GetSlotFilePath(SlotName);
    TArray<uint8> Bytes;
    // Serialisation finishes in memory before any file is touched, so an invalid object cannot
    // damage an existing save. An empty path means that the slot name gave no usable file.
    if (Path.IsEmpty() || !SaveGameToMemory(SaveGameObject, Bytes))
    {
        return false;
    }
    return ZD::SaveGame::WriteFileAtomically(Path, Bytes);
}

USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, const int32 UserIndex)
{
    const FString Path = ZD::SaveGame::GetSlotFilePath(SlotName);
    TArray<uint8> Bytes;
    // A missing slot and an unreadable file both end in null, so callers cannot tell them apart
    // here; DoesSaveGameExist can answer the first case.
    if (Path.IsEmpty() || !ZD::SaveGame::ReadFile(Path, Bytes))
    {
        return nullptr;
    }
    return LoadGameFromMemory(Bytes);
}

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, const int32 UserIndex)
{
    const FString Path = ZD::SaveGame::GetSlotFilePath(SlotName);
    // Checks only that the file is there, not that its contents can be loaded.
    return !Path.IsEmpty() && FPaths::FileExists(Path);
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, const int32 UserIndex)
{
    const FString Path = ZD::SaveGame::GetSlotFilePath(SlotName);
    // The checks run left to right, so remove is reached only for an existing file. It returns 0
    // on success, and deleting a slot that does not exist gives false.
    return !Path.IsEmpty() && FPaths::FileExists(Path) && std::remove(Path.ToUtf8().c_str()) == 0;
}
