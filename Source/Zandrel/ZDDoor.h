#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "ZDDoor.generated.h"

class AZDVoxelVolume;
class USceneComponent;
struct FZDVoxelSample;

// A voxel panel in a voxel frame that sinks into the floor while the player is near; locked, it
// stays shut, turns red and shows a rocking padlock.
UCLASS()
class AZDDoor : public AActor
{
    GENERATED_BODY()

public:
    static constexpr float OpenRange = 420.0f;
    static constexpr float OpenSpeed = 3.5f;

    AZDDoor();
    ~AZDDoor() override;

    // Location is the panel's minimum corner; one horizontal axis of the size is the thickness.
    void Setup(const FVector& Location, const FIntVector& PanelSize, const FLinearColor& InColor, int32 InRoomIndex);
    void SetLocked(bool bInLocked);

    void Tick(float DeltaSeconds) override;
    void Destroyed() override;

    AZDVoxelVolume* GetPanel() const { return Panel; }
    USceneComponent* GetPadlock() const { return Padlock; }
    const TArray<TObjectPtr<AActor>>& GetFrame() const { return Frame; }

    FVector BaseLocation = FVector::ZeroVector;
    FVector Center = FVector::ZeroVector;
    FLinearColor Color = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
    float Height = 300.0f;
    float OpenAlpha = 0.0f;
    bool bLocked = false;
    bool bOpen = false;
    int32 RoomIndex = -1;
    float PadlockTime = 0.0f;

private:
    void AddFramePiece(const FVector& Location, const FIntVector& Size);
    void AddPadlockCube(const FVector& RelativeLocation, const FVector& Size, const FLinearColor& CubeColor,
                        float FillGlow);

    UPROPERTY()
    TObjectPtr<AZDVoxelVolume> Panel;

    UPROPERTY(Instanced)
    TObjectPtr<USceneComponent> Padlock;

    UPROPERTY()
    TArray<TObjectPtr<AActor>> Frame;
};

// Solid-look shapes: the panel with seams, a hazard band and a glowing colour band; the frame in
// diagonal hazard stripes.
FZDVoxelSample DoorPanelSample(int32 X, int32 Y, int32 Z, bool bAlongX, const FColor& DoorColor);
FZDVoxelSample DoorFrameSample(int32 X, int32 Y, int32 Z);
