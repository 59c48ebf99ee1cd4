#pragma once

// What the renderer-glue tests drive: a HUD that runs a test's drawing and a game mode that uses it.
#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "Templates/Function.h"
#include "RenderingTestTypes.generated.h"

UCLASS()
class ARenderTestHUD : public AHUD
{
    GENERATED_BODY()

public:
    void DrawHUD() override;

    // Run by every DrawHUD while set; cleared at the start of each test.
    static TFunction<void(ARenderTestHUD& HUD)>& OnDraw();
    static int32 DrawCount;
};

UCLASS()
class ARenderTestGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    ARenderTestGameMode();
};
