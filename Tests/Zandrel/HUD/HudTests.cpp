// The HUD's frame and play layers: when it draws at all, its scale, and what each layer puts on
// the canvas for given game-mode and player values. Each frame is drawn onto a canvas of the
// test's own, with a camera at the origin looking along +X.
#include "HudFixture.h"

using namespace HudTest;

// The scale is the height over 760, held between 0.8 and 2.5. So 1080 gives 1.42, while 600 (0.79)
// and 380 (0.5) are raised to 0.8 and 2160 (2.84) is cut to 2.5.
TEST(HudScale, FollowsTheScreenHeightWithinItsLimits)
{
    const struct
    {
        float Height;
        float Scale;
    } Cases[] = {{760.0f, 1.0f}, {1080.0f, 1.4210526f}, {600.0f, 0.8f}, {2160.0f, 2.5f}, {380.0f, 0.8f}};
    for (const auto& Case : Cases)
    {
        EXPECT_FLOAT_EQ(HudScaleForHeight(Case.Height), Case.Scale) << Case.Height;
    }
}

TEST_F(HudFrame, DrawsNothingWithAMenuOpenOrTheHudHiddenAndOnlyTheCardsDuringTheIntro)
{
    // An ordinary frame must put something on the canvas first, or the empty frames expected below
    // would prove nothing.
    EXPECT_FALSE(Draw().empty());

    Mode->bHudHidden = true;
    // Zero health would bring up the death screen. It stays at zero for the rest of the test,
    // which does no harm to the score lookups because the score is still drawn beneath that
    // screen.
    Player->Health = 0.0f;
    EXPECT_TRUE(Draw().empty()) << "hidden, the death screen included";
    Mode->bHudHidden = false;

    // The intro's cards replace every play layer.
    Mode->Score = 4321;
    // A timer of exactly zero already counts as a running intro; only the negative value set
    // further down ends it. The score text serves as the marker for the play layers.
    Mode->IntroTimer = 0.0f;
    EXPECT_FALSE(Draw().empty());
    EXPECT_NE(Find(TEXT("CLICK TO SKIP")), nullptr) << ::testing::PrintToString(TextStrings(Texts));
    EXPECT_EQ(Find(TEXT("4321")), nullptr);
    Mode->IntroTimer = -1.0f;
    Draw();
    EXPECT_NE(Find(TEXT("4321")), nullptr);

    Mode->ShowMenu(false);
    // Without a menu that really exists, the empty frame below could not be put down to the menu.
    ASSERT_TRUE(Mode->Menu.IsValid());
    EXPECT_TRUE(Draw().empty());
    Mode->CloseMenu();
    // Closing the menu and clearing the pointer both come before the last draw, so that draw shows
    // that the HUD returns once both are done, not which of the two brings it back.
    Mode->Menu.Reset();
    EXPECT_FALSE(Draw().empty());
}

TEST_F(HudFrame, DrawsNothingUnderAForeignGameMode)
{
    // The same map under the engine's own game mode, with a HUD of ours spawned into it.
    ASSERT_TRUE(Harness.StartMap(TEXT("Main"), nullptr, UZDGameInstance::StaticClass()));
    // The cast has to fail here, since a HUD that found its own game mode would draw as usual and
    // the test would not reach the case it is about.
    ASSERT_EQ(Harness.GetGameMode<AZDGameMode>(), nullptr);
    AZDHUD* Foreign = Harness.GetWorld()->SpawnActor<AZDHUD>(FVector::ZeroVector, FRotator::ZeroRotator);
    ASSERT_NE(Foreign, nullptr);
    const double Origin[3] = {0.0, 0.0, 0.0};
    // The spawned HUD is a different actor from the fixture's, so the canvas is bound by hand and
    // PostRender is called on that actor directly.
    Canvas->Bind(DrawList, FViewTransform::Make(Origin, 0.0f, 0.0f, 0.0f, 90.0f, 1280, 760));
    Foreign->PostRender(Canvas);
    // Nothing is drawn earlier in this test, so the whole list can be checked instead of a search
    // for particular elements.
    EXPECT_TRUE(DrawList.GetElements().empty());
}

// The number is rounded up, so 0.2 health still reads 1 and a living player is not shown as 0.
// Each of the 20 segments stands for 5 health: 12.4 is 2.48 segments and lights 2. The colour is
// lime at 100, gold at 50 and red at 25, and the number and the lit segments share it.
TEST_F(HudFrame, HealthShowsTheRoundedUpNumberAndLightsASegmentPerTwentiethInItsBandColour)
{
    const FLinearColor Unlit(0.08f, 0.12f, 0.14f, 0.9f);
    const struct
    {
        float Health;
        const TCHAR* Number;
        FLinearColor Color;
        int32 Lit;
    } Cases[] = {
        {12.4f, TEXT("13"), ZDColors::Red, 2}, {12.0f, TEXT("12"), ZDColors::Red, 2},
        {0.2f, TEXT("1"), ZDColors::Red, 0},   {100.0f, TEXT("100"), ZDColors::Lime, 20},
        {50.0f, TEXT("50"), ZDColors::Gold, 10}, {25.0f, TEXT("25"), ZDColors::Red, 5},
    };
    for (const auto& Case : Cases)
    {
        Player->Health = Case.Health;
        Draw();
        const FDecodedText* Number = Find(Case.Number);
        ASSERT_NE(Number, nullptr) << Case.Health;
        EXPECT_EQ(Number->X, 40.0f) << Case.Health;
        // At a height of 760 the scale is 1, so the layout distances can be written here as plain
        // pixels measured up from the bottom edge.
        EXPECT_EQ(Number->Y, 760.0f - 134.0f) << Case.Health;
        EXPECT_EQ(Number->PixelSize, 5.0f) << Case.Health;
        EXPECT_TRUE(SameColor(Number->Color, Case.Color)) << Case.Health;
        EXPECT_TRUE(Number->bOutlined);
        int32 Lit = 0;
        for (int32 I = 0; I < 20; ++I)
        {
            // Segments are 14 wide and 17 apart, leaving gaps of 3. The last one ends at 40 + 17 *
            // 19 + 14 = 377, which is also where the 337 wide dash bar below them ends.
            const std::vector<FCanvasElement> Segment = RectsAt(40.0f + 17.0f * I, 760.0f - 90.0f, 14.0f, 22.0f);
            ASSERT_EQ(Segment.size(), 1u) << Case.Health << " segment " << I;
            const bool bLit = SameColor(Segment[0].Color, Case.Color);
            // A segment has to be one of the two colours. Otherwise a wrong third colour would
            // pass as unlit in the next check.
            EXPECT_TRUE(bLit || SameColor(Segment[0].Color, Unlit));
            // Comparing by index, not just by total, makes the lit segments one unbroken run from
            // the left.
            EXPECT_EQ(bLit, I < Case.Lit) << Case.Health << " segment " << I;
            Lit += bLit ? 1 : 0;
        }
        EXPECT_EQ(Lit, Case.Lit) << Case.Health;
    }

    // The label sits after the number; god mode names itself there.
    Player->Health = 100.0f;
    Player->bGodMode = true;
    Draw();
    const FDecodedText* Label = Find(TEXT("HEALTH  (GOD)"));
    ASSERT_NE(Label, nullptr) << ::testing::PrintToString(TextStrings(Texts));
    // The label is placed by the unrounded pixel size of 4.8, although the number is drawn at 5:
    // 56 + 81.6 = 137.6. Measuring with the rounded size would give 141, well outside the
    // tolerance.
    EXPECT_NEAR(Label->X, 56.0f + 17.0f * 4.8f, 0.5f);
    EXPECT_EQ(Label->Y, 760.0f - 120.0f);
}

// The bar is full at a cooldown of 0 and empty from 0.9 up. For 0.45 the fill is half of 337, or
// 168.5, and for 2.0 the clamp keeps the width from going negative.
TEST_F(HudFrame, DashBarFillsAsTheCooldownRunsOut)
{
    for (const float Cooldown : {0.0f, 0.45f, 0.9f, 2.0f})
    {
        Player->DashCooldown = Cooldown;
        Draw();
        // The full-width track must be there at every cooldown. At 0 the fill has the same
        // rectangle, so more than one match is allowed.
        ASSERT_EQ(RectsAt(40.0f, 700.0f, 337.0f, 6.0f).size() >= 1u, true) << Cooldown;
        const float Fill = 337.0f * FMath::Clamp(1.0f - Cooldown / 0.9f, 0.0f, 1.0f);
        const std::vector<FCanvasElement> Bar = RectsAt(40.0f, 700.0f, Fill, 6.0f);
        // For 0.9 and 2.0 the expected width is 0, so the fill has to be sent to the canvas even
        // when it has no width.
        ASSERT_FALSE(Bar.empty()) << Cooldown;
        // When track and fill coincide, the last match is the one drawn on top, and that must be
        // the cyan fill.
        EXPECT_TRUE(SameColor(Bar.back().Color, ZDColors::Cyan)) << Cooldown;
    }
}

TEST_F(HudFrame, ScoreSectorAndPopsWithTheComboLineOnlyFromTwoKills)
{
    Mode->Score = 4250;
    Mode->Sector = 3;
    Mode->Pops = 17;
    // Twelve kills are shown as X8 below, so the displayed multiplier stops at 8 while the count
    // itself runs on.
    Mode->Combo = 12;
    // Half of a full 2.5 second combo window, which is why the bar is expected at half of its 160
    // width.
    Mode->ComboTimer = 1.25f;
    Draw(1920, 1080);
    const float S = 1080.0f / 760.0f;
    const FDecodedText* Score = Find(TEXT("4250"));
    ASSERT_NE(Score, nullptr) << ::testing::PrintToString(TextStrings(Texts));
    EXPECT_TRUE(SameColor(Score->Color, ZDColors::Gold));
    // The resting size of 6 times the scale is 8.53, and text is drawn at whole pixel sizes, so it
    // becomes 9. The left edge is rounded in the same way, from 56.84 to 57.
    EXPECT_EQ(Score->PixelSize, 9.0f);
    EXPECT_EQ(Score->X, std::floor(40.0f * S + 0.5f));
    const FDecodedText* Line = Find(TEXT("SECTOR 3   POPS 17"));
    ASSERT_NE(Line, nullptr);
    EXPECT_TRUE(SameColor(Line->Color, FLinearColor(0.68f, 0.776f, 0.8f, 0.8f)));
    const FDecodedText* Combo = Find(TEXT("COMBO X8"));
    ASSERT_NE(Combo, nullptr);
    EXPECT_TRUE(SameColor(Combo->Color, ZDColors::Pink));
    // Unlike the text, the bar's rectangle is expected at its scaled position without rounding.
    const std::vector<FCanvasElement> Bar = RectsAt(40.0f * S, 150.0f * S, 160.0f * S * 0.5f, 4.0f * S);
    ASSERT_EQ(Bar.size(), 1u);
    EXPECT_TRUE(SameColor(Bar[0].Color, ZDColors::Pink));

    // The timer still holds 1.25, so the count alone must hide both the line and its bar.
    Mode->Combo = 1;
    Draw(1920, 1080);
    // Matching on the start of the text catches a combo line with any multiplier, not just X8.
    for (const FDecodedText& Text : Texts)
    {
        EXPECT_FALSE(Text.Text.StartsWith(TEXT("COMBO"))) << Text.Utf8();
    }
    EXPECT_TRUE(RectsAt(40.0f * S, 150.0f * S, 160.0f * S * 0.5f, 4.0f * S).empty());
}

// Opacity rises over the first 0.12 s and falls over the last 0.3 s of the duration, so an age of
// 1.85 out of 2.0 gives 0.15 / 0.3 = 0.5. A big banner shrinks from 10.08 to 7.2 during the
// fade-in, and the drawn size is that value rounded to a whole pixel.
TEST_F(HudFrame, BannersGrowInFadeInAndOutAndSitByTheirSize)
{
    const struct
    {
        bool bBig;
        float Age;
        float Alpha;
        float Pixel;
        float Y;
    } Cases[] = {
        {true, 0.0f, 0.0f, 10.0f, 198.0f},  // 10.08 at age 0, invisible: nothing reaches the canvas
        {true, 0.06f, 0.5f, 9.0f, 198.0f},  // 8.64 halfway in
        {true, 0.12f, 1.0f, 7.0f, 198.0f},  // 7.2 at rest
        {true, 1.85f, 0.5f, 7.0f, 198.0f},  // halfway through the last 0.3 s
        {false, 0.12f, 1.0f, 4.0f, 450.0f}, // 3.9 at rest below the centre
    };
    for (const auto& Case : Cases)
    {
        // Each case needs the list to itself, or banners left from earlier cases would show the
        // same text.
        Mode->Banners.Reset();
        FZDBanner Banner;
        Banner.Text = TEXT("Sector clear");
        // The 0.3 alpha must not reach the canvas: the banner's fade replaces it, as the cases
        // expecting full opacity show. The red, green and blue values are kept.
        Banner.Color = FLinearColor(0.2f, 0.4f, 0.6f, 0.3f);
        Banner.Duration = 2.0f;
        Banner.Age = Case.Age;
        Banner.bBig = Case.bBig;
        Mode->Banners.Add(Banner);
        Draw();
        // The banner's text was given in mixed case and is drawn in capitals.
        const FDecodedText* Text = Find(TEXT("SECTOR CLEAR"));
        if (Case.Alpha == 0.0f)
        {
            EXPECT_EQ(Text, nullptr);
            continue;
        }
        ASSERT_NE(Text, nullptr) << Case.Age << ::testing::PrintToString(TextStrings(Texts));
        EXPECT_EQ(Text->PixelSize, Case.Pixel) << Case.Age;
        EXPECT_EQ(Text->Y, Case.Y) << Case.Age;
        EXPECT_NEAR(Text->Color.A, Case.Alpha, 1e-5f) << Case.Age;
        EXPECT_EQ(Text->Color.R, 0.2f);
        EXPECT_EQ(Text->bOutlined, Case.Alpha > 0.0f) << Case.Age;
        // Centred on the screen at its current size.
        const float Unsnapped = Case.bBig ? (1.0f - FMath::Clamp(8.333334f * Case.Age, 0.0f, 1.0f)) * 2.88f + 7.2f
                                          : 3.9f;
        EXPECT_EQ(Text->X, std::floor(640.0f - MeasurePixelText(TEXT("SECTOR CLEAR"), Unsnapped).X * 0.5f + 0.5f));
    }
}

// The veil's opacity grows by 0.4 per second and stops at 0.6: 0.2 after 0.5 s, 0.6 after 1.5 s,
// and still 0.6 after 4 s, where the product would be 1.6.
TEST_F(HudFrame, DeathScreenDarkensOverTheStillDrawnHud)
{
    Mode->Score = 77;
    Player->Health = 0.0f;
    for (const float Timer : {0.5f, 1.5f, 4.0f})
    {
        Mode->DeathTimer = Timer;
        const std::vector<FCanvasElement>& Elements = Draw();
        const std::vector<FCanvasElement> Veil = RectsAt(0.0f, 0.0f, 1280.0f, 760.0f);
        // Exactly one full-screen rectangle, since a second veil would darken the screen beyond
        // the expected opacity.
        ASSERT_EQ(Veil.size(), 1u) << Timer;
        EXPECT_TRUE(SameColor(Veil[0].Color, FLinearColor(0.1f, 0.0f, 0.0f, FMath::Min(0.4f * Timer, 0.6f))));
        ASSERT_NE(Find(TEXT("77")), nullptr) << "the HUD under it";
        const FDecodedText* Title = Find(TEXT("YOU GOT POPPED!"));
        const FDecodedText* Subtitle = Find(TEXT("REBOOTING THE SECTOR..."));
        ASSERT_NE(Title, nullptr);
        ASSERT_NE(Subtitle, nullptr);
        EXPECT_TRUE(SameColor(Title->Color, ZDColors::Orange));
        EXPECT_EQ(Title->PixelSize, 9.0f);
        EXPECT_EQ(Title->Y, 380.0f - 60.0f);
        EXPECT_EQ(Subtitle->Y, 380.0f + 30.0f);
        // Elements are kept in drawing order, so a higher first index means the title is drawn
        // after the score and lies over it.
        EXPECT_GT(Title->FirstElement, Find(TEXT("77"))->FirstElement);
        EXPECT_LT(size_t(Subtitle->FirstElement + Subtitle->NumElements), Elements.size() + 1);
    }
    // The death timer is still at 4 here. Health above zero is enough to remove the screen, even
    // at a value as small as 0.5.
    Player->Health = 0.5f;
    Draw();
    EXPECT_EQ(Find(TEXT("YOU GOT POPPED!")), nullptr);
}

// Both kinds used here qualify for the bar, and a LifeState of 1 is what makes them active. While
// both are active the one spawned first wins; the other takes over once the first has left that
// state.
TEST_F(HudFrame, OnlyTheFirstActiveBossGetsTheBar)
{
    UWorld* World = Harness.GetWorld();
    // Both enemies stand exactly sideways of the camera, so neither is in view. The bar does not
    // depend on the boss being visible.
    AZDEnemy* Overlord = World->SpawnActor<AZDEnemy>(FVector(0.0, 3000.0, 0.0), FRotator::ZeroRotator);
    AZDEnemy* Foreman = World->SpawnActor<AZDEnemy>(FVector(0.0, -3000.0, 0.0), FRotator::ZeroRotator);
    ASSERT_NE(Overlord, nullptr);
    ASSERT_NE(Foreman, nullptr);
    Overlord->Kind = EZDEnemyKind::Boss;
    Foreman->Kind = EZDEnemyKind::FanBoy;
    Overlord->LifeState = 1;
    Foreman->LifeState = 1;
    Overlord->MaxHealth = Foreman->MaxHealth = 200.0f;
    Overlord->Health = 150.0f;
    Foreman->Health = 60.0f;

    Draw();
    ASSERT_NE(Find(TEXT("THE OVERCLOCKED OVERLORD")), nullptr) << ::testing::PrintToString(TextStrings(Texts));
    EXPECT_EQ(Find(TEXT("FOREMAN FAN-BOY")), nullptr);
    // The fill is the health fraction of a 640 wide bar: 150 of 200 gives 480, and for the second
    // boss 60 of 200 gives 192.
    std::vector<FCanvasElement> Fill = RectsAt(320.0f, 70.0f, 0.75f * 640.0f, 18.0f);
    ASSERT_EQ(Fill.size(), 1u);
    EXPECT_TRUE(SameColor(Fill[0].Color, ZDColors::Red));
    // The tick is 2 wide around the centre at 640 and reaches 3 pixels past the 18 high bar at its
    // top and bottom.
    EXPECT_EQ(RectsAt(639.0f, 67.0f, 2.0f, 24.0f).size(), 1u) << "the half-way tick";

    // The health is left at 150, so the change of state alone must take the bar away from this
    // boss.
    Overlord->LifeState = 2;
    Draw();
    EXPECT_EQ(Find(TEXT("THE OVERCLOCKED OVERLORD")), nullptr);
    ASSERT_NE(Find(TEXT("FOREMAN FAN-BOY")), nullptr);
    Fill = RectsAt(320.0f, 70.0f, 0.3f * 640.0f, 18.0f);
    ASSERT_EQ(Fill.size(), 1u);
    EXPECT_TRUE(SameColor(Fill[0].Color, ZDColors::Orange));

    // The two bosses now hold the states 2 and 0, and neither of these counts as active.
    Foreman->LifeState = 0;
    Draw();
    EXPECT_TRUE(RectsAt(320.0f, 70.0f, 640.0f, 18.0f).empty()) << "no boss, no bar";
}

TEST_F(HudFrame, PopupsInFrontOfTheCameraShrinkToRestAndFade)
{
    Mode->AddPopup(TEXT("+100"), FVector(500.0, 0.0, 0.0), FLinearColor(1.0f, 0.95f, 0.5f, 1.0f), 1.0f, false);
    // This point lies on the same line as the first one. Dividing by its negative depth would also
    // put it at the screen's centre, so it has to be dropped for being behind the camera.
    Mode->AddPopup(TEXT("behind"), FVector(-500.0, 0.0, 0.0), FLinearColor::White, 1.0f, false);
    // Ages are set by hand so that the size and opacity do not depend on how much time the world
    // has advanced.
    Mode->Popups[0].Age = 0.0f;
    Draw();
    const FDecodedText* Fresh = Find(TEXT("+100"));
    ASSERT_NE(Fresh, nullptr) << ::testing::PrintToString(TextStrings(Texts));
    EXPECT_EQ(Fresh->PixelSize, 6.0f) << "1.6 times its resting 3.9";
    EXPECT_EQ(Fresh->Color.A, 1.0f);
    EXPECT_EQ(Find(TEXT("BEHIND")), nullptr);

    Mode->Popups[0].Age = 0.8f;
    Draw();
    const FDecodedText* Fading = Find(TEXT("+100"));
    ASSERT_NE(Fading, nullptr);
    EXPECT_EQ(Fading->PixelSize, 4.0f);
    EXPECT_NEAR(Fading->Color.A, 0.5f, 1e-5f);
    // Centred on the projected point, the screen's centre.
    EXPECT_EQ(Fading->X, std::floor(640.0f - MeasurePixelText(TEXT("+100"), 3.9f).X * 0.5f + 0.5f));
    // Centring is horizontal only: the projected height is used as the text's top edge.
    EXPECT_EQ(Fading->Y, 380.0f);
}

// The edge flash takes its opacity from HurtFlash, 0.5 * 0.35 = 0.175, and the chevron takes its
// own from DamageDirAlpha. The two are set to different values so that one cannot stand in for the
// other.
TEST_F(HudFrame, HurtFlashEdgesAndTheDamageChevronPointTowardTheHit)
{
    Player->HurtFlash = 0.5f;
    Player->DamageDirAlpha = 0.75f;
    // The chevron is turned by the controller's yaw, not by the camera the frame is drawn with,
    // which still looks along +X. The pitch of 20 is there to show that looking up does not shift
    // it.
    Harness.GetPlayerController()->SetControlRotation(FRotator(20.0f, 90.0f, 0.0f));
    // Hit from +Y while facing +Y: straight ahead, the chevron above the centre.
    Player->DamageDir = FVector(0.0, 1.0, 0.0);
    Draw();
    const FLinearColor Flash(1.0f, 0.1f, 0.05f, 0.175f);
    // Four bands 60 thick along the edges of the screen. They run the full width and height, so
    // they overlap in the corners.
    const float Edges[4][4] = {{0, 0, 1280, 60}, {0, 700, 1280, 60}, {0, 0, 60, 760}, {1220, 0, 60, 760}};
    for (const auto& Edge : Edges)
    {
        const std::vector<FCanvasElement> Rect = RectsAt(Edge[0], Edge[1], Edge[2], Edge[3]);
        ASSERT_EQ(Rect.size(), 1u);
        EXPECT_TRUE(SameColor(Rect[0].Color, Flash));
    }
    const FLinearColor Chevron(1.0f, 0.2f, 0.05f, 0.75f);
    const std::vector<FCanvasElement> Lines = LinesOf(Chevron, 4.0f);
    ASSERT_EQ(Lines.size(), 2u);
    // Both arms start at the tip, 140 from the centre, and run back to 110, spreading 22 to each
    // side. The tip is therefore the outer end and points toward the source of the hit.
    for (const FCanvasElement& Arm : Lines)
    {
        EXPECT_NEAR(Arm.Min.X, 640.0, 1e-3);
        EXPECT_NEAR(Arm.Min.Y, 380.0 - 140.0, 1e-3);
        EXPECT_NEAR(Arm.Max.Y, 380.0 - 110.0, 1e-3);
        EXPECT_EQ(Arm.Thickness, 4.0f);
        EXPECT_TRUE(SameColor(Arm.Color, FLinearColor(1.0f, 0.2f, 0.05f, 0.75f)));
    }
    // The arms come in a fixed order, the right one first when the chevron points up.
    EXPECT_NEAR(Lines[0].Max.X, 640.0 + 22.0, 1e-3);
    EXPECT_NEAR(Lines[1].Max.X, 640.0 - 22.0, 1e-3);

    // From +X while facing +Y: to the left (+Y forward, -X right).
    Player->DamageDir = FVector(1.0, 0.0, 0.0);
    Draw();
    const std::vector<FCanvasElement> Left = LinesOf(Chevron, 4.0f);
    ASSERT_EQ(Left.size(), 2u);
    // The tip keeps its distance of 140 and has only turned a quarter to the left, so it is now
    // level with the centre.
    EXPECT_NEAR(Left[0].Min.X, 640.0 - 140.0, 1e-3);
    EXPECT_NEAR(Left[0].Min.Y, 380.0, 1e-3);
}

// Each stroke runs from an outer corner inward. At 0.5 the outer end is 13 from the centre on both
// axes and the inner end 5.2, which is 0.4 of that. The same 0.5 is also the opacity.
TEST_F(HudFrame, HitMarkerCornersCloseInAsItFades)
{
    Player->HitMarker = 0.5f;
    Draw();
    const std::vector<FCanvasElement> Lines = LinesOf(FLinearColor(1.0f, 1.0f, 1.0f, 0.5f), 3.0f);
    ASSERT_EQ(Lines.size(), 4u);
    EXPECT_NEAR(Lines[0].Min.X, 640.0 - 13.0, 1e-3);
    EXPECT_NEAR(Lines[0].Min.Y, 380.0 - 13.0, 1e-3);
    EXPECT_NEAR(Lines[0].Max.X, 640.0 - 5.2, 1e-3);
    EXPECT_NEAR(Lines[3].Max.Y, 380.0 + 5.2, 1e-3);
    EXPECT_TRUE(SameColor(Lines[0].Color, FLinearColor(1.0f, 1.0f, 1.0f, 0.5f)));
    EXPECT_EQ(Lines[0].Thickness, 3.0f);
}

// The two drawing helpers are called directly, outside a normal frame, so the test does the work a
// frame would do: it empties the list, binds the canvas and hands it to the HUD.
TEST_F(HudFrame, PanelBorderSitsInsideItsEdgeAndTheStarAlternatesItsRadii)
{
    DrawList.Reset();
    const double Origin[3] = {0.0, 0.0, 0.0};
    Canvas->Bind(DrawList, FViewTransform::Make(Origin, 0.0f, 0.0f, 0.0f, 90.0f, 1280, 760));
    HUD->Canvas = Canvas;
    const FLinearColor Fill(0.0f, 0.0f, 0.1f, 0.8f);
    const FLinearColor Border(0.0f, 0.65f, 1.0f, 1.0f);
    HUD->DrawPanel(100.0f, 50.0f, 200.0f, 80.0f, Fill, Border, 3.0f);
    // The fill comes first, then the top, bottom, left and right strips. The far strips start one
    // thickness inside the edge: 50 + 80 - 3 = 127 and 100 + 200 - 3 = 297. The border thus adds
    // nothing to the panel's outer size.
    const float Expected[5][4] = {{100, 50, 200, 80}, {100, 50, 200, 3}, {100, 127, 200, 3}, {100, 50, 3, 80},
                                  {297, 50, 3, 80}};
    for (const auto& Rect : Expected)
    {
        const std::vector<FCanvasElement> Found = RectsAt(Rect[0], Rect[1], Rect[2], Rect[3]);
        ASSERT_EQ(Found.size(), 1u) << Rect[0] << "," << Rect[1] << " " << Rect[2] << "x" << Rect[3];
    }
    // The exact count rules out extra elements, and the order matters because the fill would cover
    // the border if it were drawn last.
    ASSERT_EQ(DrawList.GetElements().size(), 5u);
    EXPECT_TRUE(SameColor(DrawList.GetElements()[0].Color, Fill));
    EXPECT_TRUE(SameColor(DrawList.GetElements()[4].Color, Border));

    // The panel's elements are cleared so that the star's vertices are the only ones in the list.
    DrawList.Reset();
    const FLinearColor Gold(1.0f, 0.8f, 0.0f, 0.9f);
    HUD->DrawStarburst(FVector2D(400.0, 300.0), 50.0f, 20.0f, 4, 0.0f, Gold);
    HUD->DrawStarburst(FVector2D(400.0, 300.0), 50.0f, 20.0f, 0, 0.0f, Gold);
    // The canvas was lent to the HUD for these calls only, so the pointer is taken back before the
    // checks.
    HUD->Canvas = nullptr;
    const std::vector<FCanvasElement> Stars = OfType(ECanvasElementType::Triangles);
    ASSERT_EQ(Stars.size(), 1u) << "one item for the star, none without points";
    // Four points make 8 rim corners, tips and notches in turn, and each corner gives one triangle
    // of 3 vertices.
    ASSERT_EQ(Stars[0].NumVertices, 8 * 3);
    const std::vector<FCanvasVertex>& Vertices = DrawList.GetVertices();
    for (int32 J = 0; J < 8; ++J)
    {
        const FCanvasVertex& Centre = Vertices[size_t(Stars[0].FirstVertex + 3 * J)];
        const FCanvasVertex& Rim = Vertices[size_t(Stars[0].FirstVertex + 3 * J + 1)];
        const FCanvasVertex& Next = Vertices[size_t(Stars[0].FirstVertex + 3 * J + 2)];
        EXPECT_EQ(Centre.Position, FVector2D(400.0, 300.0));
        // The corners are 45 degrees apart, starting on the +X axis. Corner 0 is a tip at (450,
        // 300) and corner 1 a notch at about (414.14, 314.14).
        const double Angle = double(J) * PI / 4.0;
        const double Radius = J % 2 == 0 ? 50.0 : 20.0;
        EXPECT_NEAR(Rim.Position.X, 400.0 + Radius * std::cos(Angle), 1e-3) << J;
        EXPECT_NEAR(Rim.Position.Y, 300.0 + Radius * std::sin(Angle), 1e-3) << J;
        // Each triangle ends on the next corner, whose radius is the other one of the pair. This
        // keeps neighbouring triangles joined without gaps.
        EXPECT_NEAR((Next.Position - Centre.Position).Size(), J % 2 == 0 ? 20.0 : 50.0, 1e-3) << J;
        EXPECT_TRUE(SameColor(Rim.Color, Gold));
    }
}

// Popups depend on the game mode and the camera alone, while the score layer and the others need a
// pawn, even when their values come from the game mode.
TEST_F(HudFrame, WithoutAPlayerOnlyThePopupsAreDrawn)
{
    Mode->Score = 4321;
    Mode->AddPopup(TEXT("+50"), FVector(500.0, 0.0, 0.0), FLinearColor::White, 1.0f, false);
    Mode->Popups[0].Age = 0.5f;
    // Player still points to the same pawn, but the HUD reaches its pawn through the controller,
    // and the assertion confirms that this link is gone.
    Harness.GetPlayerController()->UnPossess();
    ASSERT_EQ(HUD->GetOwningPawn(), nullptr);
    Draw();
    EXPECT_NE(Find(TEXT("+50")), nullptr);
    EXPECT_EQ(Find(TEXT("4321")), nullptr);
    // A single text in the whole frame rules out the labels and readouts not named here, and the
    // absence of lines rules out the cross-hair.
    EXPECT_EQ(Texts.Num(), 1) << ::testing::PrintToString(TextStrings(Texts));
    EXPECT_TRUE(OfType(ECanvasElementType::Line).empty());
}
