#pragma once

#include "CoreMinimal.h"
#include "GameFramework/HUD.h"
#include "ZDHUD.generated.h"

// Draws the play layers, world labels and story overlays on the canvas every frame.
UCLASS()
class AZDHUD : public AHUD
{
    GENERATED_BODY()

public:
    ~AZDHUD() override;

    void DrawHUD() override;
};
