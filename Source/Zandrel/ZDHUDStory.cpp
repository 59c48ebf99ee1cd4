// The story-floor intro cards, the story floor's own layer and the arena sectors' room objective.
#include <cmath>
#include <cstdlib>

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "ZDCharacter.h"
#include "ZDGameMode.h"
#include "ZDHUD.h"
#include "ZDLevel.h"
#include "ZDPixelFont.h"
#include "Zandrel.h"

using namespace ZDHud;

namespace
{
// Length of each of the four intro pages, so the whole story runs 20 seconds. Page choice and fade
// in DrawIntroStory both derive from it.
constexpr float IntroPageSeconds = 5.0f;
constexpr float NoticeLife = 6.0f;
// Characters per second. A notice two seconds old has 90 characters typed, and NoticeLife caps the
// typing at 270.
constexpr float NoticeTypingRate = 45.0f;
constexpr float LockdownLife = 3.5f;
constexpr int32 GlitchStripes = 26;
const FLinearColor StoryWhite(0.9f, 0.97f, 1.0f, 1.0f);

float Frac(float Value)
{
    // Floor, unlike a cast to int, rounds towards minus infinity, so negative input also lands in
    // 0 to 1: -0.25 gives 0.75.
    return Value - std::floor(Value);
}

// C runtime rand() as a fraction of its range.
float RandUnit()
{
    // 32767 is RAND_MAX in Microsoft's C runtime. The result can be exactly 1.0, so code that
    // turns it into an index has to clamp, as DrawWakeGlitch does for its hue.
    return float(std::rand()) / 32767.0f;
}

// How many leading characters of Text fit within MaxWidth at PixelSize.
int32 CharactersThatFit(const FString& Text, float PixelSize, float MaxWidth)
{
    int32 Count = Text.Len();
    // Drops one character at a time from the end and measures again. Empty text skips the loop,
    // and a width too small for even one character ends at 0, so Left(Count) then yields an empty
    // string.
    while (Count > 0 && MeasurePixelText(Text.Left(Count), PixelSize).X > MaxWidth)
    {
        --Count;
    }
    return Count;
}
}

// Draws one frame of the intro purely from Mode.IntroTimer; the HUD keeps no page state of its
// own. At T = 7.3 the page is 1 and U, the time within that page, is 2.3.
void AZDHUD::DrawIntroStory(const AZDGameMode& Mode, float Scale)
{
    const float S = Scale;
    const float ClipX = Canvas->ClipX;
    const float ClipY = Canvas->ClipY;
    const float Cx = ClipX * 0.5f;
    const float T = Mode.IntroTimer;
    // The clamp holds page 3 once the timer passes 20 seconds. U then grows beyond 5 and the alpha
    // A settles at 0, so the last captions stay faded out.
    const int32 Page = FMath::Clamp(int32(T / IntroPageSeconds), 0, 3);
    const float U = T - IntroPageSeconds * float(Page);
    // In over 0.5 s, out over the last 0.4 s of the page.
    const float A = FMath::Min(FMath::Clamp(2.0f * U, 0.0f, 1.0f), FMath::Clamp(2.5f * (IntroPageSeconds - U), 0.0f, 1.0f));
    // Real time keeps running while the game is paused, so lights, fans and blinking go on. The
    // page itself follows IntroTimer instead.
    const float R = GetWorld() ? GetWorld()->GetRealTimeSeconds() : 0.0f;
    const FLinearColor Title(1.0f, 1.0f, 1.0f, A);

    // The first two pages hide the world behind an opaque fill that ignores A. Their drawings
    // therefore fade against the dark backdrop and the scene never shows through between them.
    if (Page <= 1)
    {
        DrawRect(FLinearColor(0.01f, 0.01f, 0.02f, 1.0f), 0.0f, 0.0f, ClipX, ClipY);
    }
    else
    {
        // The intro camera's flight shows between the bars.
        const FLinearColor Black(0.0f, 0.0f, 0.0f, 1.0f);
        // The bars leave the band from 0.12 to 0.82 of the height open. Captions of pages 2 and 3
        // start at 0.85, inside the lower bar, so they stay readable over whatever the camera
        // shows.
        DrawRect(Black, 0.0f, 0.0f, ClipX, 0.12f * ClipY);
        DrawRect(Black, 0.0f, 0.82f * ClipY, ClipX, 0.18f * ClipY);
    }

    if (Page == 0)
    {
        // The warehouse: rows of racks with blinking status lights.
        for (int32 I = 0; I < 7; ++I)
        {
            for (int32 J = 0; J < 24; ++J)
            {
                // 24 columns of 1/30 width starting at 0.1 reach exactly 0.9 of the screen. The 7
                // rows of 1/14 height end at 0.65, above the captions at 0.72.
                const float X = 0.1f * ClipX + float(J) * ClipX / 30.0f;
                const float Y = 0.15f * ClipY + float(I) * ClipY / 14.0f;
                // Each row is 6 percent of a cell narrower than the one above: the top row uses
                // the full cell, the seventh 0.64 of it, before the 4 pixel gap is taken off.
                DrawRect(FLinearColor(0.12f, 0.13f, 0.16f, A), X + 2.0f, Y + 2.0f,
                         (1.0f - 0.06f * float(I)) * ClipX / 30.0f - 4.0f, ClipY / 14.0f - 6.0f);
                // The modulo gives every rack a whole rate of 1 to 5 blinks per second, and the
                // 0.37 and 0.71 offsets shift the phases. Rack I = 1, J = 2 has 13 % 5 + 1 = 4
                // blinks per second.
                const float V = Frac(float((7 * I + 3 * J) % 5 + 1) * R + 0.37f * float(I) + 0.71f * float(J));
                DrawRect(V < 0.5f ? FLinearColor(0.2f, 1.0f, 0.4f, A) : FLinearColor(0.1f, 0.25f, 0.15f, A), X + 6.0f,
                         Y + 6.0f, 4.0f * S, 4.0f * S);
                DrawRect(FLinearColor(0.0f, 0.6f, 1.0f, 0.6f * A), X + 14.0f * S, Y + 6.0f, 4.0f * S, 4.0f * S);
            }
        }
        DrawLabel(TEXT("SOMEWHERE, IN A GIANT WAREHOUSE,"), Cx, 0.72f * ClipY, Title, 1.4f * S, true);
        DrawLabel(TEXT("A THOUSAND MACHINES MINE COINS ALL DAY."), Cx, 0.72f * ClipY + 46.0f * S, Title, 1.4f * S,
                  true);
    }
    else if (Page == 1)
    {
        // One rig close up, slowly growing.
        const float Z = 1.0f + 0.03f * U;
        // Half the width of 0.34 is taken off the centre, so the rig grows evenly to both sides.
        // Top stays fixed and the height grows downwards: at U = 5, Z is 1.15 and the bottom edge
        // lies at 0.603 of the screen, still above the caption.
        const float X0 = Cx - 0.17f * ClipX * Z;
        const float Top = 0.12f * ClipY;
        const float W = 0.34f * ClipX * Z;
        DrawPanel(X0, Top, W, 0.42f * ClipY * Z, FLinearColor(0.16f, 0.17f, 0.2f, A),
                  FLinearColor(0.35f, 0.37f, 0.42f, A), 6.0f);
        // 0.0442 is 0.13 of the rig's 0.34 width. With fan centres 0.28 of W apart and a diameter
        // of 0.26, neighbouring fans keep a narrow gap; change these numbers together.
        const float Radius = 0.0442f * ClipX * Z;
        for (int32 K = 0; K < 3; ++K)
        {
            const float Fx = X0 + (0.22f + 0.28f * float(K)) * W;
            const float Fy = Top + 0.189f * ClipY * Z;
            DrawPanel(Fx - Radius, Fy - Radius, 2.0f * Radius, 2.0f * Radius, FLinearColor(0.05f, 0.05f, 0.07f, A),
                      FLinearColor(0.2f, 0.8f, 0.4f, A), 3.0f);
            // Nine radians per second, with each fan one radian ahead of the last so the blades
            // don't move in step. The blade is a single line through the hub, from one rim to the
            // other.
            const float Angle = 9.0f * R + float(K);
            const float Bx = Radius * std::cos(Angle);
            const float By = Radius * std::sin(Angle);
            DrawLine(Fx - Bx, Fy - By, Fx + Bx, Fy + By, FLinearColor(0.3f, 0.9f, 0.5f, A), 3.0f);
        }
        // The plate spans 0.32 to 0.68 of the rig's width, which centres it on Cx where its label
        // is drawn. All its measures carry Z so it stays in place on the growing rig.
        DrawPanel(X0 + 0.1088f * ClipX * Z, Top + 0.3276f * ClipY * Z, 0.1224f * ClipX * Z, 0.0504f * ClipY * Z,
                  FLinearColor(0.95f, 0.85f, 0.4f, A), FLinearColor(0.2f, 0.2f, 0.2f, A), 2.0f);
        DrawLabel(TEXT("RIG #742"), Cx, Top + 0.336f * ClipY * Z, FLinearColor(0.1f, 0.1f, 0.12f, A), 1.2f * S, true);
        DrawLabel(TEXT("THIS STORY HAPPENS INSIDE ONE OF THEM."), Cx, 0.72f * ClipY, Title, 1.4f * S, true);
        DrawLabel(TEXT("NOBODY WILL EVER NOTICE."), Cx, 0.72f * ClipY + 46.0f * S, FLinearColor(0.7f, 0.7f, 0.75f, A),
                  1.2f * S, true);
    }
    else if (Page == 2)
    {
        // A 0.6 s cycle, half at full strength and half at 0.3, so the warning dims but doesn't
        // vanish. It is multiplied by A below to fade with the page.
        const float Blink = std::fmod(R, 0.6f) < 0.3f ? 1.0f : 0.3f;
        DrawLabel(TEXT("INSIDE LIVES THE COIN MINING ARMY."), Cx, 0.85f * ClipY, Title, 1.3f * S, true);
        DrawLabel(TEXT("THEY CHIP AWAY AT BLOCKS OF BITS. FOREVER. THE MORE THEY MINE, THE HOTTER IT GETS."), Cx,
                  0.85f * ClipY + 40.0f * S, FLinearColor(0.8f, 0.85f, 0.9f, A), 0.9f * S, true);
        DrawLabel(TEXT("MORE COOLANT"), Cx, 0.15f * ClipY, FLinearColor(1.0f, 0.2f, 0.1f, Blink * A), 1.6f * S, true);
    }
    else
    {
        DrawLabel(TEXT("THIS IS DOT. WORKER #4,096,001."), Cx, 0.85f * ClipY, Title, 1.3f * S, true);
        DrawLabel(TEXT("HE HAS MINED BLOCK 0X7F3 EVERY. SINGLE. DAY."), Cx, 0.85f * ClipY + 40.0f * S,
                  FLinearColor(0.8f, 0.85f, 0.9f, A), S, true);
    }
    // Uses a fixed alpha instead of A, so the hint stays visible through the page fades. Only the
    // text is drawn here; no input is read.
    DrawHudText(TEXT("CLICK TO SKIP"), ClipX - 140.0f * S, ClipY - 40.0f * S, 2.1f * S,
                FLinearColor(0.6f, 0.6f, 0.65f, 0.8f), true);
}

// Looks the level up once and hands it to the parts that need it. The call order is the stacking
// order on the canvas: the glitch stripes cover everything before them, while the floor statistics
// come last and stay readable on top.
void AZDHUD::DrawFloorOneOverlay(const AZDGameMode& Mode, const AZDCharacter& Player, float Scale)
{
    const AZDLevel* Level = AZDLevel::FindLevel(GetWorld());
    if (!Level)
    {
        return;
    }
    DrawFloorObjective(*Level, Player, Scale);
    DrawCoolantMeter(*Level, Scale);
    DrawFloorStatus(*Level, Player, Scale);
    DrawNoticeBox(Mode, Scale);
    DrawPromptBox(Mode, Scale);
    DrawLockdownAlert(Mode, Scale);
    DrawWakeGlitch(Mode, Scale);
    DrawFloorStats(Mode, *Level, Scale);
}

// Picks the first unfinished step of the story. The checks run in story order, so a later goal is
// not shown while an earlier one is open, even if its own condition is already met.
void AZDHUD::DrawFloorObjective(const AZDLevel& Level, const AZDCharacter& Player, float S)
{
    // Room states are 0 for waiting, 1 for fighting and 2 for cleared, as set by StartRoom and
    // OnRoomCleared. A floor without a valid fan bay counts as 0.
    const int32 FanBay = Level.Rooms.IsValidIndex(Level.FanBayIndex) ? Level.Rooms[Level.FanBayIndex].State : 0;
    // The boss bar tells the fan bay's fight, whatever else is still to do.
    if (FanBay == 1)
    {
        return;
    }
    const TCHAR* Objective = nullptr;
    if (Level.bAwake == 0)
    {
        Objective = TEXT("MINE BLOCK 0X7F3");
    }
    else if ((Player.OwnedWeapons & 1) == 0)
    {
        // Only bit 0 of OwnedWeapons counts here; other weapons do not move the objective on.
        Objective = TEXT("SNEAK OUT. FIND A WEAPON IN THE SECURITY OFFICE");
    }
    else if (!Player.bHasSword)
    {
        Objective = TEXT("CHECK YOUR OLD LOCKER");
    }
    else if (FanBay == 0)
    {
        Objective = TEXT("REACH THE FAN BAY. SMASH RIGS FOR COOLANT");
    }
    else
    {
        // State 1 returned at the top and 0 took the branch above, so the fan bay has been cleared
        // by now.
        Objective = Level.bHasBlueKey ? TEXT("TAKE THE ELEVATOR UP") : TEXT("GRAB THE BLUE KEY");
    }
    DrawLabel(Objective, Canvas->ClipX * 0.5f, 22.0f * S, StoryWhite, S, true);
}

// Shows nothing until the coolant drains or bAwake rises above 0. The colours, the pulse and the
// central warning all hang on the same bLow test, so they switch together below 25.
void AZDHUD::DrawCoolantMeter(const AZDLevel& Level, float S)
{
    if (!Level.bCoolantDraining && Level.bAwake <= 0)
    {
        return;
    }
    const float C = Level.Coolant;
    const float Q = C / 100.0f;
    const bool bLow = Q < 0.25f;
    // Runs on game time so the pulse stops while paused.
    const float GameTime = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0f;
    // Swings between 0 and 1 about every 0.63 s while low, and is a constant 1 otherwise.
    const float Pulse = bLow ? 0.5f + 0.5f * std::sin(10.0f * GameTime) : 1.0f;
    const float X0 = Canvas->ClipX - 300.0f * S;
    DrawPanel(X0 - 4.0f, 40.0f * S - 4.0f, 260.0f * S + 8.0f, 18.0f * S + 8.0f, FLinearColor(0.0f, 0.02f, 0.05f, 0.8f),
              FLinearColor(0.2f, 0.6f, 0.8f, 1.0f), 2.0f);
    const FLinearColor Cell = bLow ? FLinearColor(1.0f, 0.2f, 0.1f, Pulse) : FLinearColor(0.2f, 0.8f, 1.0f, 1.0f);
    // A cell lights once the level reaches the middle of its 5 percent slot. At 50 percent cell 9
    // needs 0.475 and lights, cell 10 needs 0.525 and does not, so ten show; from 97.5 percent all
    // 20 are lit.
    for (int32 J = 0; J < 20 && Q >= 0.05f * float(J) + 0.025f; ++J)
    {
        DrawRect(Cell, X0 + 1.0f + 13.0f * S * float(J), 40.0f * S, 13.0f * S - 2.0f, 18.0f * S);
    }
    // Adding 0.5 before the floor rounds to the nearest percent. 24.6 therefore reads 25% while
    // bLow, which tests the unrounded value, already holds.
    DrawHudText(FString::Printf(TEXT("COOLANT %d%%"), int32(std::floor(C + 0.5f))), X0, 66.0f * S, 2.4f * S,
                bLow ? FLinearColor(1.0f, 0.3f, 0.2f, Pulse) : FLinearColor(0.6f, 0.9f, 1.0f, 1.0f), false);
    if (bLow)
    {
        DrawLabel(TEXT("MORE COOLANT!"), Canvas->ClipX * 0.5f, 0.18f * Canvas->ClipY,
                  FLinearColor(1.0f, 0.2f, 0.1f, Pulse), 1.4f * S, true);
    }
}

// Each entry has its own fixed x position, so a missing key or an upright player leaves a gap and
// the other labels don't move.
void AZDHUD::DrawFloorStatus(const AZDLevel& Level, const AZDCharacter& Player, float S)
{
    const float Y = Canvas->ClipY - 160.0f * S;
    const float Pixel = 2.4f * S;
    if (Player.bHasSword)
    {
        DrawHudText(TEXT("F: SWORD"), 40.0f * S, Y, Pixel, FLinearColor(0.0f, 0.65f, 1.0f, 1.0f), false);
    }
    else
    {
        DrawHudText(TEXT("F: BATON"), 40.0f * S, Y, Pixel, FLinearColor(0.8f, 0.7f, 0.5f, 1.0f), false);
    }
    if (Level.bHasBlueKey)
    {
        DrawHudText(TEXT("BLUE KEY"), 240.0f * S, Y, Pixel, ZDColors::Cyan, false);
    }
    if (Player.bIsCrouched)
    {
        DrawHudText(TEXT("SNEAKING"), 420.0f * S, Y, Pixel, FLinearColor(0.7f, 0.7f, 0.9f, 1.0f), false);
    }
}

void AZDHUD::DrawNoticeBox(const AZDGameMode& Mode, float S)
{
    if (Mode.NoticeText.IsEmpty() || Mode.NoticeAge >= NoticeLife)
    {
        return;
    }
    // The font pixel is rounded to whole screen pixels, which keeps the glyphs sharp: a scale of
    // 1.5 gives floor(3.5) = 3.
    const float K = std::floor(2.0f * S + 0.5f);
    // Opaque until 5.5 s, then out over the last half second; at 5.75 s it is 0.5.
    const float A = FMath::Clamp(2.0f * (NoticeLife - Mode.NoticeAge), 0.0f, 1.0f);
    const FString Prefix = TEXT("PA: ");
    // Sized for the whole notice while it types itself out, but never wider than 0.45 of the screen.
    const float Full = float(MeasurePixelText(Prefix + Mode.NoticeText, K).X);
    const float W = FMath::Min(0.45f * Canvas->ClipX, Full);
    DrawPanel(40.0f * S - 8.0f, 190.0f * S - 8.0f, W + 16.0f, 7.0f * K + 16.0f,
              FLinearColor(0.08f, 0.06f, 0.0f, 0.75f * A), FLinearColor(1.0f, 0.8f, 0.2f, A), 2.0f);
    // Only the notice is typed out, the prefix is there from the start. At 0.5 s, 22.5 truncates
    // to 22 characters, and the clamp stops at the end of the text.
    const int32 Typed = FMath::Clamp(int32(NoticeTypingRate * Mode.NoticeAge), 0, Mode.NoticeText.Len());
    FString Shown = Prefix + Mode.NoticeText.Left(Typed);
    // A notice longer than the box shows its beginning only, never a character past its edge.
    Shown = Shown.Left(CharactersThatFit(Shown, K, W));
    DrawPixelText(Canvas, Shown.ToUpper(), 40.0f * S, 190.0f * S, K, FLinearColor(1.0f, 0.85f, 0.3f, A),
                  FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
}

void AZDHUD::DrawPromptBox(const AZDGameMode& Mode, float S)
{
    const float A = Mode.GetCenterTextAlpha();
    if (A <= 0.0f)
    {
        return;
    }
    const float K = std::floor(2.4f * S + 0.5f);
    const float Cx = Canvas->ClipX * 0.5f;
    // Upper case comes before measuring, so the widths and the line break are computed on the very
    // string that is drawn.
    const FString Text = Mode.CenterText.ToUpper();
    FString Line1 = Text;
    FString Line2;
    float W = float(MeasurePixelText(Text, K).X);
    float H = 7.0f * K;
    if (W > 0.7f * Canvas->ClipX)
    {
        // Two lines, broken at the first space from the middle on.
        const int32 Space = Text.Find(TEXT(" "), ESearchCase::CaseSensitive, ESearchDir::FromStart, Text.Len() / 2);
        if (Space != INDEX_NONE)
        {
            // The space at the break belongs to neither line. "PRESS E TO OPEN" has 15 characters,
            // the search starts at index 7 and finds a space there, giving "PRESS E" and "TO
            // OPEN". With no space from the middle on, the text stays on one line.
            Line1 = Text.Left(Space);
            Line2 = Text.Mid(Space + 1);
        }
        W = float(FMath::Max(MeasurePixelText(Line1, K).X, MeasurePixelText(Line2, K).X));
        // Two glyph rows of 7 font pixels with 3 between them. The second line is drawn 10 * K
        // below the first, so both numbers must change together.
        H = 17.0f * K;
    }
    const float Top = Canvas->ClipY - 250.0f * S;
    DrawPanel(Cx - W * 0.5f - 18.0f, Top, W + 36.0f, H + 24.0f, FLinearColor(0.0f, 0.02f, 0.06f, 0.82f * A),
              FLinearColor(0.3f, 0.9f, 1.0f, A), 3.0f);
    const FLinearColor Color(1.0f, 1.0f, 1.0f, A);
    const FLinearColor NoOutline(0.0f, 0.0f, 0.0f, 0.0f);
    DrawPixelText(Canvas, Line1, Cx - float(MeasurePixelText(Line1, K).X) * 0.5f, Top + 12.0f, K, Color, NoOutline);
    if (!Line2.IsEmpty())
    {
        DrawPixelText(Canvas, Line2, Cx - float(MeasurePixelText(Line2, K).X) * 0.5f, Top + 12.0f + 10.0f * K, K,
                      Color, NoOutline);
    }
}

// Runs entirely on Mode.LockdownAge: E handles the entrance, A combines entrance and exit. An age
// of 3.5 s or an empty title draws nothing.
void AZDHUD::DrawLockdownAlert(const AZDGameMode& Mode, float S)
{
    const float T = Mode.LockdownAge;
    if (T >= LockdownLife || Mode.LockdownTitle.IsEmpty())
    {
        return;
    }
    const float ClipX = Canvas->ClipX;
    const float ClipY = Canvas->ClipY;
    const float Cx = ClipX * 0.5f;
    // In over 0.2 s, out over the last 0.4 s; title and subtitle slide in from either side.
    const float E = FMath::Clamp(5.0f * T, 0.0f, 1.0f);
    const float A = FMath::Min(FMath::Clamp(2.5f * (LockdownLife - T), 0.0f, 1.0f), E);
    // Starts 0.3 of the screen width off centre and reaches 0 when E does. At T = 0.1, E is 0.5
    // and the title sits 0.15 of the width to the left, the subtitle as far to the right.
    const float Slide = (1.0f - E) * 0.3f * ClipX;
    DrawRect(FLinearColor(0.0f, 0.0f, 0.0f, 0.6f * A), 0.0f, 0.36f * ClipY, ClipX, 0.22f * ClipY);
    const FLinearColor Rule(1.0f, 0.75f, 0.1f, A);
    DrawRect(Rule, 0.0f, 0.36f * ClipY, ClipX, 4.0f);
    // Drawn 4 pixels up so the lower rule lies inside the dark band, which ends at 0.58.
    DrawRect(Rule, 0.0f, 0.58f * ClipY - 4.0f, ClipX, 4.0f);
    DrawLabel(Mode.LockdownTitle, Cx - Slide, 0.39f * ClipY, FLinearColor(1.0f, 0.6f, 0.1f, A), 3.2f * S, true);
    DrawLabel(Mode.LockdownSubtitle, Cx + Slide, 0.5f * ClipY, FLinearColor(1.0f, 1.0f, 1.0f, A), 1.2f * S, true);
}

// Scatters new random stripes on every drawn frame, which makes the flicker. Strength stays at
// 0.35 while GlitchTimer is 1 or more and falls in step with it below that.
void AZDHUD::DrawWakeGlitch(const AZDGameMode& Mode, float S)
{
    const float G = Mode.GlitchTimer;
    if (G <= 0.0f)
    {
        return;
    }
    const float ClipX = Canvas->ClipX;
    const float ClipY = Canvas->ClipY;
    const float Alpha = 0.35f * FMath::Min(G, 1.0f);
    for (int32 I = 0; I < GlitchStripes; ++I)
    {
        // Five draws per stripe, in this order.
        const float Y = RandUnit() * ClipY;
        const float H = (3.0f + 27.0f * RandUnit()) * S;
        // RandUnit can return 1.0, which would give 255; the minimum keeps the hue within 0 to
        // 254.
        const int32 Hue = FMath::Min(int32(255.0f * RandUnit()), 254);
        const float W = (0.3f + 0.7f * RandUnit()) * ClipX;
        // A stripe may begin up to 20 percent left of the screen and run past the right edge; the
        // canvas cuts off the rest.
        const float X = (-0.2f + 0.7f * RandUnit()) * ClipX;
        DrawRect(WithAlpha(FLinearColor::MakeFromHSV8(uint8(Hue), 230, 255), Alpha), X, Y, W, H);
    }
}

void AZDHUD::DrawFloorStats(const AZDGameMode& Mode, const AZDLevel& Level, float S)
{
    if (!Mode.bFloorComplete)
    {
        return;
    }
    const float Cx = Canvas->ClipX * 0.5f;
    const float Y = 0.38f * Canvas->ClipY;
    // Rounds before splitting into minutes and seconds, so 59.6 shows as 1:00 and not as 0:60.
    const int32 Seconds = int32(std::floor(Level.FloorTime + 0.5f));
    DrawLabel(FString::Printf(TEXT("TIME %d:%02d"), Seconds / 60, Seconds % 60), Cx, Y, StoryWhite, 1.2f * S, true);
    DrawLabel(FString::Printf(TEXT("POPS %d   SILENT POPS %d   TIMES SPOTTED %d"), Mode.Pops, Level.SilentPops,
                              Level.TimesSpotted),
              Cx, Y + 40.0f * S, StoryWhite, S, true);
    DrawHudText(Level.TimesSpotted == 0 ? TEXT("GHOST! NOBODY SAW YOU.")
                                        : TEXT("FLOOR 2 IS STILL UNDER CONSTRUCTION. THANKS FOR PLAYING!"),
                Cx, Y + 80.0f * S, 3.0f * S, ZDColors::Gold, true);
}

// Has two modes. While the player's room is fighting it shows the enemies left and the wave;
// otherwise it names the next goal and points a chevron at it.
void AZDHUD::DrawRoomObjective(float Scale)
{
    const AZDLevel* Level = AZDLevel::FindLevel(GetWorld());
    const APawn* Pawn = GetOwningPawn();
    if (!Level || !Pawn || Level->Rooms.Num() == 0)
    {
        return;
    }
    const float S = Scale;
    const float Cx = Canvas->ClipX * 0.5f;
    if (Level->Rooms.IsValidIndex(Level->CurrentRoom) && Level->Rooms[Level->CurrentRoom].State == 1)
    {
        const FZDRoom& Room = Level->Rooms[Level->CurrentRoom];
        FString Text =
            FString::Printf(TEXT("CLEAR %s:  %d LEFT"), *Room.Name, Level->CountAliveInRoom(Level->CurrentRoom));
        if (Room.Waves.Num() > 1)
        {
            // WaveIndex is -1 from StartRoom until the first wave spawns. The maximum makes that
            // opening delay read as wave 1.
            Text += FString::Printf(TEXT("   (WAVE %d/%d)"), FMath::Max(Room.WaveIndex + 1, 1), Room.Waves.Num());
        }
        DrawLabel(Text, Cx, 22.0f * S, Room.bLockdown ? ZDColors::Red : Room.Color, 1.1f * S, true);
        return;
    }

    // The first encounter room still to clear, else the last room, where the exit pad waits.
    int32 Target = INDEX_NONE;
    for (int32 I = 0; I < Level->Rooms.Num() && Target == INDEX_NONE; ++I)
    {
        const FZDRoom& Room = Level->Rooms[I];
        // Corridors and rooms without waves are passed over, since neither is announced as a goal.
        // The order is that of the Rooms array, not the distance to the player.
        if (Room.State != 2 && Room.Waves.Num() > 0 && !Room.bCorridor)
        {
            Target = I;
        }
    }
    const FString Text = Target != INDEX_NONE ? FString::Printf(TEXT("NEXT: %s"), *Level->Rooms[Target].Name)
                                              : FString(TEXT("FIND THE EXIT PAD"));
    if (Target == INDEX_NONE)
    {
        // BuildSector adds the boss room last, and OnRoomCleared puts the exit at that room's
        // centre, which is where Goal points.
        Target = Level->Rooms.Num() - 1;
    }
    DrawLabel(Text, Cx, 22.0f * S, White, S, true);

    const FZDRoom& Room = Level->Rooms[Target];
    // The bounds are cells of 100 units, so their sum times 50 is the centre. A room from x = -13
    // to 27 has its centre at 700.
    const FVector Goal((Room.X0 + Room.X1) * 50.0, (Room.Y0 + Room.Y1) * 50.0, 0.0);
    FVector Toward = Goal - Pawn->GetActorLocation();
    Toward.Z = 0.0;
    const double LengthSquared = Toward.SizeSquared();
    // Standing right on the goal gives a zero vector instead of a division by zero. F and R are
    // then 0 and the chevron shrinks to a point.
    Toward = LengthSquared < 1e-8 ? FVector::ZeroVector : Toward / std::sqrt(LengthSquared);
    const FVector2D View = ToViewFrame(Toward, Pawn->GetControlRotation().Yaw);
    const float F = float(View.X);
    const float R = float(View.Y);
    // A chevron around (cx, 72s) that points up when the target lies straight ahead.
    const float TipX = Cx + 14.0f * S * R;
    // Minus, because canvas y grows downwards. Straight ahead at S = 1 gives F = 1 and R = 0: the
    // tip is at y = 58, the base at 80 and the two ends 10 to either side.
    const float TipY = 72.0f * S - 14.0f * S * F;
    const float BaseX = Cx - 8.0f * S * R;
    const float BaseY = 72.0f * S + 8.0f * S * F;
    // (F, R) is at right angles to the chevron's axis (R, -F), so adding and subtracting it from
    // the base gives two equal wings at every heading.
    DrawLine(TipX, TipY, BaseX + 10.0f * S * F, BaseY + 10.0f * S * R, ZDColors::Gold, 3.0f);
    DrawLine(TipX, TipY, BaseX - 10.0f * S * F, BaseY - 10.0f * S * R, ZDColors::Gold, 3.0f);
}
