/*
 * Holds the lens settings of a camera placed in the scene and reports them, as a view description,
 * through GetCameraView.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Camera/CameraTypes.h"
#include "CameraComponent.generated.h"

UCLASS()
class ENGINE_API UCameraComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    UCameraComponent();

    // Horizontal field of view in degrees.
    float FieldOfView = 90.0f;
    // Width divided by height; 16 / 9 gives about 1.777778.
    float AspectRatio = 1.777778f;
    uint8 bConstrainAspectRatio : 1 = false;
    // The camera takes the owning pawn's control rotation each frame.
    uint8 bUsePawnControlRotation : 1 = false;
    uint8 bLockToHmd : 1 = false;

    void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
    void SetAspectRatio(float InAspectRatio) { AspectRatio = InAspectRatio; }
    void SetConstraintAspectRatio(bool bInConstrain) { bConstrainAspectRatio = bInConstrain; }
    // Virtual so that a subclass can supply its own view; the result goes into DesiredView.
    virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);
};
