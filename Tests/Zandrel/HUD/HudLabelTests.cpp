// World labels: door labels, awareness marks, speech bubbles and pop bursts, each anchored to a
// point straight ahead of a camera at the player, so it projects to the screen's centre.
#include <cstdlib>

#include "HudFixture.h"

using namespace HudTest;

namespace
{
// Adds one room of known name and colour to the level, and places doors and enemies by the point
// their label must hang from, so a case picks only a distance and the helpers work back to the
// actor's position. The cases then draw a single HUD layer with DrawOnly and compare the decoded
// texts and rectangles with values worked out in the test.
class HudLabels : public HudAtThePlayer
{
protected:
    void SetUp() override
    {
        HudAtThePlayer::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would use Level after a failed start.
        if (HasFatalFailure())
        {
            return;
        }
        FZDRoom Room;
        Room.Name = TEXT("Server farm");
        Room.Color = FLinearColor(0.35f, 1.0f, 0.05f, 1.0f);
        Level->Rooms.Add(Room);
        // Taken after the Add, so it is right however many rooms the level already holds.
        RoomIndex = Level->Rooms.Num() - 1;
    }

    // A point Distance units straight ahead of the camera.
    FVector Ahead(double Distance) const { return CameraOrigin + FVector(Distance, 0.0, 0.0); }

    // The parameter hides the fixture's member of the same name. The label follows Center, so that
    // is what gets placed; the actor itself stays far below the scene.
    AZDDoor* SpawnDoorLabelledAt(const FVector& Anchor, int32 RoomIndex, bool bLocked)
    {
        AZDDoor* Door = Harness.GetWorld()->SpawnActor<AZDDoor>(FVector(0.0, 0.0, -5000.0), FRotator::ZeroRotator);
        Door->Height = 300.0f;
        // Works back from the anchor: the label hangs 70 above the door's top edge, and that edge
        // is half of the 300 height above Center, so Center lies 220 under the anchor.
        Door->Center = Anchor - FVector(0.0, 0.0, 150.0 + 70.0);
        Door->RoomIndex = RoomIndex;
        Door->bLocked = bLocked;
        return Door;
    }

    // Raise is the gap between the top of the enemy and what is drawn over it: 65 for the
    // awareness marks, 25 for the speech bubble.
    AZDEnemy* SpawnEnemyWithHeadAt(const FVector& Anchor, double Raise)
    {
        AZDEnemy* Enemy = Harness.GetWorld()->SpawnActor<AZDEnemy>(Anchor, FRotator::ZeroRotator);
        // The final place can only be set after spawning, because HalfHeight is read from the
        // enemy itself.
        Enemy->SetActorLocation(Anchor - FVector(0.0, 0.0, Enemy->HalfHeight + Raise));
        // Marks and speech start switched off, so a case sees only what it turns on.
        Enemy->AlertMark = 0.0f;
        Enemy->bUnaware = false;
        Enemy->Suspicion = 0.0f;
        Enemy->BarkText.Empty();
        return Enemy;
    }

    int32 RoomIndex = 0;
};
}

TEST_F(HudLabels, DoorLabelsFadeAndShrinkWithDistanceAndLockedDoorsCountTheirRoom)
{
    const FZDRoom& Room = Level->Rooms[RoomIndex];
    const FString Name = Room.Name.ToUpper();
    // The sizes fit 900 / Distance held between 0.55 and 1.4: 0.75 at 1200, 1.5 cut to 1.4 at 600,
    // and 0.39 raised to 0.55 at 2300. Half of the alpha is left at 2300, and just past 2600 the
    // label is gone.
    const struct
    {
        double Distance;
        float Alpha; // 0: no label
        float Size;
    } Cases[] = {{2300.0, 0.5f, 0.55f}, {600.0, 1.0f, 1.4f}, {1200.0, 1.0f, 0.75f}, {2601.0, 0.0f, 0.0f}};
    for (const auto& Case : Cases)
    {
        AZDDoor* Door = SpawnDoorLabelledAt(Ahead(Case.Distance), RoomIndex, false);
        DrawOnly([&] { HUD->DrawDoorLabels(1.0f); });
        const FDecodedText* Label = Find(*Name);
        if (Case.Alpha == 0.0f)
        {
            // The whole draw list must be empty, which also rules out a transparent label or a
            // leftover backing shape.
            EXPECT_TRUE(DrawList.GetElements().empty()) << Case.Distance;
        }
        else
        {
            ASSERT_NE(Label, nullptr) << Case.Distance << ::testing::PrintToString(TextStrings(Texts));
            EXPECT_NEAR(Label->Color.A, Case.Alpha, 1e-4f) << Case.Distance;
            EXPECT_EQ(Label->Color.R, Room.Color.R);
            EXPECT_EQ(Label->PixelSize, Snap(3.0f * Case.Size)) << Case.Distance;
            EXPECT_EQ(Label->Y, 380.0f) << Case.Distance;
            // Centring measures the text at the unsnapped size, 2.25 at 1200 units, and snaps only
            // the resulting X.
            EXPECT_EQ(Label->X, Snap(640.0f - MeasurePixelText(Name, 3.0f * Case.Size).X * 0.5f)) << Case.Distance;
        }
        // Without this the next case would draw two labels, and the out-of-range case would still
        // find the earlier doors' ones.
        Door->Destroy();
    }

    // Locked: the notice over the count of the room's enemies still standing.
    AZDDoor* Locked = SpawnDoorLabelledAt(Ahead(600.0), RoomIndex, true);
    DrawOnly([&] { HUD->DrawDoorLabels(1.0f); });
    const FDecodedText* Notice = Find(TEXT("LOCKED"));
    // The check below pins the count at 0, so the text looked for is "POP 0 MORE".
    const FDecodedText* Count = Find(*FString::Printf(TEXT("POP %d MORE"), Level->CountAliveInRoom(RoomIndex)));
    ASSERT_NE(Notice, nullptr) << ::testing::PrintToString(TextStrings(Texts));
    ASSERT_NE(Count, nullptr) << ::testing::PrintToString(TextStrings(Texts));
    EXPECT_EQ(Level->CountAliveInRoom(RoomIndex), 0);
    EXPECT_EQ(Notice->Y, 380.0f - 42.0f);
    EXPECT_EQ(Notice->PixelSize, 5.0f);
    EXPECT_TRUE(SameColor(Notice->Color, FLinearColor(1.0f, 0.05f, 0.1f, 1.0f)));
    EXPECT_TRUE(SameColor(Count->Color, FLinearColor(1.0f, 0.8f, 0.0f, 1.0f)));
    // The notice replaces the room's name instead of joining it.
    EXPECT_EQ(Find(*Name), nullptr);

    // A door of no room, or one behind the camera, gets nothing.
    Locked->RoomIndex = Level->Rooms.Num();
    EXPECT_TRUE(DrawOnly([&] { HUD->DrawDoorLabels(1.0f); }).empty());
    // The valid room is put back so that only the position can hide the label in the next check.
    Locked->RoomIndex = RoomIndex;
    // 220 down is again the label's offset, so the anchor lies exactly on the camera's axis, 600
    // behind it. A projection that ignored the sign of the depth would put it at the screen's
    // centre.
    Locked->Center = CameraOrigin - FVector(600.0, 0.0, 220.0);
    EXPECT_TRUE(DrawOnly([&] { HUD->DrawDoorLabels(1.0f); }).empty());
}

TEST_F(HudLabels, SpottedMarkPopsInAndFadesAndTheQuestionMarkFillsItsBarWithSuspicion)
{
    // 1200 units away: size factor 1, the point at the screen's centre.
    AZDEnemy* Enemy = SpawnEnemyWithHeadAt(Ahead(1200.0), 65.0);
    // Above 1 the mark is still popping in and gains one pixel for each 0.3: 1.3 gives 7 and 1.6
    // gives 8. From 1 down the size stays at 6 and the value itself is the alpha.
    const struct
    {
        float AlertMark;
        float Pixel;
        float Alpha;
    } Spotted[] = {{1.6f, 8.0f, 1.0f}, {1.3f, 7.0f, 1.0f}, {1.0f, 6.0f, 1.0f}, {0.5f, 6.0f, 0.5f}};
    for (const auto& Case : Spotted)
    {
        Enemy->AlertMark = Case.AlertMark;
        // Unaware and half suspicious, the enemy would also earn a question mark; the single text
        // expected below shows that the exclamation mark wins.
        Enemy->bUnaware = true;
        Enemy->Suspicion = 0.5f;
        DrawOnly([&] { HUD->DrawAwarenessMarks(1.0f); });
        ASSERT_EQ(Texts.Num(), 1) << Case.AlertMark << ::testing::PrintToString(TextStrings(Texts));
        const FDecodedText& Mark = Texts[0];
        EXPECT_EQ(Mark.Text, FString(TEXT("!")));
        EXPECT_EQ(Mark.PixelSize, Case.Pixel) << Case.AlertMark;
        // Bottom centre on the point.
        EXPECT_EQ(Mark.X, Snap(640.0f - 2.5f * Case.Pixel)) << Case.AlertMark;
        // The glyph is 5 by 7 squares. At 8 pixels a square it starts at 640 - 20 = 620 and 380 -
        // 56 = 324, so its foot rests on the point.
        EXPECT_EQ(Mark.Y, Snap(380.0f - 7.0f * Case.Pixel)) << Case.AlertMark;
        EXPECT_TRUE(SameColor(Mark.Color, FLinearColor(1.0f, 0.15f, 0.1f, Case.Alpha))) << Case.AlertMark;
        ASSERT_TRUE(Mark.bOutlined);
        EXPECT_TRUE(SameColor(Mark.OutlineColor, FLinearColor(0.0f, 0.0f, 0.0f, Case.Alpha)));
    }

    // While the alert mark runs it takes the question mark's place, so it has to be cleared first.
    Enemy->AlertMark = 0.0f;
    // The first two rows bracket the threshold: 0.02 shows nothing, 0.03 already shows the mark
    // and its bar.
    const struct
    {
        float Suspicion;
        bool bShown;
    } Noticing[] = {{0.02f, false}, {0.03f, true}, {0.5f, true}, {1.0f, true}};
    for (const auto& Case : Noticing)
    {
        Enemy->Suspicion = Case.Suspicion;
        const std::vector<FCanvasElement>& Elements = DrawOnly([&] { HUD->DrawAwarenessMarks(1.0f); });
        if (!Case.bShown)
        {
            EXPECT_TRUE(Elements.empty()) << Case.Suspicion;
            continue;
        }
        // Yellow turns to red as suspicion grows: (1, 0.95, 0.4) near 0, (1, 0.65, 0.25) at 0.5
        // and (1, 0.35, 0.1) at 1.
        const FLinearColor Color(1.0f, 0.95f - 0.6f * Case.Suspicion, 0.4f - 0.3f * Case.Suspicion, 1.0f);
        const FDecodedText* Mark = Find(TEXT("?"));
        ASSERT_NE(Mark, nullptr) << Case.Suspicion;
        EXPECT_EQ(Mark->PixelSize, 4.0f);
        EXPECT_EQ(Mark->Y, 380.0f - 28.0f);
        EXPECT_TRUE(SameColor(Mark->Color, Color)) << Case.Suspicion;
        EXPECT_TRUE(SameColor(Mark->OutlineColor, FLinearColor(0.0f, 0.0f, 0.0f, 0.85f)));
        // At full suspicion the fill is as wide as the background, so the same search finds both
        // rectangles; at 0.5 the fill is only 15 wide and the background stands alone.
        EXPECT_EQ(RectsAt(625.0f, 384.0f, 30.0f, 5.0f).size(), Case.Suspicion == 1.0f ? 2u : 1u) << "bar background";
        const std::vector<FCanvasElement> Fill = RectsAt(625.0f, 384.0f, 30.0f * Case.Suspicion, 5.0f);
        ASSERT_FALSE(Fill.empty()) << Case.Suspicion;
        // With both rectangles found, the last one is the fill, which has to lie over the
        // background.
        EXPECT_TRUE(SameColor(Fill.back().Color, Color)) << Case.Suspicion;
    }

    // An aware enemy without a mark, or one beyond 4000 units, shows nothing.
    Enemy->bUnaware = false;
    // Suspicion is still 1 from the last case, so only being aware can hide the mark.
    EXPECT_TRUE(DrawOnly([&] { HUD->DrawAwarenessMarks(1.0f); }).empty());
    Enemy->bUnaware = true;
    // Unaware again and fully suspicious, so distance is the only reason left to show nothing.
    Enemy->SetActorLocation(Ahead(4100.0) - FVector(0.0, 0.0, Enemy->HalfHeight + 65.0));
    EXPECT_TRUE(DrawOnly([&] { HUD->DrawAwarenessMarks(1.0f); }).empty());
}

TEST_F(HudLabels, SpeechBubbleWrapsItsTextAndFadesOutAfterItsLastThreeTenths)
{
    AZDEnemy* Enemy = SpawnEnemyWithHeadAt(Ahead(1400.0), 25.0);
    Enemy->BarkText = TEXT("WHO GOES THERE?");
    // The alphas fit a fade from 1.5 to 1.8 seconds: at 1.65 half is left, at 1.9 nothing is
    // drawn.
    const struct
    {
        float Age;
        double Distance;
        int32 Height;
        float Alpha; // 0: nothing drawn
    } Cases[] = {
        {0.5f, 1400.0, 760, 1.0f},
        {1.65f, 1400.0, 760, 0.5f},
        {1.9f, 1400.0, 760, 0.0f},
        {0.0f, 3000.0, 600, 1.0f}, // far, small screen, just popped in: the 2-pixel floor
        {0.3f, 50.0, 760, 1.0f},   // close to the camera: size factor capped at 1.4
        {0.5f, 3600.0, 760, 0.0f}, // out of range
    };
    for (const auto& Case : Cases)
    {
        Enemy->BarkAge = Case.Age;
        Enemy->SetActorLocation(Ahead(Case.Distance) - FVector(0.0, 0.0, Enemy->HalfHeight + 25.0));
        const float S = HudScaleForHeight(float(Case.Height));
        // Integer division: 760 gives a width of 1351, so the screen's centre is at 675.5 here,
        // not at 640 as in the other cases.
        const int32 Width = Case.Height * 16 / 9;
        const std::vector<FCanvasElement>& Elements =
            DrawOnly([&] { HUD->DrawEnemyBarks(S); }, Width, Case.Height);
        if (Case.Alpha == 0.0f)
        {
            EXPECT_TRUE(Elements.empty()) << Case.Age;
            continue;
        }
        const float Wobble = std::sin(20.0f * Case.Age);
        // The bubble grows from 0.6 to full size in its first tenth of a second. The distance
        // factor is 1400 / Distance within limits: 0.47 is raised to 0.85 at 3000 units, and 28 is
        // cut to 1.4 at 50.
        const float K = (0.6f + 0.4f * FMath::Clamp(10.0f * Case.Age, 0.0f, 1.0f)) *
                        FMath::Clamp(1400.0f / float(Case.Distance), 0.85f, 1.4f) * S;
        // The floor matters in the far case: 3 * 0.6 * 0.85 = 1.53 before the small screen's scale
        // shrinks it further, so the letters stay at 2 pixels.
        const float U = FMath::Max(Snap((3.0f + 0.12f * Wobble) * K), 2.0f);
        const FDecodedText* Text = Find(TEXT("WHO GOES THERE?"));
        ASSERT_NE(Text, nullptr) << Case.Age << ::testing::PrintToString(TextStrings(Texts));
        EXPECT_EQ(Text->PixelSize, U) << Case.Age;
        EXPECT_FALSE(Text->bOutlined);
        EXPECT_NEAR(Text->Color.A, Case.Alpha, 1e-4f) << Case.Age;
        // The bubble holds the text with a margin of two pixels all round, its tail below it.
        const float Cx = float(Width) * 0.5f;
        const float Cy = float(Case.Height) * 0.5f;
        const FVector2D TextSize = MeasurePixelText(TEXT("WHO GOES THERE?"), U);
        const float W = float(TextSize.X) + 4.0f * U;
        const float H = float(TextSize.Y) + 4.0f * U;
        const float Left = Cx - W * 0.5f;
        // The gap between the bubble and the head sways with the same sine as the letter size, but
        // it uses the unsnapped K.
        const float Top = Cy - H - (18.0f + 0.72f * Wobble) * K;
        const std::vector<FCanvasElement> Bubble = RectsAt(Left, Top, W, H);
        ASSERT_EQ(Bubble.size(), 1u) << Case.Age;
        EXPECT_TRUE(SameColor(Bubble[0].Color, FLinearColor(1.0f, 1.0f, 0.97f, Case.Alpha)));
        // The outline is a second rectangle, one letter pixel larger on every side.
        EXPECT_EQ(RectsAt(Left - U, Top - U, W + 2.0f * U, H + 2.0f * U).size(), 1u) << Case.Age;
        EXPECT_EQ(RectsAt(Cx - U * 0.5f, Top + H + 3.0f * U, U, U).size(), 1u) << "tail tip " << Case.Age;
        EXPECT_EQ(Text->X, Snap(Left + 2.0f * U)) << Case.Age;
        EXPECT_EQ(Text->Y, Snap(Top + 2.0f * U)) << Case.Age;
    }
}

TEST_F(HudLabels, PopBurstSpringsSettlesPulsesAndFadesOnOneRandomDrawPerFrame)
{
    FZDPopup Popup;
    Popup.Text = TEXT("pop!");
    Popup.Color = FLinearColor(1.0f, 0.8f, 0.0f, 1.0f);
    Popup.Scale = 2.0f;
    Popup.Spin = 0.5f;
    Popup.Phase = 3.0f;
    const FVector2D Centre(640.0, 380.0);
    // The size springs from 0.2 to 1.35 in 0.12 seconds, falls back by 0.35 over the next 0.13,
    // and pulses from 0.25 on. A Size of 0 leaves the pulse to the formula in the loop.
    const struct
    {
        float Age;
        float Size; // relative to Scale, before the fade's shrink
    } Cases[] = {{0.0f, 0.2f}, {0.12f, 1.35f}, {0.2499f, 1.35f - 2.692308f * (0.2499f - 0.12f)}, {0.6f, 1.0f + 0.05f * std::sin(10.8f)}, {1.1f, 0.0f}};
    for (const auto& Case : Cases)
    {
        Popup.Age = Case.Age;
        // Seeding twice lets the test read the next two random values and then replay them. If the
        // burst takes exactly one, the following call returns Second.
        std::srand(77);
        const int32 First = std::rand();
        const int32 Second = std::rand();
        std::srand(77);
        DrawOnly([&] { HUD->DrawPopBurst(Popup, Centre, 1.0f); });
        EXPECT_EQ(std::rand(), Second) << "exactly one draw at age " << Case.Age;

        // Full until 0.95, then down to 0 at 1.25: at 1.1 seconds it is 0.15 * 3.333333 = 0.5.
        const float Fade = FMath::Clamp((1.25f - Case.Age) * 3.333333f, 0.0f, 1.0f);
        const float Pulse = Case.Size > 0.0f ? Case.Size : 1.0f + 0.05f * std::sin(18.0f * Case.Age);
        // The burst shrinks to 30 percent as it fades. At 1.1 seconds that is 0.65 * 2 * 1.04,
        // about 1.35; at age 0 it is 1 * 2 * 0.2 = 0.4.
        const float C = (0.7f * Fade + 0.3f) * Popup.Scale * Pulse;
        const FDecodedText* Front = nullptr;
        for (const FDecodedText& Text : Texts)
        {
            // The same word is drawn three times, and only the front copy has an outline.
            if (Text.Text == TEXT("POP!") && Text.bOutlined)
            {
                Front = &Text;
            }
        }
        ASSERT_NE(Front, nullptr) << Case.Age << ::testing::PrintToString(TextStrings(Texts));
        EXPECT_EQ(Front->PixelSize, FMath::Max(Snap(4.2f * C), 1.0f)) << Case.Age;
        EXPECT_NEAR(Front->Color.A, Fade, 1e-4f) << Case.Age;
        EXPECT_TRUE(SameColor(Front->OutlineColor, FLinearColor(0.02f, 0.0f, 0.06f, Fade)));

        // Its two coloured copies shake sideways by the jitter, which jumps one frame in four.
        const float Jitter = Snap((float(First) / 32767.0f >= 0.25f ? 1.47f : 3.36f) * C);
        const FLinearColor Magenta(1.0f, 0.0f, 0.6f, 0.75f * Fade);
        const FLinearColor Cyan(0.0f, 1.0f, 1.0f, 0.75f * Fade);
        int32 Copies = 0;
        for (const FDecodedText& Text : Texts)
        {
            if (SameColor(Text.Color, Magenta) || SameColor(Text.Color, Cyan))
            {
                ++Copies;
                EXPECT_FALSE(Text.bOutlined);
                // Magenta is pushed left and cyan right by the same amount.
                const float Offset = SameColor(Text.Color, Magenta) ? -Jitter : Jitter;
                const float Ox = 640.0f - float(MeasurePixelText(TEXT("POP!"), 4.2f * C).X) * 0.5f;
                EXPECT_EQ(Text.X, Snap(Ox + Offset)) << Case.Age;
            }
        }
        EXPECT_EQ(Copies, 2) << Case.Age;

        // Three stars behind it: dark, the popup's colour, and the rainbow one.
        const std::vector<FCanvasElement> Stars = OfType(ECanvasElementType::Triangles);
        ASSERT_EQ(Stars.size(), 3u) << Case.Age;
        const FVector2D TextSize = MeasurePixelText(TEXT("POP!"), 4.2f * C);
        // The stars are sized by the wider of the text's width and twice its height, so a short
        // word still gets a full burst behind it.
        const double M = FMath::Max(2.0 * TextSize.Y, TextSize.X);
        const FCanvasVertex& Rim = DrawList.GetVertices()[size_t(Stars[0].FirstVertex + 1)];
        EXPECT_NEAR(FVector2D::Distance(Rim.Position, Centre), 0.8625 * M, 1e-2) << Case.Age;
        EXPECT_TRUE(SameColor(Rim.Color, FLinearColor(0.02f, 0.0f, 0.05f, 0.85f * Fade)));
        const FCanvasVertex& Middle = DrawList.GetVertices()[size_t(Stars[1].FirstVertex + 1)];
        EXPECT_TRUE(SameColor(Middle.Color, FLinearColor(1.0f, 0.8f, 0.0f, 0.9f * Fade)));
    }

    // Gone from 1.25 s on, though it still takes its draw.
    Popup.Age = 1.25f;
    std::srand(77);
    std::rand();
    const int32 Second = std::rand();
    std::srand(77);
    // Shapes may still be emitted at this age, but no text, and each vertex must be fully
    // transparent.
    for (const FCanvasElement& Element : DrawOnly([&] { HUD->DrawPopBurst(Popup, Centre, 1.0f); }))
    {
        ASSERT_EQ(Element.Type, ECanvasElementType::Triangles);
        for (int32 V = 0; V < Element.NumVertices; ++V)
        {
            EXPECT_EQ(DrawList.GetVertices()[size_t(Element.FirstVertex + V)].Color.A, 0.0f);
        }
    }
    EXPECT_EQ(std::rand(), Second);
}

TEST_F(HudLabels, ABurstPopupInFrontOfTheCameraIsDrawnAsABurstInTheFrame)
{
    Mode->AddPopup(TEXT("pop!"), Ahead(500.0), FLinearColor(1.0f, 0.8f, 0.0f, 1.0f), 1.0f, true);
    Mode->AddPopup(TEXT("behind"), Ahead(-500.0), FLinearColor(1.0f, 0.8f, 0.0f, 1.0f), 1.0f, true);
    // At 0.5 the spring is over and the fade has not begun, so a burst that is drawn is fully
    // visible.
    Mode->Popups[0].Age = 0.5f;
    Mode->Popups[1].Age = 0.5f;
    Draw();
    // One burst makes three stars; drawing the one behind the camera as well would make six.
    EXPECT_EQ(OfType(ECanvasElementType::Triangles).size(), 3u) << "one burst, not the one behind";
    EXPECT_NE(Find(TEXT("POP!")), nullptr) << ::testing::PrintToString(TextStrings(Texts));
}
