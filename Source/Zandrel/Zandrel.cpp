/*
 * Supplies the game's shared helpers for random numbers, materials, the cube mesh and sound.
 * Assets are looked up by path; a material that fails to load is replaced by an engine one, while
 * a sound that fails to load is skipped. Located effects and voice lines go through PlaySfxAt, and
 * voice lines first pass a limit and a choice of take. The voice bookkeeping and the attenuation
 * are static and so outlast a level change. Random choices draw from the C runtime's single rand()
 * sequence, so an added or removed draw shifts all later results for a given seed.
 */
#include "Zandrel.h"

#include "Engine/StaticMesh.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Modules/ModuleManager.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundBase.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "ZDGameInstance.h"

#include <cstdlib>

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, Zandrel, "Zandrel");

bool GSolidVoxelLook = false;

float ZDRandUnit()
{
    return float(rand()) / 32767.0f;
}

float ZDRandRange(float A, float B)
{
    return A + float(rand()) * (B - A) / 32767.0f;
}

namespace
{
const TCHAR* const CubePath = TEXT("/Engine/BasicShapes/Cube.Cube");
const TCHAR* const FallbackMaterialPath = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");
const TCHAR* const VoxelMaterialPath = TEXT("/Game/Materials/M_Zandrel.M_Zandrel");
const TCHAR* const GridMaterialPath = TEXT("/Game/Materials/M_ZandGrid.M_ZandGrid");
const TCHAR* const SolidMaterialPath = TEXT("/Game/Materials/M_VoxelSolid.M_VoxelSolid");

constexpr int32 MaxVoiceLines = 3;

// Product of two settings, so either at 0 mutes effects; 0.5 and 0.8 give 0.4. Without a game
// instance or settings, sounds play at the volume the caller asked for.
float EffectsVolume(const UObject* WorldContext)
{
    const UZDGameInstance* GameInstance = GetZDGameInstance(WorldContext);
    if (!GameInstance || !GameInstance->Settings)
    {
        return 1.0f;
    }
    return GameInstance->Settings->SfxVolume * GameInstance->Settings->MasterVolume;
}

// Uniform in Pitch x [1 - Jitter, 1 + Jitter]; one rand() call.
float RandomPitch(float Pitch, float Jitter)
{
    const int32 R = rand();
    // With Pitch 1 and Jitter 0.12, a draw of 0 gives 0.88 and a draw of 32767 gives 1.12. A
    // Jitter of 0 returns Pitch unchanged but still uses up a draw.
    return Pitch * (1.0f - Jitter + float(R) * 2.0f * Jitter / 32767.0f);
}

// One attenuation for every located sound, rooted so it outlives every level.
USoundAttenuation* GetSharedAttenuation()
{
    static USoundAttenuation* Shared = []
    {
        USoundAttenuation* Attenuation = NewObject<USoundAttenuation>(GetTransientPackage());
        // The garbage collector does not see a static local pointer, so without the root reference
        // the object could be collected and Shared would dangle.
        Attenuation->AddToRoot();
        Attenuation->Attenuation.bAttenuate = true;
        Attenuation->Attenuation.bSpatialize = true;
        Attenuation->Attenuation.AttenuationShape = EAttenuationShape::Sphere;
        // A sphere takes its radius from X alone. Full volume holds out to 600 units and then
        // falls over a further 4500, reaching its end at 5100.
        Attenuation->Attenuation.AttenuationShapeExtents = FVector(600.0, 0.0, 0.0);
        Attenuation->Attenuation.FalloffDistance = 4500.0f;
        return Attenuation;
    }();
    return Shared;
}

// Platform-clock end times of the voice lines that may still be sounding.
TArray<double>& VoiceEndTimes()
{
    static TArray<double> EndTimes;
    return EndTimes;
}

// Per base name (case-insensitive) the take played last; a new name starts at -1.
TMap<FString, int32>& LastVoiceVariant()
{
    static TMap<FString, int32> Last;
    return Last;
}

// Every call makes a fresh instance, so setting a parameter on one never recolours another object.
// The caller has to keep a reference to it, as the Outer does not hold its inner objects alive.
UMaterialInstanceDynamic* MakeColoredInstance(const TCHAR* Path, UObject* Outer, const FLinearColor& Color)
{
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(LoadMaterialOrDefault(Path), Outer);
    if (Instance)
    {
        Instance->SetVectorParameterValue(TEXT("Color"), Color);
    }
    return Instance;
}
}

UStaticMesh* GetCubeMesh()
{
    static TWeakObjectPtr<UStaticMesh> CubeMeshCache;
    // The weak pointer does not keep the mesh loaded. Once it has been collected, or if the last
    // load failed, the next call loads it again; callers must handle null.
    if (!CubeMeshCache.IsValid())
    {
        CubeMeshCache = Cast<UStaticMesh>(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, CubePath));
    }
    return CubeMeshCache.Get();
}

UMaterialInterface* LoadMaterialOrDefault(const TCHAR* ObjectPath)
{
    // A missing asset is expected here, hence no warning. The second load does warn, because
    // without the engine material the result is null.
    UMaterialInterface* Material =
        Cast<UMaterialInterface>(StaticLoadObject(UMaterialInterface::StaticClass(), nullptr, ObjectPath, nullptr, LOAD_NoWarn));
    if (!Material)
    {
        Material = Cast<UMaterialInterface>(
            StaticLoadObject(UMaterialInterface::StaticClass(), nullptr, FallbackMaterialPath));
    }
    return Material;
}

UMaterialInstanceDynamic* MakeGridMaterial(UObject* Outer, const FLinearColor& Color)
{
    return MakeColoredInstance(GridMaterialPath, Outer, Color);
}

UMaterialInstanceDynamic* MakeVoxelMaterial(UObject* Outer, const FLinearColor& Color, float EdgeGlow)
{
    UMaterialInstanceDynamic* Instance = MakeColoredInstance(VoxelMaterialPath, Outer, Color);
    if (Instance)
    {
        Instance->SetScalarParameterValue(TEXT("EdgeGlow"), EdgeGlow);
    }
    return Instance;
}

UMaterialInterface* GetSolidVoxelMaterial()
{
    return LoadMaterialOrDefault(SolidMaterialPath);
}

USoundBase* LoadSound(const FString& Name)
{
    // An asset's object path is package, dot, object name, and both names are equal here, so Name
    // appears twice.
    const FString Path = FString::Printf(TEXT("/Game/Audio/%s.%s"), *Name, *Name);
    return Cast<USoundBase>(StaticLoadObject(USoundBase::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn | LOAD_Quiet));
}

void PlaySfx(const UObject* WorldContext, const FString& Name, float Volume, float PitchJitter, float Pitch)
{
    USoundBase* Sound = LoadSound(Name);
    // Leaves before RandomPitch, so a missing sound uses no random draw.
    if (!Sound)
    {
        return;
    }
    const float PlayPitch = RandomPitch(Pitch, PitchJitter);
    // The final true marks a UI sound, which keeps playing while the game is paused.
    UGameplayStatics::PlaySound2D(WorldContext, Sound, Volume * EffectsVolume(WorldContext), PlayPitch, 0.0f, nullptr,
                                  nullptr, true);
}

void PlaySfxAt(const UObject* WorldContext, const FString& Name, const FVector& Location, float Volume,
               float PitchJitter, float Pitch)
{
    USoundBase* Sound = LoadSound(Name);
    if (!Sound)
    {
        return;
    }
    USoundAttenuation* Attenuation = GetSharedAttenuation();
    const float PlayPitch = RandomPitch(Pitch, PitchJitter);
    UGameplayStatics::PlaySoundAtLocation(WorldContext, Sound, Location, FRotator::ZeroRotator,
                                          Volume * EffectsVolume(WorldContext), PlayPitch, 0.0f, Attenuation, nullptr,
                                          nullptr, nullptr);
}

bool PlayVoiceVariant(const UObject* WorldContext, const FString& Base, int32 Count, const FVector& Location,
                      float Pitch, float Volume, float Length)
{
    const double Now = FPlatformTime::Seconds();
    TArray<double>& EndTimes = VoiceEndTimes();
    // Finished lines are dropped only here, so this must come before the count. Otherwise three
    // old lines would block voices for good.
    EndTimes.RemoveAll([Now](double EndTime) { return EndTime < Now; });
    if (EndTimes.Num() >= MaxVoiceLines)
    {
        return false;
    }

    // A reference into the map, valid only while no other entry is added; it is written back
    // before anything else can touch the map. A call refused above leaves the remembered take as
    // it was.
    int32& Last = LastVoiceVariant().FindOrAdd(Base, -1);
    int32 Variant = 0;
    if (Count > 1)
    {
        // The 64-bit product keeps rand() x Count from overflowing. A draw of 32767 with Count 4
        // gives 4, which the Min brings back to take 3.
        const int32 R = FMath::Min(int32(int64(rand()) * Count / 32767), Count - 1);
        if (R != Last)
        {
            Variant = R;
        }
        else
        {
            // Uniform among the other Count - 1 takes.
            const int32 Step = FMath::Min(int32(int64(rand()) * (Count - 1) / 32767), Count - 2);
            // Starting one past R and stepping at most Count - 2 can never come back to R. With
            // Count 4 and R 2, steps 0, 1 and 2 give takes 3, 0 and 1.
            Variant = (R + 1 + Step) % Count;
        }
    }
    Last = Variant;

    PlaySfxAt(WorldContext, FString::Printf(TEXT("%s%d"), *Base, Variant), Location, Volume, 0.12f, Pitch);
    // Higher pitch plays faster: 2 seconds at pitch 1.6 occupy a voice slot for 1.25 seconds. The
    // floor of 0.25 avoids division by zero and limits the slot to four times Length.
    EndTimes.Add(Now + double(Length / FMath::Max(Pitch, 0.25f)));
    return true;
}
