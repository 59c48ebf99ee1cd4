#pragma once

#include "CoreMinimal.h"

class UObject;
class UStaticMesh;
class UMaterialInterface;
class UMaterialInstanceDynamic;
class USoundBase;

// The game's palette, shared by the HUD, the menus, the console and world effects.
namespace ZDColors
{
inline const FLinearColor Cyan(0.0f, 0.65f, 1.0f, 1.0f);
inline const FLinearColor Magenta(1.0f, 0.05f, 0.75f, 1.0f);
inline const FLinearColor Gold(1.0f, 0.8f, 0.0f, 1.0f);
inline const FLinearColor Lime(0.35f, 1.0f, 0.05f, 1.0f);
inline const FLinearColor Orange(1.0f, 0.35f, 0.0f, 1.0f);
inline const FLinearColor Purple(0.55f, 0.15f, 1.0f, 1.0f);
inline const FLinearColor Pink(1.0f, 0.4f, 0.65f, 1.0f);
inline const FLinearColor Ice(0.85f, 0.95f, 1.0f, 1.0f);
inline const FLinearColor Red(1.0f, 0.05f, 0.1f, 1.0f);
}

// Set by the story-floor and look-test builders and never cleared: doors and enemy bodies are
// then built with the solid per-voxel-colour material, and bloom is 0.5 instead of 1.8.
extern bool GSolidVoxelLook;

// Random draws on the C runtime's generator: rand() / 32767 in [0, 1], and a + rand() x (b - a) / 32767.
float ZDRandUnit();
float ZDRandRange(float A, float B);

// Assets by path. The cube is cached behind a weak pointer; every maker creates a new instance.
UStaticMesh* GetCubeMesh();
UMaterialInterface* LoadMaterialOrDefault(const TCHAR* ObjectPath);
UMaterialInstanceDynamic* MakeGridMaterial(UObject* Outer, const FLinearColor& Color);
UMaterialInstanceDynamic* MakeVoxelMaterial(UObject* Outer, const FLinearColor& Color, float EdgeGlow);
UMaterialInterface* GetSolidVoxelMaterial();

// Sounds by name ("SFX_Pop" → "/Game/Audio/SFX_Pop.SFX_Pop"), scaled by the effects and master
// volume, pitch varied by +-jitter. 2D effects play as UI sounds.
USoundBase* LoadSound(const FString& Name);
void PlaySfx(const UObject* WorldContext, const FString& Name, float Volume, float PitchJitter, float Pitch);
void PlaySfxAt(const UObject* WorldContext, const FString& Name, const FVector& Location, float Volume,
               float PitchJitter, float Pitch);
// A numbered take of a voice line (Base0 .. Base<Count-1>), never the take played last for the
// base name; at most three voice lines sound at once. True when a line was started.
bool PlayVoiceVariant(const UObject* WorldContext, const FString& Base, int32 Count, const FVector& Location,
                      float Pitch, float Volume, float Length);
