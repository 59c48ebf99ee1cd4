#pragma once

#include "CoreMinimal.h"
#include "GameFramework/HUD.h"
#include "ZDHUD.generated.h"

class AZDCharacter;
class AZDGameMode;
class AZDLevel;
struct FZDPopup;
struct FZDWeaponDef;

// The layout is designed for a screen 760 pixels high and scales with its height only.
float HudScaleForHeight(float ClipY);

namespace ZDHud
{
inline const FLinearColor White(0.85f, 0.97f, 1.0f, 1.0f);

// The HUD white dimmed in all four channels, alpha included.
inline FLinearColor DimWhite(float Factor)
{
    return FLinearColor(White.R * Factor, White.G * Factor, White.B * Factor, White.A * Factor);
}

inline FLinearColor WithAlpha(const FLinearColor& Color, float Alpha)
{
    return FLinearColor(Color.R, Color.G, Color.B, Alpha);
}

// A horizontal direction as (forward, right) in the frame of a view turned by Yaw degrees.
FVector2D ToViewFrame(const FVector& Direction, double Yaw);
}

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

    // The five weapon slots along the bottom, and one gun model seen from the side, centred
    // on Center and at most Width wide.
    void DrawWeaponBar(const AZDCharacter& Player, float Scale);
    void DrawWeaponIcon(int32 WeaponIndex, const FVector2D& Center, float Width, float Alpha, bool bOwned);

    // World labels: room names and lock notices over doors, spotted and noticing marks over
    // enemies, their speech bubbles, and the comic burst of a burst popup.
    void DrawDoorLabels(float Scale);
    void DrawAwarenessMarks(float Scale);
    void DrawEnemyBarks(float Scale);
    void DrawPopBurst(const FZDPopup& Popup, const FVector2D& ScreenPosition, float Scale);

    // The story cards while the story-floor intro runs, the story floor's own layer, and the
    // arena sectors' room objective with its arrow.
    void DrawIntroStory(const AZDGameMode& Mode, float Scale);
    void DrawFloorOneOverlay(const AZDGameMode& Mode, const AZDCharacter& Player, float Scale);
    void DrawRoomObjective(float Scale);

private:
    // Upper-cased, outlined text with its top-left corner at (X, Y), or centred on X.
    void DrawHudText(const FString& Text, float X, float Y, float PixelSize, const FLinearColor& Color, bool bCentre);

    void DrawHurtFlash(const AZDCharacter& Player, float S);
    void DrawDamageDirection(const AZDCharacter& Player, float S);
    void DrawPopups(const AZDGameMode& Mode, float S);
    void DrawScope(const AZDCharacter& Player, const FZDWeaponDef& Weapon);
    void DrawCrosshair(const AZDCharacter& Player, const FZDWeaponDef& Weapon, float S);
    void DrawHitMarker(const AZDCharacter& Player, float S);
    void DrawHealth(const AZDCharacter& Player, float S);
    void DrawDashBar(const AZDCharacter& Player, float S);
    void DrawAmmo(const AZDCharacter& Player, const FZDWeaponDef& Weapon, float S);
    void DrawScore(const AZDGameMode& Mode, float S);
    // True when a boss bar was drawn.
    bool DrawBossBar(float S);
    void DrawBanners(const AZDGameMode& Mode, float S);
    void DrawDeathScreen(const AZDGameMode& Mode, const AZDCharacter& Player, float S);

    // Story-floor overlay pieces, in the order they are drawn.
    void DrawFloorObjective(const AZDLevel& Level, const AZDCharacter& Player, float S);
    void DrawCoolantMeter(const AZDLevel& Level, float S);
    void DrawFloorStatus(const AZDLevel& Level, const AZDCharacter& Player, float S);
    void DrawNoticeBox(const AZDGameMode& Mode, float S);
    void DrawPromptBox(const AZDGameMode& Mode, float S);
    void DrawLockdownAlert(const AZDGameMode& Mode, float S);
    void DrawWakeGlitch(const AZDGameMode& Mode, float S);
    void DrawFloorStats(const AZDGameMode& Mode, const AZDLevel& Level, float S);
};
