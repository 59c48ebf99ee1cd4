#pragma once

#include "CoreMinimal.h"
#include "GameFramework/HUD.h"
#include "ZDHUD.generated.h"

class AZDCharacter;
class AZDGameMode;

// The layout is designed for a screen 760 pixels high and scales with its height only.
float HudScaleForHeight(float ClipY);

// Draws the play layers, world labels and story overlays on the canvas every frame. Everything
// is computed afresh from the game mode, the player and the enemies; it keeps no state.
UCLASS()
class AZDHUD : public AHUD
{
    GENERATED_BODY()

public:
    ~AZDHUD() override;

    void DrawHUD() override;

    // Upper-cased text at pixel size 3 x Scale with a black outline; bCentre makes X its centre.
    void DrawLabel(const FString& Text, float X, float Y, const FLinearColor& Color, float Scale, bool bCentre);
    // A filled rectangle with a border drawn inside its edge.
    void DrawPanel(float X, float Y, float W, float H, const FLinearColor& FillColor, const FLinearColor& BorderColor,
                   float Thickness);
    // A filled star of 2 x Points rim points alternating between the two radii, in one item.
    void DrawStarburst(const FVector2D& Center, float RadiusEven, float RadiusOdd, int32 Points, float Rotation,
                       const FLinearColor& Color);

private:
    // Upper-cased, outlined text with its top-left corner at (X, Y), or centred on X.
    void DrawHudText(const FString& Text, float X, float Y, float PixelSize, const FLinearColor& Color, bool bCentre);

    void DrawHurtFlash(const AZDCharacter& Player, float S);
    void DrawDamageDirection(const AZDCharacter& Player, float S);
    void DrawPopups(const AZDGameMode& Mode, float S);
    void DrawHitMarker(const AZDCharacter& Player, float S);
    void DrawHealth(const AZDCharacter& Player, float S);
    void DrawDashBar(const AZDCharacter& Player, float S);
    void DrawScore(const AZDGameMode& Mode, float S);
    // True when a boss bar was drawn.
    bool DrawBossBar(float S);
    void DrawBanners(const AZDGameMode& Mode, float S);
    void DrawDeathScreen(const AZDGameMode& Mode, const AZDCharacter& Player, float S);
};
