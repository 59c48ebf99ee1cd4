// The weapon layers of the HUD: sniper scope, cross-hair, weapon bar with its icons and the
// ammunition readout, and where the fixed elements sit at different screen heights.
#include "HudFixture.h"
#include "ZDWeapons.h"

using namespace HudTest;

namespace
{
// The text reading exactly Text whose top edge is at Y and that starts at MinX or right of it.
const FDecodedText* FindAt(const TArray<FDecodedText>& Texts, const TCHAR* Text, float Y, float MinX = -1e9f)
{
    // The same string can stand in several places of one frame, such as a 0 in a slot and in the
    // readout, so the position has to tell them apart. The first match in array order is returned.
    // It points into the array and is no longer valid once the array changes.
    for (const FDecodedText& Decoded : Texts)
    {
        // The height is compared exactly, which works because text sits on whole pixels. Callers
        // therefore pass a whole number or round it with Snap first.
        if (Decoded.Text.Equals(FString(Text), ESearchCase::CaseSensitive) && Decoded.Y == Y && Decoded.X >= MinX)
        {
            return &Decoded;
        }
    }
    return nullptr;
}

// Counted from zero, so the slot on screen is labelled 4.
constexpr int32 SniperIndex = 3;
}

// The limit itself does not open the scope: 0.7 leaves it closed and 0.71 opens it. The cross-hair
// is drawn either way, and its gap narrows as the aim goes from 0 to 1.
TEST_F(HudFrame, ScopeShowsOnlyWhenAimedPastSevenTenthsAndTheCrosshairFollowsTheSpread)
{
    // One bit per weapon, lowest first; the five set bits mean that all five slots are owned.
    Player->OwnedWeapons = 0x1F;
    Player->CurrentWeapon = SniperIndex;
    const FZDWeaponDef& Sniper = GetWeaponDef(SniperIndex);
    // With no hip spread the gap would be the same at every aim value and the cross-hair checks
    // would show nothing.
    ASSERT_GT(Sniper.HipSpread, 0.0f);
    // The radius of the scope's ring, 319.2 at this height. The side panels reach from the screen
    // edges to the ring's outermost points, so each is 640 - 319.2 = 320.8 wide.
    const float T = 0.42f * 760.0f;
    const struct
    {
        float Aim;
        bool bScope;
    } Cases[] = {{0.0f, false}, {0.7f, false}, {0.71f, true}, {1.0f, true}};
    for (const auto& Case : Cases)
    {
        Player->AimAlpha = Case.Aim;
        Draw();
        const std::vector<FCanvasElement> Left = RectsAt(0.0f, 0.0f, 640.0f - T, 760.0f);
        const std::vector<FCanvasElement> Right = RectsAt(640.0f + T, 0.0f, 640.0f - T, 760.0f);
        EXPECT_EQ(Left.size(), Case.bScope ? 1u : 0u) << Case.Aim;
        EXPECT_EQ(Right.size(), Case.bScope ? 1u : 0u) << Case.Aim;
        int32 Ring = 0;
        for (const FCanvasElement& Line : LinesOf(Sniper.Color, 3.0f))
        {
            // The selected slot's frame has the same colour and thickness as the ring, so lines
            // are counted only when both ends lie on the circle. The ring is made of 48 such
            // pieces.
            const bool bOnRing = FMath::Abs(FVector2D::Distance(Line.Min, FVector2D(640.0, 380.0)) - T) < 0.01 &&
                                 FMath::Abs(FVector2D::Distance(Line.Max, FVector2D(640.0, 380.0)) - T) < 0.01;
            Ring += bOnRing ? 1 : 0;
        }
        EXPECT_EQ(Ring, Case.bScope ? 48 : 0) << Case.Aim;
        const FLinearColor Faint = FLinearColor(Sniper.Color.R, Sniper.Color.G, Sniper.Color.B, Sniper.Color.A * 0.5f);
        EXPECT_EQ(LinesOf(Faint, 1.0f).size(), Case.bScope ? 2u : 0u) << Case.Aim;

        // The cross-hair stays, its gap opening with the hip spread still in the cone.
        const float Gap = 3.0f * ((1.0f - Case.Aim) * Sniper.HipSpread + Sniper.SpreadDeg) + 5.0f;
        const std::vector<FCanvasElement> Arms = LinesOf(Sniper.Color, 2.0f);
        ASSERT_EQ(Arms.size(), 4u) << Case.Aim;
        // The first arm is the left one and the last the lower one. Each is 9 long and starts at
        // the gap, so the arms move outward without changing length.
        EXPECT_NEAR(Arms[0].Min.X, 640.0 - Gap - 9.0, 1e-3) << Case.Aim;
        EXPECT_NEAR(Arms[0].Max.X, 640.0 - Gap, 1e-3) << Case.Aim;
        EXPECT_NEAR(Arms[3].Min.Y, 380.0 + Gap, 1e-3) << Case.Aim;
        EXPECT_NEAR(Arms[3].Max.Y, 380.0 + Gap + 9.0, 1e-3) << Case.Aim;
        // The dot is 3 wide, so it starts 1.5 before the centre on both axes.
        EXPECT_EQ(RectsAt(638.5f, 378.5f, 3.0f, 3.0f).size(), 1u) << "centre dot";
    }
}

TEST_F(HudFrame, WeaponBarShowsUnlimitedEmptyAndUnknownSlotsAndNamesTheSelectedGun)
{
    // Only the lowest three bits are set, so the last two slots are not owned and must show the
    // unknown mark.
    Player->OwnedWeapons = 0x07;
    Player->CurrentWeapon = 1;
    // The first weapon is given a count of 5 although its ammunition is unlimited, to show that
    // the count is ignored.
    Player->Ammo = {5, 0, 15};
    Draw();
    // Five slots, 100 apart and 92 wide, take 4 * 100 + 92 = 492, and the row is centred on the
    // screen.
    const float X0 = (1280.0f - 492.0f) * 0.5f;
    const FLinearColor Ammo(0.7225f, 0.8245f, 0.85f, 0.85f);
    const FLinearColor Unknown(0.4f, 0.4f, 0.5f, 1.0f);
    const struct
    {
        const TCHAR* Text;
        bool bBelow; // the ammo line rather than the unknown mark
        FLinearColor Color;
    } Slots[] = {
        {TEXT("INF"), true, Ammo},          // unlimited, whatever its count
        {TEXT("0"), true, ZDColors::Red},   // limited and empty
        {TEXT("15"), true, Ammo},
        {TEXT("?"), false, Unknown},        // not owned
        {TEXT("?"), false, Unknown},        // not owned, and its ammo never shown
    };
    for (int32 I = 0; I < 5; ++I)
    {
        const bool bSelected = I == 1;
        const float X = X0 + 100.0f * I;
        // The selected slot is raised by 12, and its texts move up with it.
        const float Y = 760.0f - (bSelected ? 92.0f : 80.0f);
        // Slots share the same text at the same height, as with the two unknown marks, so the
        // search starts at this slot's left edge. The check of X further down then ties the match
        // to the slot.
        const FDecodedText* Text = FindAt(Texts, Slots[I].Text, Snap(Y + (Slots[I].bBelow ? 34.0f : 13.5f)), X);
        ASSERT_NE(Text, nullptr) << "slot " << I << ::testing::PrintToString(TextStrings(Texts));
        EXPECT_TRUE(SameColor(Text->Color, Slots[I].Color)) << "slot " << I;
        EXPECT_EQ(Text->PixelSize, Slots[I].bBelow ? 2.0f : 4.0f) << "slot " << I;
        // The text is centred by its unrounded size, 1.95 or 3.6, although it is drawn at 2 or 4.
        // The middle of a slot is 46 from its left edge.
        const float Pixel = Slots[I].bBelow ? 1.95f : 3.6f;
        EXPECT_EQ(Text->X, Snap(X + 46.0f - MeasurePixelText(Slots[I].Text, Pixel).X * 0.5f)) << "slot " << I;

        const FString Number = FString::Printf(TEXT("%d"), I + 1);
        const FDecodedText* Slot = FindAt(Texts, *Number, Snap(Y + 2.0f), X);
        ASSERT_NE(Slot, nullptr) << "slot " << I;
        const bool bOwned = I < 3;
        EXPECT_TRUE(SameColor(Slot->Color, bOwned ? GetWeaponDef(I).Color : FLinearColor(0.35f, 0.35f, 0.4f, 1.0f)));
        // The selected slot is filled with a quarter of the weapon's colour at a fixed opacity;
        // the others share one dark fill, whether owned or not.
        const FLinearColor Fill = bSelected ? FLinearColor(GetWeaponDef(I).Color.R * 0.25f,
                                                           GetWeaponDef(I).Color.G * 0.25f,
                                                           GetWeaponDef(I).Color.B * 0.25f, 0.9f)
                                            : FLinearColor(0.02f, 0.03f, 0.06f, 0.75f);
        // One match only: the slot has a single background, and the coloured frame is made of
        // lines, not of another rectangle.
        const std::vector<FCanvasElement> Back = RectsAt(X, Y, 92.0f, 54.0f);
        ASSERT_EQ(Back.size(), 1u) << "slot " << I;
        EXPECT_TRUE(SameColor(Back[0].Color, Fill)) << "slot " << I;
    }
    // The name sits 30 above the raised slot, and it belongs to the weapon in hand.
    const FDecodedText* Name = FindAt(Texts, TEXT("BUBBLE SMG"), Snap(760.0f - 92.0f - 30.0f));
    ASSERT_NE(Name, nullptr) << ::testing::PrintToString(TextStrings(Texts));
    EXPECT_TRUE(SameColor(Name->Color, GetWeaponDef(1).Color));
    // The cross-hair has the same colour but is 2 thick, so it is not counted here.
    EXPECT_EQ(LinesOf(GetWeaponDef(1).Color, 3.0f).size(), 4u) << "the selected slot's frame";

    // The readout of the empty current gun is a red 0; an unlimited one reads INF in its colour.
    const FDecodedText* Readout = FindAt(Texts, TEXT("0"), 760.0f - 110.0f);
    ASSERT_NE(Readout, nullptr);
    EXPECT_EQ(Readout->X, 1280.0f - 170.0f);
    // The readout's size of 6.6 is rounded to 7 when drawn.
    EXPECT_EQ(Readout->PixelSize, 7.0f);
    EXPECT_TRUE(SameColor(Readout->Color, ZDColors::Red));
    ASSERT_NE(FindAt(Texts, TEXT("AMMO"), 760.0f - 52.0f), nullptr);

    Player->CurrentWeapon = 0;
    // Now the unlimited weapon has a count of zero. It must still read INF and not turn into the
    // red 0 of an empty gun.
    Player->Ammo = {0, 0, 15};
    Draw();
    const FDecodedText* Unlimited = FindAt(Texts, TEXT("INF"), 760.0f - 110.0f);
    ASSERT_NE(Unlimited, nullptr);
    EXPECT_TRUE(SameColor(Unlimited->Color, GetWeaponDef(0).Color));

    // Past the end of the player's ammo array the count reads 0.
    Player->CurrentWeapon = 2;
    // The array ends after the first weapon while the third is selected. Reading its entry without
    // a bounds check would go past the end.
    Player->Ammo = {5};
    Draw();
    ASSERT_NE(FindAt(Texts, TEXT("0"), 760.0f - 110.0f), nullptr);
    // The second weapon has no entry either and can show a 0 of its own, but its slot is not
    // raised. A 0 at the raised height belongs to the selected slot.
    ASSERT_NE(FindAt(Texts, TEXT("0"), Snap(760.0f - 92.0f + 34.0f)), nullptr);
}

// The icon is a side view: a box's X size becomes its width, its Z size its height, and its depth
// is dropped. One scale serves both axes, and one rectangle is drawn per box in the order of the
// model, which lets the test pair them by index.
TEST_F(HudFrame, WeaponIconIsTheGunModelSideOnCentredAndFittedToItsWidth)
{
    const FVector2D Center(300.0, 200.0);
    const float Width = 66.0f;
    for (int32 Index = 0; Index < ZDWeaponCount; ++Index)
    {
        const FZDWeaponDef& Weapon = GetWeaponDef(Index);
        ASSERT_GT(Weapon.Shape.Num(), 0) << Index;
        for (const bool bOwned : {true, false})
        {
            const std::vector<FCanvasElement>& Rects =
                DrawOnly([&] { HUD->DrawWeaponIcon(Index, Center, Width, 0.65f, bOwned); });
            ASSERT_EQ(int32(Rects.size()), Weapon.Shape.Num()) << Index;
            // The bounds start from the first rectangle and grow with each one, because centring
            // and fitting apply to the whole gun and not to its single boxes.
            FVector2D Min = Rects[0].Min;
            FVector2D Max = Rects[0].Max;
            for (size_t I = 0; I < Rects.size(); ++I)
            {
                Min = FVector2D(FMath::Min(Min.X, Rects[I].Min.X), FMath::Min(Min.Y, Rects[I].Min.Y));
                Max = FVector2D(FMath::Max(Max.X, Rects[I].Max.X), FMath::Max(Max.Y, Rects[I].Max.Y));
                const FZDGunBox& Box = Weapon.Shape[int32(I)];
                // Wider boxes stay wider and higher boxes (larger Z) sit higher on screen.
                EXPECT_NEAR((Rects[I].Max.X - Rects[I].Min.X) / (Rects[I].Max.Y - Rects[I].Min.Y),
                            Box.Size.X / Box.Size.Z, 1e-3)
                    << Index << " box " << I;
                // An unowned weapon is a plain silhouette, so the box's colour slot matters only
                // for an owned one. Slots 0 and 1 take the weapon's two colours, 2 is a pale tone,
                // and other values are dark. The opacity is the one passed in.
                const FLinearColor Expected =
                    !bOwned                ? FLinearColor(0.12f, 0.12f, 0.16f, 0.65f)
                    : Box.ColorSlot == 0   ? FLinearColor(Weapon.Color.R, Weapon.Color.G, Weapon.Color.B, 0.65f)
                    : Box.ColorSlot == 1   ? FLinearColor(Weapon.AccentColor.R, Weapon.AccentColor.G,
                                                          Weapon.AccentColor.B, 0.65f)
                    : Box.ColorSlot == 2   ? FLinearColor(0.85f, 0.95f, 1.0f, 0.65f)
                                           : FLinearColor(0.15f, 0.15f, 0.2f, 0.65f);
                EXPECT_TRUE(SameColor(Rects[I].Color, Expected)) << Index << " box " << I;
            }
            EXPECT_NEAR((Min.X + Max.X) * 0.5, Center.X, 1e-3) << Index;
            EXPECT_NEAR((Min.Y + Max.Y) * 0.5, Center.Y, 1e-3) << Index;
            // A long gun fills the width of 66. A tall one is limited by its height instead, which
            // may reach 66 / 1.6 = 41.25, so that the icon does not outgrow its slot.
            EXPECT_NEAR(FMath::Max(Max.X - Min.X, 1.6 * (Max.Y - Min.Y)), Width, 1e-3) << Index;
        }
    }
    // Box 0 of the pistol above box 1 when it sits higher in the model.
    const FZDWeaponDef& Pistol = GetWeaponDef(0);
    ASSERT_GE(Pistol.Shape.Num(), 2);
    const std::vector<FCanvasElement>& Rects = DrawOnly([&] { HUD->DrawWeaponIcon(0, Center, Width, 1.0f, true); });
    // Each sum is twice a box's middle, which is enough to compare them. Screen Y grows downward
    // and model Z upward, so the second difference is taken the other way round: both are positive
    // when box 0 is the lower one.
    const double TopDifference = (Rects[0].Min.Y + Rects[0].Max.Y) - (Rects[1].Min.Y + Rects[1].Max.Y);
    const double ModelDifference = Pistol.Shape[1].Center.Z - Pistol.Shape[0].Center.Z;
    EXPECT_EQ(TopDifference > 0.0, ModelDifference > 0.0);
}

// Distances are scaled and then measured from the edge the element belongs to, so a resize moves
// the right and bottom elements with their edges. The weapon bar is centred instead.
TEST_F(HudFrame, FixedElementsAnchorToTheScreenCornersAtFourHeights)
{
    Mode->Score = 90;
    Player->CurrentWeapon = 0;
    Player->OwnedWeapons = 1;
    const struct
    {
        int32 Width;
        int32 Height;
        // The last two scales are the limits, not the plain ratio: 600 / 760 would be 0.79 and
        // 2160 / 760 would be 2.84.
        float S;
    } Screens[] = {{1280, 760, 1.0f}, {1920, 1080, 1080.0f / 760.0f}, {1066, 600, 0.8f}, {3840, 2160, 2.5f}};
    for (const auto& Screen : Screens)
    {
        Draw(Screen.Width, Screen.Height);
        const float S = Screen.S;
        const float W = float(Screen.Width);
        const float H = float(Screen.Height);
        const FDecodedText* Score = Find(TEXT("90"));
        ASSERT_NE(Score, nullptr) << Screen.Height;
        // Text is rounded to whole pixels after scaling, while the rectangles below are not. At
        // 1080 the score starts at 57 instead of 56.84, and its size of 8.53 becomes 9.
        EXPECT_EQ(Score->X, Snap(40.0f * S)) << Screen.Height;
        EXPECT_EQ(Score->Y, Snap(30.0f * S)) << Screen.Height;
        EXPECT_EQ(Score->PixelSize, Snap(6.0f * S)) << Screen.Height;
        const FDecodedText* Ammo = FindAt(Texts, TEXT("INF"), Snap(H - 110.0f * S));
        ASSERT_NE(Ammo, nullptr) << Screen.Height << ::testing::PrintToString(TextStrings(Texts));
        EXPECT_EQ(Ammo->X, Snap(W - 170.0f * S)) << Screen.Height;
        EXPECT_EQ(Ammo->PixelSize, Snap(6.6f * S)) << Screen.Height;
        EXPECT_EQ(RectsAt(40.0f * S, H - 90.0f * S, 14.0f * S, 22.0f * S).size(), 1u) << "first health segment";
        // The last segment lies 19 steps of 17 to the right, and the steps have to scale together
        // with the segment's own size.
        EXPECT_EQ(RectsAt(40.0f * S + 17.0f * S * 19.0f, H - 90.0f * S, 14.0f * S, 22.0f * S).size(), 1u)
            << "last health segment";
        // With no cooldown running the fill is as wide as its track, so the same rectangle is
        // found twice.
        EXPECT_EQ(RectsAt(40.0f * S, H - 60.0f * S, 337.0f * S, 6.0f * S).size(), 2u) << "dash bar and its fill";
        // At 3840 wide and a scale of 2.5 the row takes 1230, so it starts at 1305. The last slot
        // is four steps of 100 further on and sits 12 lower, before scaling, because it is not
        // selected.
        const float SlotX = (W - 492.0f * S) * 0.5f;
        EXPECT_EQ(RectsAt(SlotX, H - 92.0f * S, 92.0f * S, 54.0f * S).size(), 1u) << "selected first slot";
        EXPECT_EQ(RectsAt(SlotX + 400.0f * S, H - 80.0f * S, 92.0f * S, 54.0f * S).size(), 1u) << "last slot";
    }
}
