// Texts anchored to things in the world: door labels, awareness marks, speech bubbles and the
// comic pop burst of burst popups.
#include <cmath>
#include <cstdlib>

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Pawn.h"
#include "ZDDoor.h"
#include "ZDEnemy.h"
#include "ZDGameMode.h"
#include "ZDHUD.h"
#include "ZDLevel.h"
#include "ZDPixelFont.h"

using namespace ZDHud;

namespace
{
// Both the cut-off distance and the point where the label's fade reaches zero, so a door label
// does not vanish abruptly.
constexpr float DoorLabelRange = 2600.0f;
constexpr float MarkRange = 4000.0f;
constexpr float BarkRange = 3500.0f;
// Used twice by DrawEnemyBarks, to drop old barks and to time their fade; the two uses have to
// agree.
constexpr float BarkLife = 1.8f;

// Calls Draw (actor, screen point, distance) for every actor of the class whose anchor lies
// within Range of the owning pawn and in front of the camera. Anchor returns false to skip an
// actor; distance is checked before projecting so far things are never projected.
template <typename TActor, typename TAnchor, typename TDraw>
void ForEachAnchorInView(const AHUD& Hud, float Range, TAnchor&& Anchor, TDraw&& Draw)
{
    const APawn* Pawn = Hud.GetOwningPawn();
    if (!Pawn)
    {
        return;
    }
    const FVector Viewer = Pawn->GetActorLocation();
    for (TActorIterator<TActor> It(Hud.GetWorld()); It; ++It)
    {
        const TActor& Actor = **It;
        FVector Point;
        // Anchor runs first and may reject an actor from its own state, which spares the distance
        // and projection work.
        if (!Anchor(Actor, Point))
        {
            continue;
        }
        // Measured from the pawn, not from the camera, although the projection below uses the
        // camera's view.
        const float Distance = float(FVector::Dist(Viewer, Point));
        if (Distance > Range)
        {
            continue;
        }
        const FVector Screen = Hud.Project(Point);
        if (Screen.Z <= 0.0)
        {
            continue;
        }
        Draw(Actor, float(Screen.X), float(Screen.Y), Distance);
    }
}

// Rounds to the nearest whole pixel, halves upwards: 3.4 becomes 3 and 3.5 becomes 4. Sizes below
// 0.5 become 0, so a caller that needs visible text has to set its own minimum.
float SnapPixel(float Size)
{
    return std::floor(Size + 0.5f);
}
}

void AZDHUD::DrawDoorLabels(float Scale)
{
    const AZDLevel* Level = AZDLevel::FindLevel(GetWorld());
    if (!Level)
    {
        return;
    }
    auto Anchor = [](const AZDDoor& Door, FVector& Out) {
        // Center is taken as the middle of the door's height, which puts the anchor 70 units above
        // its top edge.
        Out = Door.Center + FVector(0.0, 0.0, Door.Height * 0.5 + 70.0);
        return true;
    };
    ForEachAnchorInView<AZDDoor>(*this, DoorLabelRange, Anchor, [&](const AZDDoor& Door, float X, float Y, float D) {
        // Both the alive count and the room lookup below use this index, so a door without a valid
        // room gets no label, even when locked.
        if (!Level->Rooms.IsValidIndex(Door.RoomIndex))
        {
            return;
        }
        // Fully opaque up to 2000 units, half at 2300 and gone at 2600.
        const float A = FMath::Clamp((DoorLabelRange - D) * 0.001666667f, 0.0f, 1.0f);
        // Size falls with distance: 1 at 900 units, held at 1.4 nearer than about 643 and at 0.55
        // beyond about 1636. The lower limit on D keeps the division valid when the viewer stands
        // at the anchor.
        const float K = FMath::Clamp(900.0f / FMath::Max(D, 1.0f), 0.55f, 1.4f) * Scale;
        // A locked door shows the notice and the number of enemies left in place of the room's
        // name.
        if (Door.bLocked)
        {
            DrawLabel(TEXT("LOCKED"), X, Y - 30.0f * K, FLinearColor(1.0f, 0.05f, 0.1f, A), 1.2f * K, true);
            DrawLabel(FString::Printf(TEXT("POP %d MORE"), Level->CountAliveInRoom(Door.RoomIndex)), X, Y,
                      FLinearColor(1.0f, 0.8f, 0.0f, A), K, true);
            return;
        }
        const FZDRoom& Room = Level->Rooms[Door.RoomIndex];
        DrawLabel(Room.Name, X, Y, WithAlpha(Room.Color, A), K, true);
    });
}

void AZDHUD::DrawAwarenessMarks(float Scale)
{
    // Spotted the player, or an unaware enemy starting to notice it.
    auto Anchor = [](const AZDEnemy& Enemy, FVector& Out) {
        // The extra 40 units lift the mark above the point where DrawEnemyBarks anchors its speech
        // bubble.
        Out = Enemy.GetActorLocation() + FVector(0.0, 0.0, Enemy.HalfHeight + 25.0 + 40.0);
        return Enemy.AlertMark > 0.0f || (Enemy.bUnaware && Enemy.Suspicion >= 0.03f);
    };
    ForEachAnchorInView<AZDEnemy>(*this, MarkRange, Anchor, [&](const AZDEnemy& Enemy, float X, float Y, float D) {
        const float K = FMath::Clamp(1200.0f / FMath::Max(D, 1.0f), 0.7f, 1.6f) * Scale;
        // AlertMark wins over suspicion, so an enemy never shows both signs in one frame.
        if (Enemy.AlertMark > 0.0f)
        {
            // Pops in larger and settles over its first 0.4 s; fades over its last second.
            const float M = Enemy.AlertMark;
            const float P = SnapPixel((FMath::Max(M - 1.2f, 0.0f) * 5.4f + 6.0f) * K);
            const float C = FMath::Clamp(M, 0.0f, 1.0f);
            const FVector2D Size = MeasurePixelText(TEXT("!"), P);
            // Subtracting the full text height puts the bottom of the mark on the anchor, so it
            // grows upwards as it pops.
            DrawPixelText(Canvas, TEXT("!"), X - float(Size.X) * 0.5f, Y - float(Size.Y), P,
                          FLinearColor(1.0f, 0.15f, 0.1f, C), FLinearColor(0.0f, 0.0f, 0.0f, C));
            return;
        }
        // Yellow turning orange-red as suspicion builds.
        const float Q = Enemy.Suspicion;
        const float P = SnapPixel(4.0f * K);
        // From (1, 0.95, 0.4) at no suspicion to (1, 0.35, 0.1) at full.
        const FLinearColor Color(1.0f, 0.95f - 0.6f * Q, 0.4f - 0.3f * Q, 1.0f);
        const FVector2D Size = MeasurePixelText(TEXT("?"), P);
        DrawPixelText(Canvas, TEXT("?"), X - float(Size.X) * 0.5f, Y - float(Size.Y), P, Color,
                      FLinearColor(0.0f, 0.0f, 0.0f, 0.85f));
        DrawRect(FLinearColor(0.0f, 0.0f, 0.0f, 0.7f), X - 15.0f * K, Y + 4.0f, 30.0f * K, 5.0f * K);
        // A meter under the question mark that fills from the left; a suspicion of 0.5 covers 15
        // of its 30 units. The clamp keeps the fill inside the dark strip.
        DrawRect(Color, X - 15.0f * K, Y + 4.0f, FMath::Clamp(Q, 0.0f, 1.0f) * 30.0f * K, 5.0f * K);
    });
}

void AZDHUD::DrawEnemyBarks(float Scale)
{
    auto Anchor = [](const AZDEnemy& Enemy, FVector& Out) {
        Out = Enemy.GetActorLocation() + FVector(0.0, 0.0, Enemy.HalfHeight + 25.0);
        return !Enemy.BarkText.IsEmpty() && Enemy.BarkAge <= BarkLife;
    };
    ForEachAnchorInView<AZDEnemy>(*this, BarkRange, Anchor, [&](const AZDEnemy& Enemy, float X, float Y, float D) {
        const float G = Enemy.BarkAge;
        const float Wobble = std::sin(20.0f * G);
        const float A = FMath::Clamp((BarkLife - G) * 3.333333f, 0.0f, 1.0f);
        const float PopIn = FMath::Clamp(10.0f * G, 0.0f, 1.0f);
        // The bubble grows from 0.6 to its full size over the first 0.1 s, on top of a distance
        // factor that is 1 at 1400 units.
        const float K = (0.6f + 0.4f * PopIn) * FMath::Clamp(1400.0f / FMath::Max(D, 1.0f), 0.85f, 1.4f) * Scale;
        // Snapped before measuring so the bubble fits the drawn text exactly.
        const float U = FMath::Max(SnapPixel((3.0f + 0.12f * Wobble) * K), 2.0f);
        const FVector2D TextSize = MeasurePixelText(Enemy.BarkText, U);
        const float W = float(TextSize.X) + 4.0f * U;
        const float H = float(TextSize.Y) + 4.0f * U;
        const float Left = X - W * 0.5f;
        // The anchor marks the space under the bubble: its bottom edge floats about 18 units above
        // that point and bobs slightly with Wobble.
        const float Top = Y - H - (18.0f + 0.72f * Wobble) * K;
        const FLinearColor Paper(1.0f, 1.0f, 0.97f, A);
        // A dark rectangle one U larger on each side, drawn first so that its rim shows as the
        // border.
        DrawRect(FLinearColor(0.02f, 0.02f, 0.05f, A), Left - U, Top - U, W + 2.0f * U, H + 2.0f * U);
        DrawRect(Paper, Left, Top, W, H);
        // A stepped tail pointing down at the enemy.
        for (int32 I = 0; I < 4; ++I)
        {
            // The rows are 4, 3, 2 and 1 U wide and each is one U high, so the tail narrows to a
            // single pixel block.
            const float Step = float(4 - I) * U;
            DrawRect(Paper, X - Step * 0.5f, Top + H + float(I) * U, Step, U);
        }
        // The text starts 2 U in, half of the 4 U added to each dimension. Its outline is fully
        // transparent, since dark letters on light paper need none.
        DrawPixelText(Canvas, Enemy.BarkText, Left + 2.0f * U, Top + 2.0f * U, U,
                      FLinearColor(0.05f, 0.03f, 0.1f, A), FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
    });
}

void AZDHUD::DrawPopBurst(const FZDPopup& Popup, const FVector2D& ScreenPosition, float Scale)
{
    // Springs from 0.2 to 1.35 of its size, settles to 1 by 0.25 s, then pulses gently.
    const float G = Popup.Age;
    const float Pulse = G < 0.12f   ? 0.2f + 9.583334f * G
                        : G < 0.25f ? 1.35f - 2.692308f * (G - 0.12f)
                                    : 1.0f + 0.05f * std::sin(18.0f * G);
    // Opaque until 0.95 s and gone at 1.25 s. It also feeds Size below, so the burst shrinks to
    // 0.3 of its size as it disappears.
    const float Fade = FMath::Clamp((1.25f - G) * 3.333333f, 0.0f, 1.0f);
    const float Size = (0.7f * Fade + 0.3f) * Popup.Scale * Pulse;
    const float Pixel = 4.2f * Scale * Size;
    const FString Text = Popup.Text.ToUpper();
    const FVector2D TextSize = MeasurePixelText(Text, Pixel);
    // Long words set the star by their width, short ones by twice their height, so a very short
    // text still gets a star of reasonable size.
    const float StarSize = FMath::Max(2.0f * float(TextSize.Y), float(TextSize.X));

    // A rainbow cycling 240 degrees a second from the popup's own start.
    const float HueDegrees = std::fmod(36.0f * Popup.Phase + 240.0f * G, 360.0f);
    const FLinearColor Hue = FLinearColor::MakeFromHSV8(uint8(HueDegrees * 0.7083334f), 200, 255);

    const float Rotation = 2.0f * G * Popup.Spin + Popup.Phase;
    // Three stars from back to front: a dark one 1.15 times the outer radius of the next, which
    // leaves a rim, then the popup's colour, then a smaller rainbow one turning the other way at
    // 0.7 of the speed.
    DrawStarburst(ScreenPosition, 0.8625f * StarSize, 0.525f * StarSize, 10, Rotation,
                  FLinearColor(0.02f, 0.0f, 0.05f, 0.85f * Fade));
    DrawStarburst(ScreenPosition, 0.75f * StarSize, 0.465f * StarSize, 10, Rotation,
                  WithAlpha(Popup.Color, 0.9f * Fade));
    DrawStarburst(ScreenPosition, 0.54f * StarSize, 0.375f * StarSize, 10, -0.7f * Rotation,
                  WithAlpha(Hue, 0.7f * Fade));

    // One draw a frame: the coloured copies shake, with a bigger jump one frame in four.
    const bool bSmallJump = float(std::rand()) / 32767.0f >= 0.25f;
    // Rounded to whole pixels: with Scale x Size at 1 the shift is 1 pixel or 3. In a very small
    // burst it rounds to 0, and the coloured copies then lie exactly under the white text.
    const float Jitter = SnapPixel((bSmallJump ? 1.47f : 3.36f) * Scale * Size);
    const float Ox = float(ScreenPosition.X) - float(TextSize.X) * 0.5f;
    const float Oy = float(ScreenPosition.Y) - float(TextSize.Y) * 0.5f;
    const FLinearColor NoOutline(0.0f, 0.0f, 0.0f, 0.0f);
    // Magenta goes left and cyan right, both without outline. The white copy comes last and
    // unshifted, so the word stays readable and the colours show only as fringes.
    DrawPixelText(Canvas, Text, Ox - Jitter, Oy, Pixel, FLinearColor(1.0f, 0.0f, 0.6f, 0.75f * Fade), NoOutline);
    DrawPixelText(Canvas, Text, Ox + Jitter, Oy, Pixel, FLinearColor(0.0f, 1.0f, 1.0f, 0.75f * Fade), NoOutline);
    DrawPixelText(Canvas, Text, Ox, Oy, Pixel, FLinearColor(1.0f, 1.0f, 1.0f, Fade),
                  FLinearColor(0.02f, 0.0f, 0.06f, Fade));
}
