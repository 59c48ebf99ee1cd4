/*
 * Draws the HUD on a canvas lent for one call, and finds its controller and pawn through the
 * actor's owner.
 */
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/Pawn.h"

AHUD::AHUD()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bTickEvenWhenPaused = true;
}

void AHUD::DrawHUD()
{
}

APlayerController* AHUD::GetOwningPlayerController() const
{
    return Cast<APlayerController>(GetOwner());
}

APawn* AHUD::GetOwningPawn() const
{
    const APlayerController* Controller = GetOwningPlayerController();
    return Controller ? Controller->GetPawn() : nullptr;
}

void AHUD::PostRender(UCanvas* InCanvas)
{
    Canvas = InCanvas;
    if (Canvas)
    {
        DrawHUD();
    }
    // The canvas is valid only inside DrawHUD; clearing it prevents later use.
    Canvas = nullptr;
}
