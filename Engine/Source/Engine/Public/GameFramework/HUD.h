#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "HUD.generated.h"

class APlayerController;
class APawn;
class UCanvas;

// Draws over the scene every frame through its canvas (valid only inside DrawHUD).
UCLASS()
class ENGINE_API AHUD : public AActor
{
    GENERATED_BODY()

public:
    AHUD();

    virtual void DrawHUD();

    APlayerController* GetOwningPlayerController() const;
    APawn* GetOwningPawn() const;

    // Canvas helpers in screen pixels.
    void DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH);
    void DrawLine(float StartScreenX, float StartScreenY, float EndScreenX, float EndScreenY, FLinearColor LineColor,
                  float LineThickness = 0.0f);
    // World point to screen: X, Y in pixels, Z > 0 in front of the camera.
    FVector Project(FVector Location, bool bClampToZeroPlane = true) const;

    // The frame's canvas; null outside the HUD pass.
    UCanvas* Canvas = nullptr;

    // Engine-side: runs DrawHUD with the frame's canvas.
    void PostRender(UCanvas* InCanvas);
};
