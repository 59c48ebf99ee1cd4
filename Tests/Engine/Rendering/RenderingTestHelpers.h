/*
 * Loads the cube mesh and materials by path and spawns cube actors, instanced components and
 * cameras into the world the caller passes in. SpawnCube goes through GlowMaterial, which makes a
 * new material instance per call, so one cube's colour can change without touching another's.
 * SpawnInstanced takes a ready material and leaves adding the instances to the caller. The
 * functions keep no state of their own.
 */
#pragma once

// World building for the renderer-glue tests: cubes with materials, instanced chunks, cameras.
#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "GameFramework/Pawn.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace RenderingTest
{
inline const TCHAR* const GlowMaterialPath = TEXT("/Game/Materials/M_Zandrel.M_Zandrel");
inline const TCHAR* const SolidMaterialPath = TEXT("/Game/Materials/M_VoxelSolid.M_VoxelSolid");
// The same text as GlowMaterialPath, as the std::string key under which the spy device files the
// material; the two must change together.
inline const std::string GlowMaterialName = "/Game/Materials/M_Zandrel.M_Zandrel";

inline UStaticMesh* Cube()
{
    return Cast<UStaticMesh>(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
}

inline UMaterialInterface* Material(const TCHAR* Path)
{
    // Null when nothing loads or the object is not a material; LOAD_NoWarn keeps a failed load
    // quiet.
    return Cast<UMaterialInterface>(StaticLoadObject(UMaterialInterface::StaticClass(), nullptr, Path, nullptr, LOAD_NoWarn));
}

// A glowing cube of the given colour: a MID of the game's voxel material.
inline UMaterialInstanceDynamic* GlowMaterial(UObject* Outer, const FLinearColor& Color, float FillGlow = 1.5f)
{
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Material(GlowMaterialPath), Outer);
    Instance->SetVectorParameterValue(TEXT("Color"), Color);
    // Parameters not set here keep the material's defaults, such as EdgeGlow, which the tests read
    // back as 6.
    Instance->SetScalarParameterValue(TEXT("FillGlow"), FillGlow);
    return Instance;
}

inline AStaticMeshActor* SpawnCube(UWorld& World, const FVector& Location, const FLinearColor& Color,
                                   double Scale = 1.0, AActor* Owner = nullptr)
{
    FActorSpawnParameters Params;
    // Owner-only visibility is judged against this owner; it stays null unless the caller passes
    // one.
    Params.Owner = Owner;
    AStaticMeshActor* Actor = World.SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator, Params);
    UStaticMeshComponent* Mesh = Actor->GetStaticMeshComponent();
    Mesh->SetStaticMesh(Cube());
    Mesh->SetMaterial(0, GlowMaterial(Actor, Color));
    Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Actor->SetActorScale3D(FVector(Scale, Scale, Scale));
    return Actor;
}

// An actor whose root is an instanced cube component with NumCustom floats per instance.
inline UInstancedStaticMeshComponent* SpawnInstanced(UWorld& World, const FVector& Location, UMaterialInterface* Material,
                                                     int32 NumCustom)
{
    AActor* Holder = World.SpawnActor<AActor>(Location, FRotator::ZeroRotator);
    UInstancedStaticMeshComponent* Instances = NewObject<UInstancedStaticMeshComponent>(Holder);
    Instances->SetStaticMesh(Cube());
    Instances->SetMaterial(0, Material);
    Instances->SetNumCustomDataFloats(NumCustom);
    Holder->SetRootComponent(Instances);
    Instances->RegisterComponent();
    // A plain AActor has no root component to hold its spawn location, so the location is given
    // again to the component that became the root.
    Instances->SetWorldLocation(Location);
    return Instances;
}

inline ACameraActor* SpawnCamera(UWorld& World, const FVector& Location, const FRotator& Rotation)
{
    return World.SpawnActor<ACameraActor>(Location, Rotation);
}
}
