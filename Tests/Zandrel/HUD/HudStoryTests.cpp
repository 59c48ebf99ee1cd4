// The intro story cards, the story floor's overlay and the arena room objective with its arrow.
#include <cstdlib>

#include "HudFixture.h"

using namespace HudTest;

namespace
{
const FLinearColor StoryWhite(0.9f, 0.97f, 1.0f, 1.0f);

// Starts each case from a level without rooms, off the story floor and with the view along +X, so
// a case adds just the rooms and story state it needs. DrawFloor draws the story layer alone,
// while Draw runs the whole frame and so also shows which layer gives way to which.
class HudStory : public HudAtThePlayer
{
protected:
    void SetUp() override
    {
        HudAtThePlayer::SetUp();
        // A failed assertion in the base SetUp does not stop this function by itself, and the
        // lines below need a working Level.
        if (HasFatalFailure())
        {
            return;
        }
        // The game boots onto the story floor; these cases start from an empty sector.
        Level->bFloorOne = false;
        Level->Rooms.Reset();
        // Waiting spawns count as enemies of their room, so leftovers would falsify the counts of
        // the rooms added later.
        Level->PendingSpawns.Reset();
        Level->CurrentRoom = -1;
        // The objective's arrow is drawn relative to the view, so the yaw has to be known.
        Harness.GetPlayerController()->SetControlRotation(FRotator(0.0f, 0.0f, 0.0f));
    }

    // Adds a room two cells square and returns its index. State is 0 for a room not yet entered, 1
    // for one being fought in and 2 for a cleared one.
    int32 AddRoom(const TCHAR* Name, int32 X0, int32 Y0, int32 Waves, int32 State, bool bCorridor = false)
    {
        FZDRoom Room;
        Room.Name = Name;
        Room.X0 = X0;
        Room.Y0 = Y0;
        Room.X1 = X0 + 2;
        Room.Y1 = Y0 + 2;
        Room.Color = FLinearColor(0.55f, 0.15f, 1.0f, 1.0f);
        Room.bCorridor = bCorridor;
        Room.State = State;
        // The waves stay empty, because the objective line needs only their number.
        Room.Waves.SetNum(Waves);
        return Level->Rooms.Add(Room);
    }

    // The story floor's layer alone, on a Width x Height screen.
    void DrawFloor(int32 Width = 1280, int32 Height = 760)
    {
        // At the default height of 760 the scale is 1, so the cases can write positions as plain
        // pixels.
        const float S = HudScaleForHeight(float(Height));
        DrawOnly([&] { HUD->DrawFloorOneOverlay(*Mode, *Player, S); }, Width, Height);
    }

    // Finds the objective by its row instead of its words, so a case can also prove that there is
    // none. The pointer leads into Texts, so fetch it again after each draw.
    const FDecodedText* TextAtTop() const
    {
        for (const FDecodedText& Text : Texts)
        {
            if (Text.Y == 22.0f)
            {
                return &Text;
            }
        }
        return nullptr;
    }
};
}

TEST_F(HudStory, IntroCardsFadeInAndOutPageByPageWithTheSkipHintAlwaysAtFullStrength)
{
    // Pages change at 5 seconds: 0.1 before that a quarter of the alpha is left, which fits a fade
    // of 0.4 seconds, and at 5.0 the next page starts from 0. The row at 19.9 shows the same fade
    // on a later page.
    const struct
    {
        float Timer;
        const TCHAR* Line; // the page's first line
        float Alpha;
        bool bBackdrop;
    } Cases[] = {
        {4.9f, TEXT("SOMEWHERE, IN A GIANT WAREHOUSE,"), 0.25f, true},
        {5.0f, TEXT("THIS STORY HAPPENS INSIDE ONE OF THEM."), 0.0f, true},
        {7.0f, TEXT("THIS STORY HAPPENS INSIDE ONE OF THEM."), 1.0f, true},
        {10.5f, TEXT("INSIDE LIVES THE COIN MINING ARMY."), 1.0f, false},
        {19.9f, TEXT("THIS IS DOT. WORKER #4,096,001."), 0.25f, false},
    };
    for (const auto& Case : Cases)
    {
        Mode->IntroTimer = Case.Timer;
        Draw();
        const FDecodedText* Line = Find(Case.Line);
        if (Case.Alpha == 0.0f)
        {
            // At zero alpha the line is not emitted at all, rather than drawn transparent.
            EXPECT_EQ(Line, nullptr) << Case.Timer;
        }
        else
        {
            ASSERT_NE(Line, nullptr) << Case.Timer << ::testing::PrintToString(TextStrings(Texts));
            EXPECT_NEAR(Line->Color.A, Case.Alpha, 1e-4f) << Case.Timer;
            EXPECT_EQ(Line->Y, Snap(Case.bBackdrop ? 0.72f * 760.0f : 0.85f * 760.0f)) << Case.Timer;
        }
        // A page has either a backdrop over the full screen or two bars, the top 12 and the bottom
        // 18 percent, so exactly one of these layouts may be present.
        EXPECT_EQ(RectsAt(0.0f, 0.0f, 1280.0f, 760.0f).size(), Case.bBackdrop ? 1u : 0u) << Case.Timer;
        EXPECT_EQ(RectsAt(0.0f, 0.0f, 1280.0f, 0.12f * 760.0f).size(), Case.bBackdrop ? 0u : 1u) << Case.Timer;
        EXPECT_EQ(RectsAt(0.0f, 0.82f * 760.0f, 1280.0f, 0.18f * 760.0f).size(), Case.bBackdrop ? 0u : 1u);

        const FDecodedText* Skip = Find(TEXT("CLICK TO SKIP"));
        ASSERT_NE(Skip, nullptr) << Case.Timer;
        EXPECT_TRUE(SameColor(Skip->Color, FLinearColor(0.6f, 0.6f, 0.65f, 0.8f)));
        EXPECT_EQ(Skip->Y, 720.0f);
        // Centred on 1140, which is 140 in from the right edge.
        EXPECT_EQ(Skip->X, Snap(1140.0f - MeasurePixelText(TEXT("CLICK TO SKIP"), 2.1f).X * 0.5f));
        EXPECT_EQ(Find(TEXT("HEALTH")), nullptr) << "no play layer under the cards";
    }

    // The warehouse: 7 rows of 24 racks, each with two lights.
    Mode->IntroTimer = 2.0f;
    Draw();
    int32 Racks = 0;
    for (int32 I = 0; I < 7; ++I)
    {
        for (int32 J = 0; J < 24; ++J)
        {
            const float X = 0.1f * 1280.0f + float(J) * 1280.0f / 30.0f;
            const float Y = 0.15f * 760.0f + float(I) * 760.0f / 14.0f;
            // Racks narrow by 6 percent of a column per row: about 38.7 wide in the first row and
            // 23.3 in the last. Adding the number of matches, not just a yes, makes a rack drawn
            // twice break the total of 168.
            Racks += int32(RectsAt(X + 2.0f, Y + 2.0f, (1.0f - 0.06f * float(I)) * 1280.0f / 30.0f - 4.0f,
                                   760.0f / 14.0f - 6.0f)
                               .size());
        }
    }
    EXPECT_EQ(Racks, 7 * 24);
    EXPECT_EQ(RectsAt(0.1f * 1280.0f + 14.0f, 0.15f * 760.0f + 6.0f, 4.0f, 4.0f).size(), 1u) << "a blue light";
}

TEST_F(HudStory, RoomObjectiveCountsTheActiveRoomAndItsWaves)
{
    const int32 Arena = AddRoom(TEXT("Grid arena"), 10, 10, 3, 1);
    Level->Rooms[Arena].bLockdown = true;
    Level->CurrentRoom = Arena;
    // Four waiting spawns stand in for live enemies, since the room's count includes them; the
    // assertion below makes sure of that before the texts rely on it.
    for (int32 I = 0; I < 4; ++I)
    {
        FZDPendingSpawn Spawn;
        Spawn.RoomIndex = Arena;
        Spawn.Delay = 60.0f;
        Level->PendingSpawns.Add(Spawn);
    }
    ASSERT_EQ(Level->CountAliveInRoom(Arena), 4);
    // The wave is counted from 1 on screen, and an index of -1, before the first wave, also reads
    // as wave 1. A room with a single wave drops the wave part, and a lockdown turns the line red.
    const struct
    {
        int32 WaveIndex;
        int32 Waves;
        bool bLockdown;
        const TCHAR* Text;
    } Cases[] = {
        {0, 3, true, TEXT("CLEAR GRID ARENA:  4 LEFT   (WAVE 1/3)")},
        {-1, 3, true, TEXT("CLEAR GRID ARENA:  4 LEFT   (WAVE 1/3)")},
        {2, 3, false, TEXT("CLEAR GRID ARENA:  4 LEFT   (WAVE 3/3)")},
        {0, 1, false, TEXT("CLEAR GRID ARENA:  4 LEFT")},
    };
    for (const auto& Case : Cases)
    {
        Level->Rooms[Arena].WaveIndex = Case.WaveIndex;
        Level->Rooms[Arena].Waves.SetNum(Case.Waves);
        Level->Rooms[Arena].bLockdown = Case.bLockdown;
        Draw();
        const FDecodedText* Text = TextAtTop();
        ASSERT_NE(Text, nullptr) << ::testing::PrintToString(TextStrings(Texts));
        EXPECT_EQ(Text->Utf8(), FString(Case.Text).ToUtf8());
        EXPECT_EQ(Text->PixelSize, 3.0f);
        EXPECT_TRUE(SameColor(Text->Color, Case.bLockdown ? ZDColors::Red : Level->Rooms[Arena].Color));
        EXPECT_TRUE(LinesOf(ZDColors::Gold, 3.0f).empty()) << "no arrow inside the fight";
    }
}

TEST_F(HudStory, RoomObjectiveNamesTheNextRoomToClearAndItsArrowPointsThere)
{
    const FVector At = Player->GetActorLocation();
    // Rooms are laid out in cells around the player, so the directions hold wherever the player
    // stands.
    const int32 Cx = AZDLevel::CellOf(At.X);
    const int32 Cy = AZDLevel::CellOf(At.Y);
    // Cleared, a corridor, one without waves, then the target; the exit room last.
    AddRoom(TEXT("Spawn bay"), Cx - 1, Cy - 1, 1, 2);
    // This corridor is nearer than the target and comes earlier in the list, but it must still be
    // passed over.
    AddRoom(TEXT("Hallway"), Cx + 5, Cy, 1, 0, true);
    // A room without waves has nothing to clear, even though its state is 0.
    AddRoom(TEXT("Closet"), Cx - 10, Cy, 0, 0);
    const int32 Ahead = AddRoom(TEXT("Server farm"), Cx + 20, Cy - 1, 2, 0);
    const int32 Exit = AddRoom(TEXT("Exit"), Cx - 1, Cy + 20, 1, 2);

    // The chevron's two lines for a view turned by Yaw, and the unit direction to the room.
    std::vector<FCanvasElement> Lines;
    FVector Toward;
    // Turns the view, redraws the frame and refreshes both Lines and Toward, so the checks after
    // each call compare the same room and view.
    const auto DrawArrow = [&](int32 Room, float YawDegrees) {
        Harness.GetPlayerController()->SetControlRotation(FRotator(0.0f, YawDegrees, 0.0f));
        Draw();
        Lines = LinesOf(ZDColors::Gold, 3.0f);
        const FZDRoom& Target = Level->Rooms[Room];
        // Cells are 100 units wide, so the middle of a room is the mean of its edges times 100, or
        // their sum times 50: edges 30 and 32 give 3100.
        Toward = FVector((Target.X0 + Target.X1) * 50.0 - At.X, (Target.Y0 + Target.Y1) * 50.0 - At.Y, 0.0)
                     .GetSafeNormal();
    };

    // Straight ahead (+X at yaw 0): the tip above the middle, the arms below it on either side.
    DrawArrow(Ahead, 0.0f);
    const FDecodedText* Text = TextAtTop();
    ASSERT_NE(Text, nullptr) << ::testing::PrintToString(TextStrings(Texts));
    EXPECT_EQ(Text->Text, FString(TEXT("NEXT: SERVER FARM")));
    EXPECT_TRUE(SameColor(Text->Color, FLinearColor(0.85f, 0.97f, 1.0f, 1.0f)));
    ASSERT_EQ(Lines.size(), 2u);
    // The room's middle need not lie exactly on the player's axis, so the expected points use the
    // true direction instead of assuming (1, 0).
    const double F = Toward.X;
    const double R = Toward.Y;
    // The chevron turns about (640, 72), with its tip 14 ahead and its arms ending 8 behind and 10
    // to each side. For F = 1 and R = 0 the tip is at (640, 58) and the arms end at (650, 80) and
    // (630, 80).
    EXPECT_NEAR(Lines[0].Min.X, 640.0 + 14.0 * R, 1e-3);
    EXPECT_NEAR(Lines[0].Min.Y, 72.0 - 14.0 * F, 1e-3);
    EXPECT_NEAR(Lines[0].Max.X, 640.0 - 8.0 * R + 10.0 * F, 1e-3);
    EXPECT_NEAR(Lines[0].Max.Y, 72.0 + 8.0 * F + 10.0 * R, 1e-3);
    EXPECT_NEAR(Lines[1].Max.X, 640.0 - 8.0 * R - 10.0 * F, 1e-3);
    EXPECT_NEAR(Lines[1].Max.Y, 72.0 + 8.0 * F - 10.0 * R, 1e-3);
    EXPECT_LT(Lines[0].Min.Y, 60.0) << "points up";

    // Facing +Y the same room lies to the left; facing away, the arrow points down.
    DrawArrow(Ahead, 90.0f);
    ASSERT_EQ(Lines.size(), 2u);
    // The tip is 14 from the middle, so a clean left turn puts it near 626.
    EXPECT_LT(Lines[0].Min.X, 628.0) << "points left";
    EXPECT_NEAR(Lines[0].Min.Y, 72.0, 1.0);
    DrawArrow(Ahead, 180.0f);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_GT(Lines[0].Min.Y, 84.0) << "points down";

    // Everything cleared: the last room, where the exit pad is.
    Level->Rooms[Ahead].State = 2;
    DrawArrow(Exit, 0.0f);
    // The frame was redrawn, so the earlier pointer must not be reused.
    Text = TextAtTop();
    ASSERT_NE(Text, nullptr);
    EXPECT_EQ(Text->Text, FString(TEXT("FIND THE EXIT PAD")));
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_NEAR(Lines[0].Min.X, 640.0 + 14.0 * Toward.Y, 1e-3);
    // The exit lies 21 cells along +Y, which is to the right at yaw 0, so the tip is near 654.
    EXPECT_GT(Lines[0].Min.X, 650.0) << "toward +Y, to the right";

    // No rooms: nothing at all.
    Level->Rooms.Reset();
    Draw();
    EXPECT_EQ(TextAtTop(), nullptr);
    EXPECT_TRUE(LinesOf(ZDColors::Gold, 3.0f).empty());
}

TEST_F(HudStory, FloorObjectiveFollowsTheStoryAndHidesDuringTheFanBayFight)
{
    Level->bFloorOne = true;
    Level->FanBayIndex = AddRoom(TEXT("Fan bay"), 0, 0, 1, 0);
    // The rows follow the order of the steps, and the first open one wins. OwnedWeapons of 0 and 2
    // both leave the weapon step open, while 1 closes it. A fan bay index of 7 names no room and
    // must read as not reached, even though the real room's state is 2.
    const struct
    {
        int32 bAwake;
        int32 OwnedWeapons;
        bool bHasSword;
        int32 FanBayIndex; // -2: the room above
        int32 FanBayState;
        bool bHasBlueKey;
        const TCHAR* Text; // null: no objective line
    } Cases[] = {
        {0, 1, true, -2, 2, true, TEXT("MINE BLOCK 0X7F3")},
        {1, 0, true, -2, 2, true, TEXT("SNEAK OUT. FIND A WEAPON IN THE SECURITY OFFICE")},
        {1, 2, true, -2, 2, true, TEXT("SNEAK OUT. FIND A WEAPON IN THE SECURITY OFFICE")},
        {1, 1, false, -2, 2, true, TEXT("CHECK YOUR OLD LOCKER")},
        {1, 1, true, -2, 0, false, TEXT("REACH THE FAN BAY. SMASH RIGS FOR COOLANT")},
        {1, 1, true, 7, 2, false, TEXT("REACH THE FAN BAY. SMASH RIGS FOR COOLANT")},
        {1, 1, true, -2, 1, false, nullptr},
        // The fight hides the line even with earlier steps still open.
        {0, 1, true, -2, 1, true, nullptr},
        {1, 0, false, -2, 1, false, nullptr},
        {1, 1, true, -2, 2, false, TEXT("GRAB THE BLUE KEY")},
        {1, 1, true, -2, 2, true, TEXT("TAKE THE ELEVATOR UP")},
    };
    // Kept apart because the cases overwrite Level->FanBayIndex.
    const int32 FanBay = Level->FanBayIndex;
    for (const auto& Case : Cases)
    {
        Level->bAwake = Case.bAwake;
        Player->OwnedWeapons = Case.OwnedWeapons;
        Player->bHasSword = Case.bHasSword;
        Level->FanBayIndex = Case.FanBayIndex == -2 ? FanBay : Case.FanBayIndex;
        // Written through the saved index, since Level->FanBayIndex may point past the rooms in
        // this case.
        Level->Rooms[FanBay].State = Case.FanBayState;
        Level->bHasBlueKey = Case.bHasBlueKey;
        DrawFloor();
        const FDecodedText* Text = TextAtTop();
        if (!Case.Text)
        {
            // The message is evaluated only if the check fails, and then Text is not null.
            EXPECT_EQ(Text, nullptr) << Text->Utf8();
            continue;
        }
        ASSERT_NE(Text, nullptr) << FString(Case.Text).ToUtf8();
        EXPECT_EQ(Text->Utf8(), FString(Case.Text).ToUtf8());
        EXPECT_TRUE(SameColor(Text->Color, StoryWhite));
        EXPECT_EQ(Text->PixelSize, 3.0f);
    }

    // The status line: the melee weapon, the key and sneaking.
    Player->bHasSword = false;
    // Melee weapon, key and crouch are first all off and then all on, so each entry is seen in
    // both states.
    Level->bHasBlueKey = false;
    Player->bIsCrouched = false;
    DrawFloor();
    ASSERT_NE(Find(TEXT("F: BATON")), nullptr);
    EXPECT_EQ(Find(TEXT("F: BATON"))->Y, 600.0f);
    EXPECT_EQ(Find(TEXT("BLUE KEY")), nullptr);
    EXPECT_EQ(Find(TEXT("SNEAKING")), nullptr);
    Player->bHasSword = true;
    Level->bHasBlueKey = true;
    Player->bIsCrouched = true;
    DrawFloor();
    ASSERT_NE(Find(TEXT("F: SWORD")), nullptr);
    ASSERT_NE(Find(TEXT("BLUE KEY")), nullptr);
    EXPECT_TRUE(SameColor(Find(TEXT("BLUE KEY"))->Color, ZDColors::Cyan));
    EXPECT_EQ(Find(TEXT("BLUE KEY"))->X, 240.0f);
    ASSERT_NE(Find(TEXT("SNEAKING")), nullptr);
    EXPECT_EQ(Find(TEXT("SNEAKING"))->X, 420.0f);

    // In the frame the story floor's layer stands where the room objective would.
    Level->bAwake = 0;
    // The last row left the fan bay cleared, so the line is not hidden, and being asleep brings
    // back the first step. This time the whole frame is drawn.
    Draw();
    EXPECT_NE(Find(TEXT("MINE BLOCK 0X7F3")), nullptr);
}

TEST_F(HudStory, CoolantMeterLightsACellPerTwentiethAndPulsesRedWhenLow)
{
    Level->bFloorOne = true;
    Level->bAwake = 1;
    const float X0 = 1280.0f - 300.0f;
    // A started twentieth lights its cell: 24.9 / 5 = 4.98 gives 5 cells, and 2.5 gives 1. The
    // warning follows the raw value, so 24.9 is low and 25.0 is not, although both read 25%.
    const struct
    {
        float Coolant;
        int32 Cells;
        const TCHAR* Text;
        bool bLow;
    } Cases[] = {{24.9f, 5, TEXT("COOLANT 25%"), true}, {25.0f, 5, TEXT("COOLANT 25%"), false},
                 {30.0f, 6, TEXT("COOLANT 30%"), false}, {100.0f, 20, TEXT("COOLANT 100%"), false},
                 {0.0f, 0, TEXT("COOLANT 0%"), true},     {2.5f, 1, TEXT("COOLANT 3%"), true}};
    for (const auto& Case : Cases)
    {
        Level->Coolant = Case.Coolant;
        DrawFloor();
        int32 Cells = 0;
        for (int32 J = 0; J < 20; ++J)
        {
            // Cells are 11 wide on a pitch of 13, so twenty of them take 260, and the panel adds 4
            // on each side.
            const std::vector<FCanvasElement> Cell = RectsAt(X0 + 1.0f + 13.0f * J, 40.0f, 11.0f, 18.0f);
            if (!Cell.empty())
            {
                ++Cells;
                // The red pulses through its alpha, so that part is taken from the drawn cell and
                // only the colour is compared.
                const FLinearColor Expected = Case.bLow ? FLinearColor(1.0f, 0.2f, 0.1f, Cell[0].Color.A)
                                                        : FLinearColor(0.2f, 0.8f, 1.0f, 1.0f);
                EXPECT_TRUE(SameColor(Cell[0].Color, Expected)) << Case.Coolant;
            }
        }
        EXPECT_EQ(Cells, Case.Cells) << Case.Coolant;
        EXPECT_EQ(RectsAt(X0 - 4.0f, 36.0f, 268.0f, 26.0f).size(), 1u) << "the panel";
        const FDecodedText* Text = Find(Case.Text);
        ASSERT_NE(Text, nullptr) << Case.Coolant << ::testing::PrintToString(TextStrings(Texts));
        EXPECT_EQ(Text->X, X0);
        EXPECT_EQ(Text->Y, 66.0f);
        EXPECT_EQ(Text->Color.G, Case.bLow ? 0.3f : 0.9f) << Case.Coolant;
        EXPECT_EQ(Find(TEXT("MORE COOLANT!")) != nullptr, Case.bLow) << Case.Coolant;
    }

    // Asleep and not draining: no meter.
    Level->bAwake = 0;
    Level->bCoolantDraining = false;
    DrawFloor();
    EXPECT_TRUE(RectsAt(X0 - 4.0f, 36.0f, 268.0f, 26.0f).empty());
    Level->bCoolantDraining = true;
    // Still asleep: draining alone is enough to bring the meter back.
    DrawFloor();
    EXPECT_EQ(RectsAt(X0 - 4.0f, 36.0f, 268.0f, 26.0f).size(), 1u);
}

TEST_F(HudStory, NoticeTypesItselfOutInABoxSizedForTheWholeTextAndFades)
{
    Level->bFloorOne = true;
    const FString Notice = TEXT("GOOD MORNING, MINERS! TODAY IS DAY 2,190");
    Mode->NoticeText = Notice;
    const float K = 2.0f;
    const float W = float(MeasurePixelText(TEXT("PA: ") + Notice, K).X);
    // A wider notice would meet the cap of 45 percent of the screen, 576 pixels, and the box would
    // no longer match the text.
    ASSERT_LT(W, 0.45f * 1280.0f);
    // 22 letters in half a second fit a rate of 44 a second, and at 5.9 all 40 are out. The alpha
    // of 0.2 there fits a fade over the last half second before 6.
    const struct
    {
        float Age;
        int32 Typed;
        float Alpha; // 0: no box
    } Cases[] = {{0.0f, 0, 1.0f}, {0.5f, 22, 1.0f}, {5.9f, 40, 0.2f}, {6.0f, 0, 0.0f}};
    for (const auto& Case : Cases)
    {
        Mode->NoticeAge = Case.Age;
        DrawFloor();
        // The box already has its final size at age 0, when only the prefix is typed. Its margin
        // is 8 on every side: the text starts at (40, 190) and the panel at (32, 182).
        const std::vector<FCanvasElement> Panel = RectsAt(32.0f, 182.0f, W + 16.0f, 7.0f * K + 16.0f);
        if (Case.Alpha == 0.0f)
        {
            EXPECT_TRUE(Panel.empty());
            EXPECT_EQ(Find(TEXT("PA: GOOD MORNING, MINERS! TODAY IS DAY 2,190")), nullptr);
            continue;
        }
        ASSERT_EQ(Panel.size(), 1u) << Case.Age;
        EXPECT_NEAR(Panel[0].Color.A, 0.75f * Case.Alpha, 1e-4f) << Case.Age;
        EXPECT_EQ(Panel[0].Color.R, 0.08f);
        const FString Expected = FString(TEXT("PA: ")) + Notice.Left(Case.Typed);
        // A space has no squares to decode, so a trailing one has to be cut. At 22 letters the
        // typed part ends in the space after "MINERS!", and at 0 just "PA:" remains.
        const FDecodedText* Text = Find(*Expected.TrimEnd());
        ASSERT_NE(Text, nullptr) << Case.Age << ::testing::PrintToString(TextStrings(Texts));
        EXPECT_FALSE(Text->bOutlined);
        EXPECT_EQ(Text->X, 40.0f);
        EXPECT_EQ(Text->Y, 190.0f);
        EXPECT_NEAR(Text->Color.A, Case.Alpha, 1e-4f);
    }
    Mode->NoticeText.Empty();
    // An age at which a notice would be fully visible, so only the empty text can hide the box.
    Mode->NoticeAge = 1.0f;
    DrawFloor();
    EXPECT_TRUE(RectsAt(32.0f, 182.0f, MeasurePixelText(TEXT("PA: "), K).X + 16.0f, 7.0f * K + 16.0f).empty());
    EXPECT_EQ(Find(TEXT("PA:")), nullptr);
}

TEST_F(HudStory, LongNoticeShowsOnlyWhatFitsInsideItsPanelAtFullHd)
{
    Level->bFloorOne = true;
    Mode->NoticeText = TEXT("ATTENTION: AN INTRUDER HAS BEEN SPOTTED. PLEASE PANIC IN AN ORDERLY FASHION. "
                            "ALL WORKERS REPORT TO THEIR RIGS.");
    // Late enough for the typing to be over at 44 letters a second, yet before the fade, so only
    // the panel's width limits what is shown.
    Mode->NoticeAge = 5.0f;
    DrawFloor(1920, 1080);
    const float S = 1080.0f / 760.0f;
    const float W = 0.45f * 1920.0f;
    // The width is the cap of 45 percent, 864 pixels. Letters of 2 * 1.42 = 2.84 are snapped to 3,
    // which gives the height.
    const std::vector<FCanvasElement> Panel = RectsAt(40.0f * S - 8.0f, 190.0f * S - 8.0f, W + 16.0f, 7.0f * 3.0f + 16.0f);
    ASSERT_EQ(Panel.size(), 1u);
    const double Inside = Panel[0].Max.X - 2.0;
    const FDecodedText* Text = nullptr;
    for (const FDecodedText& Candidate : Texts)
    {
        Text = Candidate.Text.StartsWith(TEXT("PA: ATTENTION")) ? &Candidate : Text;
    }
    ASSERT_NE(Text, nullptr) << ::testing::PrintToString(TextStrings(Texts));
    // The text must be an unbroken beginning of the notice, so letters may be dropped only at its
    // end.
    EXPECT_TRUE(FString(TEXT("PA: ")).Append(Mode->NoticeText).StartsWith(Text->Text)) << "its beginning";
    EXPECT_GT(Text->Text.Len(), 40) << "fills the box";
    const std::vector<FCanvasElement>& Elements = DrawList.GetElements();
    // Checks the drawn squares themselves, so a letter sticking out is caught even if the measured
    // width was right.
    for (int32 I = Text->FirstElement; I < Text->FirstElement + Text->NumElements; ++I)
    {
        EXPECT_LE(Elements[size_t(I)].Max.X, Inside) << "square " << I - Text->FirstElement;
    }
}

TEST_F(HudStory, PromptBoxBreaksAWideTextAtTheFirstSpaceFromItsMiddle)
{
    Level->bFloorOne = true;
    // One second into ten, well away from both ends of the prompt's life.
    Mode->CenterTextAge = 1.0f;
    Mode->CenterTextDuration = 10.0f;
    const float K = 2.0f;
    const float Top = 760.0f - 250.0f;
    const FString Wide = TEXT("YOU'RE AWAKE! SNEAK OUT OF THE MINING HALL (FAR CORNER). HOLD C TO CROUCH. DON'T GET SEEN!");
    // The text has 90 characters, so the search starts at 45 and finds the space at 47: the first
    // line ends in "(FAR" and the second begins with "CORNER).". The space itself belongs to
    // neither line.
    const int32 Space = Wide.Find(TEXT(" "), ESearchCase::CaseSensitive, ESearchDir::FromStart, Wide.Len() / 2);
    // Its only space is at index 4, before the middle, so no break is found. The text stays on one
    // line, but the box keeps the height for two.
    const FString NoSpace = TEXT("ABCD EFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const struct
    {
        FString Text;
        FString Line1;
        FString Line2;
        float Height;
    } Cases[] = {
        {TEXT("CLICK TO WHACK"), TEXT("CLICK TO WHACK"), TEXT(""), 7.0f * K},
        {Wide, Wide.Left(Space), Wide.Mid(Space + 1), 17.0f * K},
        {NoSpace, NoSpace, TEXT(""), 17.0f * K},
    };
    for (const auto& Case : Cases)
    {
        Mode->CenterText = Case.Text;
        DrawFloor();
        // The wider line sets the box, and both lines are centred on 640.
        const float W = float(FMath::Max(MeasurePixelText(Case.Line1, K).X, MeasurePixelText(Case.Line2, K).X));
        const std::vector<FCanvasElement> Panel = RectsAt(640.0f - W * 0.5f - 18.0f, Top, W + 36.0f, Case.Height + 24.0f);
        ASSERT_EQ(Panel.size(), 1u) << Case.Text.ToUtf8();
        const FDecodedText* Line1 = Find(*Case.Line1);
        ASSERT_NE(Line1, nullptr) << ::testing::PrintToString(TextStrings(Texts));
        EXPECT_EQ(Line1->Y, Top + 12.0f);
        EXPECT_FALSE(Line1->bOutlined);
        EXPECT_TRUE(SameColor(Line1->Color, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)));
        if (!Case.Line2.IsEmpty())
        {
            const FDecodedText* Line2 = Find(*Case.Line2);
            ASSERT_NE(Line2, nullptr) << ::testing::PrintToString(TextStrings(Texts));
            EXPECT_EQ(Line2->Y, Top + 12.0f + 10.0f * K);
            EXPECT_EQ(Line2->X, Snap(640.0f - MeasurePixelText(Case.Line2, K).X * 0.5f));
        }
    }
    Mode->CenterText.Empty();
    DrawFloor();
    for (const FCanvasElement& Element : DrawList.GetElements())
    {
        // No other element of this layer starts at this height, so a match could only be the box.
        EXPECT_NE(Element.Min.Y, Top) << "no box without a text";
    }
}

TEST_F(HudStory, LockdownAlertSlidesInFromBothSidesAndTheGlitchTakesFiveDrawsPerStripe)
{
    Level->bFloorOne = true;
    Mode->LockdownTitle = TEXT("Lockdown");
    Mode->LockdownSubtitle = TEXT("Pop them all");
    // At 0.1 the title and subtitle are halfway in: 0.5 * 0.3 * 1280 = 192 pixels to either side
    // of 640. The way out has no slide, only the fade at 3.3.
    const struct
    {
        float Age;
        float Alpha;
        float Slide;
    } Cases[] = {{0.1f, 0.5f, 0.5f * 0.3f * 1280.0f}, {1.0f, 1.0f, 0.0f}, {3.3f, 0.5f, 0.0f}, {3.5f, 0.0f, 0.0f}};
    for (const auto& Case : Cases)
    {
        Mode->LockdownAge = Case.Age;
        DrawFloor();
        const FDecodedText* Title = Find(TEXT("LOCKDOWN"));
        const FDecodedText* Subtitle = Find(TEXT("POP THEM ALL"));
        if (Case.Alpha == 0.0f)
        {
            EXPECT_EQ(Title, nullptr);
            EXPECT_TRUE(RectsAt(0.0f, 0.36f * 760.0f, 1280.0f, 0.22f * 760.0f).empty()) << Case.Age;
            continue;
        }
        ASSERT_NE(Title, nullptr) << Case.Age;
        ASSERT_NE(Subtitle, nullptr) << Case.Age;
        EXPECT_NEAR(Title->Color.A, Case.Alpha, 1e-4f) << Case.Age;
        EXPECT_EQ(Title->PixelSize, 10.0f);
        EXPECT_EQ(Title->Y, Snap(0.39f * 760.0f));
        // The title comes from the left and the subtitle from the right. The width is measured at
        // 9.6, although the letters are drawn at 10.
        EXPECT_EQ(Title->X, Snap(640.0f - Case.Slide - MeasurePixelText(TEXT("LOCKDOWN"), 9.6f).X * 0.5f)) << Case.Age;
        EXPECT_EQ(Subtitle->X, Snap(640.0f + Case.Slide - MeasurePixelText(TEXT("POP THEM ALL"), 3.6f).X * 0.5f));
        EXPECT_EQ(RectsAt(0.0f, 0.36f * 760.0f, 1280.0f, 0.22f * 760.0f).size(), 1u) << "the band";
    }
    // Without a title the alert draws nothing, which leaves the glitch stripes to be looked at
    // alone.
    Mode->LockdownTitle.Empty();
    Mode->LockdownAge = 1.0f;

    // The glitch: 26 stripes a frame, each from five draws in a fixed order.
    Mode->GlitchTimer = 0.5f;
    std::srand(99);
    std::vector<float> Draws;
    // One value more than the 130 the stripes use; it is what the generator must return next if
    // the count is exact.
    for (int32 I = 0; I < 26 * 5 + 1; ++I)
    {
        Draws.push_back(float(std::rand()) / 32767.0f);
    }
    std::srand(99);
    DrawFloor();
    EXPECT_EQ(float(std::rand()) / 32767.0f, Draws.back()) << "exactly 130 draws";
    std::vector<FCanvasElement> Stripes;
    for (const FCanvasElement& Rect : OfType(ECanvasElementType::Rect))
    {
        // Stripes are told from other rectangles by their alpha, 0.35 times the glitch timer.
        if (Rect.Color.A == 0.35f * 0.5f)
        {
            Stripes.push_back(Rect);
        }
    }
    ASSERT_EQ(Stripes.size(), 26u);
    for (int32 I = 0; I < 26; ++I)
    {
        // The five values of stripe I, in the order top, height, hue, width and left edge.
        // Swapping two draws in the HUD would keep the count right but fail here.
        const float* U = &Draws[size_t(5 * I)];
        EXPECT_NEAR(Stripes[size_t(I)].Min.Y, U[0] * 760.0f, 1e-3) << I;
        EXPECT_NEAR(Stripes[size_t(I)].Max.Y - Stripes[size_t(I)].Min.Y, 3.0f + 27.0f * U[1], 1e-3) << I;
        // The hue is capped at 254, so a draw of exactly 1 does not reach 255.
        const FLinearColor Hue = FLinearColor::MakeFromHSV8(uint8(FMath::Min(int32(255.0f * U[2]), 254)), 230, 255);
        EXPECT_TRUE(SameColor(Stripes[size_t(I)].Color, FLinearColor(Hue.R, Hue.G, Hue.B, 0.175f))) << I;
        EXPECT_NEAR(Stripes[size_t(I)].Max.X - Stripes[size_t(I)].Min.X, (0.3f + 0.7f * U[3]) * 1280.0f, 1e-2) << I;
        // The left edge runs from -20 to 50 percent of the width, so a stripe may start off the
        // screen.
        EXPECT_NEAR(Stripes[size_t(I)].Min.X, (-0.2f + 0.7f * U[4]) * 1280.0f, 1e-2) << I;
    }
}

TEST_F(HudStory, EndOfFloorShowsTheRoundedTimeTheCountsAndTheVerdict)
{
    Level->bFloorOne = true;
    Mode->bFloorComplete = true;
    Mode->Pops = 12;
    Level->SilentPops = 3;
    // The time is rounded before it is split: 59.5 becomes 60 seconds and reads 1:00, never 0:60.
    // Minutes run on past the hour, so 3599.6 reads 60:00. Only a floor with no sighting earns the
    // ghost verdict.
    const struct
    {
        float FloorTime;
        int32 TimesSpotted;
        const TCHAR* Time;
        const TCHAR* Verdict;
    } Cases[] = {
        {125.4f, 0, TEXT("TIME 2:05"), TEXT("GHOST! NOBODY SAW YOU.")},
        {59.5f, 2, TEXT("TIME 1:00"), TEXT("FLOOR 2 IS STILL UNDER CONSTRUCTION. THANKS FOR PLAYING!")},
        {3599.6f, 1, TEXT("TIME 60:00"), TEXT("FLOOR 2 IS STILL UNDER CONSTRUCTION. THANKS FOR PLAYING!")},
    };
    for (const auto& Case : Cases)
    {
        Level->FloorTime = Case.FloorTime;
        Level->TimesSpotted = Case.TimesSpotted;
        DrawFloor();
        const FDecodedText* Time = Find(Case.Time);
        ASSERT_NE(Time, nullptr) << Case.FloorTime << ::testing::PrintToString(TextStrings(Texts));
        EXPECT_EQ(Time->Y, Snap(0.38f * 760.0f));
        EXPECT_TRUE(SameColor(Time->Color, StoryWhite));
        const FString Counts =
            FString::Printf(TEXT("POPS 12   SILENT POPS 3   TIMES SPOTTED %d"), Case.TimesSpotted);
        ASSERT_NE(Find(*Counts), nullptr) << ::testing::PrintToString(TextStrings(Texts));
        const FDecodedText* Verdict = Find(Case.Verdict);
        ASSERT_NE(Verdict, nullptr) << ::testing::PrintToString(TextStrings(Texts));
        EXPECT_TRUE(SameColor(Verdict->Color, ZDColors::Gold));
        EXPECT_EQ(Verdict->Y, Snap(0.38f * 760.0f + 80.0f));
    }
}

TEST_F(HudStory, ABossBarTakesTheRoomObjectivesPlaceButNotTheStoryFloors)
{
    AddRoom(TEXT("Server farm"), 40, 40, 1, 0);
    // Level with the camera but straight to its side, so the bar cannot depend on the boss being
    // in view.
    AZDEnemy* Boss = Harness.GetWorld()->SpawnActor<AZDEnemy>(CameraOrigin + FVector(0.0, 3000.0, 0.0),
                                                              FRotator::ZeroRotator);
    ASSERT_NE(Boss, nullptr);
    Boss->Kind = EZDEnemyKind::FanBoy;
    // 1 is a living boss; the value 2 set further down takes its bar away.
    Boss->LifeState = 1;
    Boss->MaxHealth = Boss->Health = 100.0f;

    Draw();
    ASSERT_NE(Find(TEXT("FOREMAN FAN-BOY")), nullptr) << ::testing::PrintToString(TextStrings(Texts));
    EXPECT_EQ(Find(TEXT("NEXT: SERVER FARM")), nullptr);
    // The arrow belongs to the objective and has to vanish with it.
    EXPECT_TRUE(LinesOf(ZDColors::Gold, 3.0f).empty());

    Level->bFloorOne = true;
    Draw();
    EXPECT_NE(Find(TEXT("FOREMAN FAN-BOY")), nullptr);
    // On the story floor the bar and the objective are shown together.
    EXPECT_NE(Find(TEXT("MINE BLOCK 0X7F3")), nullptr) << ::testing::PrintToString(TextStrings(Texts));

    Level->bFloorOne = false;
    Boss->LifeState = 2;
    Draw();
    // The room had been waiting to be cleared all along, so its line and both strokes of the arrow
    // return once the boss is down.
    EXPECT_NE(Find(TEXT("NEXT: SERVER FARM")), nullptr);
    EXPECT_EQ(LinesOf(ZDColors::Gold, 3.0f).size(), 2u);
}
