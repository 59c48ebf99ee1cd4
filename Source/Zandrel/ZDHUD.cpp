/*
 * Draws the in-play screen in painter's order, so each later call covers the earlier ones. DrawHUD
 * is the single entry point: it tests the canvas and game mode once, computes one scale factor
 * from the canvas height, then hands that factor to the drawing methods with the player, weapon or
 * mode they need. World-anchored items come first, the fixed readouts after them, and banners and
 * the death screen last. The helpers read the canvas without testing it and rely on DrawHUD's
 * check. Text goes through DrawHudText, and both ammunition readouts share ReadAmmo so they cannot
 * disagree.
 */
#include "ZDHUD.h"

#include <cmath>

#include "CanvasItem.h"
#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "ZDCharacter.h"
#include "ZDEnemy.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDPixelFont.h"
#include "ZDWeapons.h"
#include "Zandrel.h"

using namespace ZDHud;

// Linear between a floor of 0.8, reached at 608 pixels, and a ceiling of 2.5, reached at 1900. A
// height of 1080 gives about 1.42, so a length written as 40 in the layout becomes about 57
// pixels.
float HudScaleForHeight(float ClipY)
{
    return FMath::Max(FMath::Min(ClipY / 760.0f, 2.5f), 0.8f);
}

// Two dot products: with the forward axis (cos, sin) and with the right axis (-sin, cos). The
// height of Direction is ignored and its length is kept. With Yaw 90, the direction (0, 1) comes
// out as (1, 0), straight ahead.
FVector2D ZDHud::ToViewFrame(const FVector& Direction, double Yaw)
{
    const double Radians = FMath::DegreesToRadians(Yaw);
    const double CosYaw = std::cos(Radians);
    const double SinYaw = std::sin(Radians);
    return FVector2D(Direction.X * CosYaw + Direction.Y * SinYaw, Direction.Y * CosYaw - Direction.X * SinYaw);
}

AZDHUD::~AZDHUD() = default;

void AZDHUD::DrawHUD()
{
    AHUD::DrawHUD();
    AZDGameMode* Mode = GetWorld() ? Cast<AZDGameMode>(GetWorld()->GetAuthGameMode()) : nullptr;
    // The game mode exists only on the server side of a network game, so a remote client gets null
    // here and draws none of these layers. Everything below may dereference Canvas because of this
    // test.
    if (!Canvas || !Mode || Mode->Menu.IsValid() || Mode->bHudHidden)
    {
        return;
    }
    const float S = HudScaleForHeight(Canvas->ClipY);
    // A negative IntroTimer means no intro is running. Zero already counts as running, and the
    // story then replaces every other layer for the frame.
    if (Mode->IntroTimer >= 0.0f)
    {
        DrawIntroStory(*Mode, S);
        return;
    }
    // Null when there is no pawn or when it is of another class. Popups can still be drawn in that
    // case, while everything that reads player state is skipped.
    const AZDCharacter* Player = Cast<AZDCharacter>(GetOwningPawn());
    if (Player)
    {
        DrawHurtFlash(*Player, S);
        DrawDamageDirection(*Player, S);
    }
    DrawDoorLabels(S);
    DrawAwarenessMarks(S);
    DrawEnemyBarks(S);
    DrawPopups(*Mode, S);
    if (!Player)
    {
        return;
    }
    const FZDWeaponDef& Weapon = GetWeaponDef(Player->CurrentWeapon);
    // The scope goes before the crosshair so that its ring and hairlines lie beneath the crosshair
    // arms.
    DrawScope(*Player, Weapon);
    DrawCrosshair(*Player, Weapon, S);
    DrawHitMarker(*Player, S);
    DrawHealth(*Player, S);
    DrawDashBar(*Player, S);
    DrawWeaponBar(*Player, S);
    DrawAmmo(*Player, Weapon, S);
    DrawScore(*Mode, S);
    // Drawn for its result as well: the bar and the room objective are alternatives outside floor
    // one. On floor one the overlay appears whether or not a boss bar was drawn.
    const bool bBossBar = DrawBossBar(S);
    const AZDLevel* Level = AZDLevel::FindLevel(GetWorld());
    if (Level && Level->bFloorOne)
    {
        DrawFloorOneOverlay(*Mode, *Player, S);
    }
    else if (!bBossBar)
    {
        DrawRoomObjective(S);
    }
    DrawBanners(*Mode, S);
    // Last on purpose: its full-screen tint has to cover the readouts and banners already on the
    // canvas.
    DrawDeathScreen(*Mode, *Player, S);
}

void AZDHUD::DrawHudText(const FString& Text, float X, float Y, float PixelSize, const FLinearColor& Color,
                         bool bCentre)
{
    // Capitals are made before measuring, since centring needs the width of the text that is
    // really drawn.
    const FString Upper = Text.ToUpper();
    if (bCentre)
    {
        X -= float(MeasurePixelText(Upper, PixelSize).X) * 0.5f;
    }
    // The outline's alpha follows the text's, at 0.8 of it, so fading text does not leave a dark
    // ghost behind.
    DrawPixelText(Canvas, Upper, X, Y, PixelSize, Color, FLinearColor(0.0f, 0.0f, 0.0f, 0.8f * Color.A));
}

void AZDHUD::DrawLabel(const FString& Text, float X, float Y, const FLinearColor& Color, float Scale, bool bCentre)
{
    DrawHudText(Text, X, Y, 3.0f * Scale, Color, bCentre);
}

void AZDHUD::DrawPanel(float X, float Y, float W, float H, const FLinearColor& FillColor,
                       const FLinearColor& BorderColor, float Thickness)
{
    DrawRect(FillColor, X, Y, W, H);
    DrawRect(BorderColor, X, Y, W, Thickness);
    DrawRect(BorderColor, X, Y + H - Thickness, W, Thickness);
    DrawRect(BorderColor, X, Y, Thickness, H);
    DrawRect(BorderColor, X + W - Thickness, Y, Thickness, H);
}

// Built as a fan of triangles that share Center, two for each point of the star.
void AZDHUD::DrawStarburst(const FVector2D& Center, float RadiusEven, float RadiusOdd, int32 Points, float Rotation,
                           const FLinearColor& Color)
{
    // Points is also the divisor of the rim angle, so zero has to be turned away before RimPoint
    // runs.
    if (!Canvas || Points <= 0)
    {
        return;
    }
    const int32 RimCount = 2 * Points;
    // Neighbouring rim points are PI / Points apart, 18 degrees for 10 points. Because RimCount is
    // even, index RimCount falls on the even radius one full turn after index 0, and the last
    // triangle closes the star without a special case.
    auto RimPoint = [&](int32 J) {
        const float Angle = float(J) * PI / float(Points) + Rotation;
        const float Radius = (J % 2 == 0) ? RadiusEven : RadiusOdd;
        return Center + FVector2D(Radius * std::cos(Angle), Radius * std::sin(Angle));
    };
    TArray<FCanvasUVTri> Triangles;
    Triangles.Reserve(RimCount);
    for (int32 J = 0; J < RimCount; ++J)
    {
        FCanvasUVTri Tri;
        Tri.V0_Pos = Center;
        Tri.V1_Pos = RimPoint(J);
        Tri.V2_Pos = RimPoint(J + 1);
        Tri.V0_Color = Tri.V1_Color = Tri.V2_Color = Color;
        Triangles.Add(Tri);
    }
    FCanvasTriangleItem Star(Triangles, GWhiteTexture);
    // Without translucent blending the alpha in Color would have no effect, and callers fade their
    // stars through it.
    Star.BlendMode = SE_BLEND_Translucent;
    Canvas->DrawItem(Star);
}

// Four edge strips, 60 units thick. They overlap in the corners, where the red is blended twice:
// at full HurtFlash the edges cover 0.35 and the corners about 0.58.
void AZDHUD::DrawHurtFlash(const AZDCharacter& Player, float S)
{
    if (Player.HurtFlash <= 0.0f)
    {
        return;
    }
    const FLinearColor Color(1.0f, 0.1f, 0.05f, 0.35f * Player.HurtFlash);
    const float T = 60.0f * S;
    const float W = Canvas->ClipX;
    const float H = Canvas->ClipY;
    DrawRect(Color, 0.0f, 0.0f, W, T);
    DrawRect(Color, 0.0f, H - T, W, T);
    DrawRect(Color, 0.0f, 0.0f, T, H);
    DrawRect(Color, W - T, 0.0f, T, H);
}

// Draws an open arrowhead on a circle round the screen centre. F is the forward and R the right
// part of DamageDir as seen by the player; forward is subtracted from Y because screen Y grows
// downwards. With F = 1 and R = 0 the tip is 140 units above the centre and the two wings end at
// 22 units left and right, 110 above. The radius also grows with the horizontal length of
// DamageDir.
void AZDHUD::DrawDamageDirection(const AZDCharacter& Player, float S)
{
    if (Player.DamageDirAlpha <= 0.0f)
    {
        return;
    }
    const FVector2D View = ToViewFrame(Player.DamageDir, Player.GetControlRotation().Yaw);
    const float F = float(View.X);
    const float R = float(View.Y);
    const float Cx = Canvas->ClipX * 0.5f;
    const float Cy = Canvas->ClipY * 0.5f;
    const FLinearColor Color(1.0f, 0.2f, 0.05f, Player.DamageDirAlpha);
    const float TipX = Cx + 140.0f * S * R;
    const float TipY = Cy - 140.0f * S * F;
    DrawLine(TipX, TipY, Cx + (110.0f * R + 22.0f * F) * S, Cy + (22.0f * R - 110.0f * F) * S, Color, 4.0f);
    DrawLine(TipX, TipY, Cx + (110.0f * R - 22.0f * F) * S, Cy - (110.0f * F + 22.0f * R) * S, Color, 4.0f);
}

void AZDHUD::DrawPopups(const AZDGameMode& Mode, float S)
{
    for (const FZDPopup& Popup : Mode.Popups)
    {
        const FVector Screen = Project(Popup.Location);
        // A point without positive depth has no usable screen position, so the popup is skipped
        // for this frame only.
        if (Screen.Z <= 0.0)
        {
            continue;
        }
        // Burst popups have their own timing, size and colours in DrawPopBurst, so the plain label
        // below must not be drawn as well.
        if (Popup.bBurst)
        {
            DrawPopBurst(Popup, FVector2D(Screen.X, Screen.Y), S);
            continue;
        }
        // Starts 1.6 times its resting size, settles over 0.15 s, fades out from 0.3 s to 1.3 s.
        const FLinearColor Color = WithAlpha(Popup.Color, FMath::Clamp(1.3f - Popup.Age, 0.0f, 1.0f));
        const float Scale = S * Popup.Scale * (1.3f + 5.2f * FMath::Max(0.15f - Popup.Age, 0.0f));
        DrawLabel(Popup.Text, float(Screen.X), float(Screen.Y), Color, Scale, true);
    }
}

void AZDHUD::DrawScope(const AZDCharacter& Player, const FZDWeaponDef& Weapon)
{
    // AimAlpha acts as a switch here: the scope appears whole once it passes 0.7 and does not fade
    // in.
    if (Player.AimAlpha <= 0.7f)
    {
        return;
    }
    const float ClipX = Canvas->ClipX;
    const float ClipY = Canvas->ClipY;
    const float Cx = ClipX * 0.5f;
    const float Cy = ClipY * 0.5f;
    // The ring's radius depends on height alone. On a 1920 by 1080 canvas it is 453.6 pixels,
    // which leaves a dark side of 506.4 pixels on each side.
    const float T = 0.42f * ClipY;
    // Dark sides; the band between them stays open above and below the ring.
    const FLinearColor Black(0.0f, 0.0f, 0.0f, 0.85f);
    DrawRect(Black, 0.0f, 0.0f, Cx - T, ClipY);
    DrawRect(Black, Cx + T, 0.0f, ClipX - Cx - T, ClipY);
    // The circle is approximated by 48 straight lines of 7.5 degrees each. Each line starts at the
    // angle where the previous one ended, so the ring has no gaps.
    constexpr int32 RingLines = 48;
    for (int32 I = 0; I < RingLines; ++I)
    {
        const float A0 = float(I) * 2.0f * PI / float(RingLines);
        const float A1 = float(I + 1) * 2.0f * PI / float(RingLines);
        DrawLine(Cx + T * std::cos(A0), Cy + T * std::sin(A0), Cx + T * std::cos(A1), Cy + T * std::sin(A1),
                 Weapon.Color, 3.0f);
    }
    const FLinearColor Cross = WithAlpha(Weapon.Color, Weapon.Color.A * 0.5f);
    DrawLine(Cx - T, Cy, Cx + T, Cy, Cross, 1.0f);
    DrawLine(Cx, Cy - T, Cx, Cy + T, Cross, 1.0f);
}

void AZDHUD::DrawCrosshair(const AZDCharacter& Player, const FZDWeaponDef& Weapon, float S)
{
    const float Cx = Canvas->ClipX * 0.5f;
    const float Cy = Canvas->ClipY * 0.5f;
    // The gap opens with the cone the shot actually uses.
    const float Spread = (1.0f - Player.AimAlpha) * Weapon.HipSpread + Weapon.SpreadDeg;
    const float Gap = (3.0f * Spread + 5.0f) * S;
    const float Arm = 9.0f * S;
    DrawLine(Cx - Gap - Arm, Cy, Cx - Gap, Cy, Weapon.Color, 2.0f);
    DrawLine(Cx + Gap, Cy, Cx + Gap + Arm, Cy, Weapon.Color, 2.0f);
    DrawLine(Cx, Cy - Gap - Arm, Cx, Cy - Gap, Weapon.Color, 2.0f);
    DrawLine(Cx, Cy + Gap, Cx, Cy + Gap + Arm, Weapon.Color, 2.0f);
    DrawRect(Weapon.Color, Cx - 1.5f, Cy - 1.5f, 3.0f, 3.0f);
}

void AZDHUD::DrawHitMarker(const AZDCharacter& Player, float S)
{
    // One value drives both opacity and size. At 1 the strokes run from 6.4 to 16 units off the
    // centre on each axis; towards 0 they shrink to 4 and 10 while fading out.
    const float H = Player.HitMarker;
    if (H <= 0.0f)
    {
        return;
    }
    const float Cx = Canvas->ClipX * 0.5f;
    const float Cy = Canvas->ClipY * 0.5f;
    const FLinearColor Color(1.0f, 1.0f, 1.0f, H);
    const float O = (6.0f * H + 10.0f) * S;
    const float I = (2.4f * H + 4.0f) * S;
    DrawLine(Cx - O, Cy - O, Cx - I, Cy - I, Color, 3.0f);
    DrawLine(Cx + O, Cy - O, Cx + I, Cy - I, Color, 3.0f);
    DrawLine(Cx - O, Cy + O, Cx - I, Cy + I, Color, 3.0f);
    DrawLine(Cx + O, Cy + O, Cx + I, Cy + I, Color, 3.0f);
}

void AZDHUD::DrawHealth(const AZDCharacter& Player, float S)
{
    const float ClipY = Canvas->ClipY;
    // The colour steps use strict comparisons: exactly half health is already gold and exactly a
    // quarter is already red.
    const float F = Player.Health / Player.MaxHealth;
    const FLinearColor Color = F > 0.5f ? ZDColors::Lime : (F > 0.25f ? ZDColors::Gold : ZDColors::Red);
    const FLinearColor Unlit(0.08f, 0.12f, 0.14f, 0.9f);
    for (int32 I = 0; I < 20; ++I)
    {
        // A segment lights once health passes its middle, so the row rounds to the nearest
        // twentieth. At 0.5, segment 9 is lit (threshold 0.475) and segment 10 is not (0.525),
        // giving ten. At 0.025 or less no segment is lit.
        const bool bLit = F > 0.05f * float(I) + 0.025f;
        DrawRect(bLit ? Color : Unlit, 40.0f * S + 17.0f * S * float(I), ClipY - 90.0f * S, 14.0f * S, 22.0f * S);
    }
    // Rounded up, so a player with 0.3 health left reads 1 and not 0.
    const FString Number = FString::Printf(TEXT("%d"), int32(std::ceil(Player.Health)));
    DrawHudText(Number, 40.0f * S, ClipY - 134.0f * S, 4.8f * S, Color, false);
    // The label follows the measured number with a gap of 16 units, so it shifts as the number
    // gains or loses digits.
    const float LabelX = 56.0f * S + float(MeasurePixelText(Number, 4.8f * S).X);
    DrawHudText(Player.bGodMode ? TEXT("HEALTH  (GOD)") : TEXT("HEALTH"), LabelX, ClipY - 120.0f * S, 2.4f * S,
                DimWhite(0.7f), false);
}

void AZDHUD::DrawDashBar(const AZDCharacter& Player, float S)
{
    // The width of 337 units matches the health row above: 19 steps of 17 plus a last segment of
    // 14.
    const float Y = Canvas->ClipY - 60.0f * S;
    DrawRect(FLinearColor(0.05f, 0.1f, 0.12f, 0.9f), 40.0f * S, Y, 337.0f * S, 6.0f * S);
    // The bar is empty at a cooldown of 0.9 or more, half full at 0.45 and full at 0.
    const float Ready = FMath::Clamp(1.0f - Player.DashCooldown / 0.9f, 0.0f, 1.0f);
    DrawRect(ZDColors::Cyan, 40.0f * S, Y, 337.0f * S * Ready, 6.0f * S);
}

namespace
{
// What a weapon's ammunition reads: "INF" for unlimited, else the count of that slot (0 outside
// the player's array); bEmpty for a limited weapon with nothing left.
struct FAmmoReadout
{
    FString Text;
    bool bEmpty = false;
};

FAmmoReadout ReadAmmo(const AZDCharacter& Player, const FZDWeaponDef& Weapon, int32 Slot)
{
    FAmmoReadout Out;
    // A negative MaxAmmo marks an unlimited weapon. Returning here leaves bEmpty false, so "INF"
    // is not shown in red.
    if (Weapon.MaxAmmo < 0)
    {
        Out.Text = TEXT("INF");
        return Out;
    }
    const int32 Count = Player.Ammo.IsValidIndex(Slot) ? Player.Ammo[Slot] : 0;
    Out.Text = FString::Printf(TEXT("%d"), Count);
    Out.bEmpty = Count == 0;
    return Out;
}

// Slots 0 and 1 take the weapon's own colours; 2 is a fixed pale tone, and any higher value falls
// back to a fixed dark one.
FLinearColor GunBoxColor(const FZDWeaponDef& Weapon, uint8 ColorSlot, float Alpha)
{
    switch (ColorSlot)
    {
    case 0:
        return WithAlpha(Weapon.Color, Alpha);
    case 1:
        return WithAlpha(Weapon.AccentColor, Alpha);
    case 2:
        return FLinearColor(0.85f, 0.95f, 1.0f, Alpha);
    default:
        return FLinearColor(0.15f, 0.15f, 0.2f, Alpha);
    }
}
}

void AZDHUD::DrawWeaponBar(const AZDCharacter& Player, float Scale)
{
    const float S = Scale;
    const float ClipY = Canvas->ClipY;
    // 492 units is five boxes of 92 with four gaps of 8. The row is centred only while
    // ZDWeaponCount is five, so a change in that count needs a new width here.
    const float X0 = (Canvas->ClipX - 492.0f * S) * 0.5f;
    const float W = 92.0f * S;
    const float H = 54.0f * S;
    for (int32 I = 0; I < ZDWeaponCount; ++I)
    {
        const FZDWeaponDef& Weapon = GetWeaponDef(I);
        const bool bSelected = I == Player.CurrentWeapon;
        const bool bOwned = (Player.OwnedWeapons & (1 << I)) != 0;
        const float X = X0 + 100.0f * S * float(I);
        // The selected box sits 12 units higher than its neighbours.
        const float Y = ClipY - (bSelected ? 92.0f : 80.0f) * S;

        DrawRect(bSelected ? FLinearColor(Weapon.Color.R * 0.25f, Weapon.Color.G * 0.25f, Weapon.Color.B * 0.25f, 0.9f)
                           : FLinearColor(0.02f, 0.03f, 0.06f, 0.75f),
                 X, Y, W, H);
        const FLinearColor Frame = bSelected ? Weapon.Color
                                   : bOwned  ? WithAlpha(Weapon.Color, 0.45f)
                                             : FLinearColor(0.2f, 0.2f, 0.25f, 0.6f);
        const float Thickness = bSelected ? 3.0f : 1.5f;
        DrawLine(X, Y, X + W, Y, Frame, Thickness);
        DrawLine(X, Y + H, X + W, Y + H, Frame, Thickness);
        DrawLine(X, Y, X, Y + H, Frame, Thickness);
        DrawLine(X + W, Y, X + W, Y + H, Frame, Thickness);

        const float Mid = X + 46.0f * S;
        DrawWeaponIcon(I, FVector2D(Mid, Y + 24.3f * S), 66.24f * S, bSelected ? 1.0f : 0.65f, bOwned);
        DrawHudText(FString::Printf(TEXT("%d"), I + 1), X + 5.0f * S, Y + 2.0f * S, 2.1f * S,
                    bOwned ? Weapon.Color : FLinearColor(0.35f, 0.35f, 0.4f, 1.0f), false);
        if (bOwned)
        {
            const FAmmoReadout Ammo = ReadAmmo(Player, Weapon, I);
            DrawHudText(Ammo.Text, Mid, Y + 34.0f * S, 1.95f * S, Ammo.bEmpty ? ZDColors::Red : DimWhite(0.85f), true);
        }
        else
        {
            // Drawn after the icon, so the question mark lies over the dark silhouette of the
            // weapon not yet owned.
            DrawHudText(TEXT("?"), Mid, Y + 13.5f * S, 3.6f * S, FLinearColor(0.4f, 0.4f, 0.5f, 1.0f), true);
        }
        if (bSelected)
        {
            DrawHudText(Weapon.Name, Mid, Y - 30.0f * S, 3.0f * S, Weapon.Color, true);
        }
    }
}

// Works in two passes: the first finds the bounds of all boxes, the second draws them scaled and
// shifted so that the middle of those bounds lands on Center.
void AZDHUD::DrawWeaponIcon(int32 WeaponIndex, const FVector2D& Center, float Width, float Alpha, bool bOwned)
{
    const FZDWeaponDef& Weapon = GetWeaponDef(WeaponIndex);
    if (Weapon.Shape.Num() == 0)
    {
        return;
    }
    // Side view: forward to the right, up on screen.
    double MinX = 0.0, MaxX = 0.0, MinV = 0.0, MaxV = 0.0;
    for (int32 I = 0; I < Weapon.Shape.Num(); ++I)
    {
        const FZDGunBox& Box = Weapon.Shape[I];
        const double Left = Box.Center.X - Box.Size.X * 0.5;
        const double Right = Box.Center.X + Box.Size.X * 0.5;
        const double Top = -Box.Center.Z - Box.Size.Z * 0.5;
        const double Bottom = -Box.Center.Z + Box.Size.Z * 0.5;
        // The first box sets the bounds outright. Starting from the zeros above would pull the
        // model's origin into them and push a gun lying off the origin away from the centre.
        MinX = I == 0 ? Left : FMath::Min(MinX, Left);
        MaxX = I == 0 ? Right : FMath::Max(MaxX, Right);
        MinV = I == 0 ? Top : FMath::Min(MinV, Top);
        MaxV = I == 0 ? Bottom : FMath::Max(MaxV, Bottom);
    }
    // Width limits the length, and the factor 1.6 limits the height to Width / 1.6. For Width 80
    // and a model of 20 by 20, the divisor is 32 and K is 2.5, so the icon is 50 by 50.
    const float K = Width / float(FMath::Max(MaxX - MinX, 1.6 * (MaxV - MinV)));
    const float Mx = float((MinX + MaxX) * 0.5);
    const float Mv = float((MinV + MaxV) * 0.5);
    for (const FZDGunBox& Box : Weapon.Shape)
    {
        const float Sx = float(Box.Size.X);
        const float Sz = float(Box.Size.Z);
        const FLinearColor Color =
            bOwned ? GunBoxColor(Weapon, Box.ColorSlot, Alpha) : FLinearColor(0.12f, 0.12f, 0.16f, Alpha);
        // Z is negated because model height grows upwards and screen Y downwards. Boxes are
        // painted in array order, so a later box covers an earlier one.
        DrawRect(Color, float(Center.X) + (float(Box.Center.X) - Sx * 0.5f - Mx) * K,
                 float(Center.Y) + (-float(Box.Center.Z) - Sz * 0.5f - Mv) * K, Sx * K, Sz * K);
    }
}

// Weapon has to be the definition of Player.CurrentWeapon, as DrawHUD passes it: the limit is read
// from one and the count from the other.
void AZDHUD::DrawAmmo(const AZDCharacter& Player, const FZDWeaponDef& Weapon, float S)
{
    const float X = Canvas->ClipX - 170.0f * S;
    const float ClipY = Canvas->ClipY;
    const FAmmoReadout Ammo = ReadAmmo(Player, Weapon, Player.CurrentWeapon);
    DrawHudText(Ammo.Text, X, ClipY - 110.0f * S, 6.6f * S, Ammo.bEmpty ? ZDColors::Red : Weapon.Color, false);
    DrawHudText(TEXT("AMMO"), X, ClipY - 52.0f * S, 2.4f * S, DimWhite(0.7f), false);
}

void AZDHUD::DrawScore(const AZDGameMode& Mode, float S)
{
    DrawHudText(FString::Printf(TEXT("%d"), Mode.Score), 40.0f * S, 30.0f * S, 6.0f * S, ZDColors::Gold, false);
    DrawHudText(FString::Printf(TEXT("SECTOR %d   POPS %d"), Mode.Sector, Mode.Pops), 40.0f * S, 86.0f * S, 2.7f * S,
                DimWhite(0.8f), false);
    // A combo shows from 2 upwards, and its number stops at 8 even when Mode.Combo goes higher.
    if (Mode.Combo >= 2)
    {
        DrawHudText(FString::Printf(TEXT("COMBO x%d"), FMath::Min(Mode.Combo, 8)), 40.0f * S, 114.0f * S, 3.6f * S,
                    ZDColors::Pink, false);
        // The bar stays full while ComboTimer is 2.5 or more, then shrinks; at 1.25 it is 80 of
        // its 160 units long.
        DrawRect(ZDColors::Pink, 40.0f * S, 150.0f * S, 160.0f * S * FMath::Clamp(0.4f * Mode.ComboTimer, 0.0f, 1.0f),
                 4.0f * S);
    }
}

bool AZDHUD::DrawBossBar(float S)
{
    const AZDEnemy* Boss = nullptr;
    for (TActorIterator<AZDEnemy> It(GetWorld()); It; ++It)
    {
        const AZDEnemy* Enemy = *It;
        // Only the first match gets a bar, so two such enemies with LifeState 1 at once still show
        // one.
        if ((Enemy->Kind == EZDEnemyKind::Boss || Enemy->Kind == EZDEnemyKind::FanBoy) && Enemy->LifeState == 1)
        {
            Boss = Enemy;
            break;
        }
    }
    if (!Boss)
    {
        return false;
    }
    const float ClipX = Canvas->ClipX;
    const float Cx = ClipX * 0.5f;
    DrawHudText(Boss->Kind == EZDEnemyKind::Boss ? TEXT("THE OVERCLOCKED OVERLORD") : TEXT("FOREMAN FAN-BOY"), Cx,
                30.0f * S, 3.6f * S, ZDColors::Red, true);
    DrawRect(FLinearColor(0.1f, 0.02f, 0.02f, 0.9f), ClipX / 4.0f, 70.0f * S, ClipX / 2.0f, 18.0f * S);
    const float F = FMath::Clamp(Boss->Health / Boss->MaxHealth, 0.0f, 1.0f);
    DrawRect(F > 0.5f ? ZDColors::Red : ZDColors::Orange, ClipX / 4.0f, 70.0f * S, F * ClipX / 2.0f, 18.0f * S);
    // The bar spans the middle half of the screen, so the screen centre is its half-health point.
    // This tick marks where the fill turns orange.
    DrawRect(ZDColors::Gold, Cx - 1.0f, 70.0f * S - 3.0f, 2.0f, 24.0f * S);
    return true;
}

void AZDHUD::DrawBanners(const AZDGameMode& Mode, float S)
{
    const float Cx = Canvas->ClipX * 0.5f;
    const float Cy = Canvas->ClipY * 0.5f;
    for (const FZDBanner& Banner : Mode.Banners)
    {
        // In over 0.12 s, out over the last 0.3 s; it starts 1.4 times its resting size.
        const float FadeIn = FMath::Clamp(8.333334f * Banner.Age, 0.0f, 1.0f);
        const float FadeOut = FMath::Clamp(3.333333f * (Banner.Duration - Banner.Age), 0.0f, 1.0f);
        // The smaller fade wins, so a banner with a Duration under 0.42 s never becomes fully
        // opaque.
        const FLinearColor Color = WithAlpha(Banner.Color, FMath::Min(FadeIn, FadeOut));
        const float PixelSize =
            Banner.bBig ? ((1.0f - FadeIn) * 2.88f + 7.2f) * S : ((1.0f - FadeIn) * 1.56f + 3.9f) * S;
        // The position depends only on the size class, so two big banners alive together are drawn
        // over each other.
        const float Y = Banner.bBig ? 0.26f * Canvas->ClipY : Cy + 70.0f * S;
        DrawHudText(Banner.Text, Cx, Y, PixelSize, Color, true);
    }
}

void AZDHUD::DrawDeathScreen(const AZDGameMode& Mode, const AZDCharacter& Player, float S)
{
    if (Player.Health > 0.0f)
    {
        return;
    }
    const float Cx = Canvas->ClipX * 0.5f;
    const float Cy = Canvas->ClipY * 0.5f;
    // The tint deepens with DeathTimer and stops at 0.6, reached at 1.5, so the scene stays partly
    // visible. The texts appear at once.
    DrawRect(FLinearColor(0.1f, 0.0f, 0.0f, FMath::Clamp(0.4f * Mode.DeathTimer, 0.0f, 0.6f)), 0.0f, 0.0f,
             Canvas->ClipX, Canvas->ClipY);
    DrawHudText(TEXT("YOU GOT POPPED!"), Cx, Cy - 60.0f * S, 9.0f * S, ZDColors::Orange, true);
    DrawHudText(TEXT("rebooting the sector..."), Cx, Cy + 30.0f * S, 3.0f * S, DimWhite(0.8f), true);
}
