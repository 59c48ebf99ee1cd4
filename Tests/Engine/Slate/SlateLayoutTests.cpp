/*
 * Builds small widget trees in a test host, paints a frame and compares what was drawn with
 * positions worked out by hand. Expected positions are in layout units, which equal pixels at 1920
 * by 1080 and are multiplied by the DPI scale for other viewports. Rectangles and draw elements
 * are read only after Frame(), because arranging and painting produce them. The font tests ask the
 * shared font cache directly, and its atlas also supplies the glyph quads of painted text. Bound
 * values change between frames to show that the next paint reads them again.
 */
#include "SlateTestWidgets.h"

#include <gtest/gtest.h>

namespace
{
// Holds an origin and a size, either measured in viewport pixels or expected in layout units, so
// both sides of a comparison have the same shape. The expected rows are filled by position, so the
// order of the fields matters.
struct FPaintedRect
{
    double Left;
    double Top;
    double Width;
    double Height;
};

// Turns the host's edges into a size by subtraction: edges at 20 and 1900 give a width of 1880.
// The widget must have been arranged by an earlier Frame().
FPaintedRect Painted(const FSlateTestHost& Host, const SWidget& Widget)
{
    const FSlateRect Rect = Host.RectOf(Widget);
    return FPaintedRect{Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top};
}
}

TEST(SlateLayout, DPIScaleIsTheShortestViewportSideOver1080)
{
    EXPECT_FLOAT_EQ(FSlateApplication::ComputeDPIScale(FVector2D(1920, 1080)), 1.0f);
    EXPECT_FLOAT_EQ(FSlateApplication::ComputeDPIScale(FVector2D(3840, 2160)), 2.0f);
    // The shorter side is 720, so the scale falls below one, to about 0.667. The portrait case
    // that follows is also ruled by its shorter side, 1080, and gives 1.
    EXPECT_FLOAT_EQ(FSlateApplication::ComputeDPIScale(FVector2D(1280, 720)), 720.0f / 1080.0f);
    EXPECT_FLOAT_EQ(FSlateApplication::ComputeDPIScale(FVector2D(1080, 1920)), 1.0f);
}

// Auto slots take their child's height plus padding; fill slots share the rest by weight;
// everything scales with the DPI.
TEST(SlateLayout, VerticalBoxOfAutoAndFillSlotsAtTwoDPIScales)
{
    // The first two viewports share a layout space of 1920 by 1080 and differ only in scale. The
    // portrait one scales by 1000 / 1080, about 0.926, so its layout space is 1080 by 2160.
    const FVector2D Viewports[] = {FVector2D(1920, 1080), FVector2D(3840, 2160), FVector2D(1000, 2000)};
    for (const FVector2D& Viewport : Viewports)
    {
        FSlateTestHost Host(Viewport);
        TSharedPtr<SWidget> Top, FillOne, FillThree, Bottom;
        Host.Add(SNew(SVerticalBox)
                 + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)[SAssignNew(Top, SBox).WidthOverride(100).HeightOverride(50)]
                 + SVerticalBox::Slot().FillHeight(1.0f)[SAssignNew(FillOne, SBox)]
                 + SVerticalBox::Slot().FillHeight(3.0f).Padding(20, 0, 20, 0)[SAssignNew(FillThree, SBox)]
                 + SVerticalBox::Slot().AutoHeight().Padding(0, 10, 0, 10).HAlign(HAlign_Right)
                   [SAssignNew(Bottom, SBox).WidthOverride(40).HeightOverride(30)]);
        Host.Frame();

        const double Scale = FSlateApplication::ComputeDPIScale(Viewport);
        const double Width = Viewport.X / Scale;
        const double Height = Viewport.Y / Scale;
        // The auto slots come off first: 50 for the top box, then 30 plus 20 of padding for the
        // bottom one. At 1920 by 1080 this leaves 980, which the weights 1 and 3 split into 245
        // and 735.
        const double Free = Height - 50 - (30 + 20);
        // The padded fill slot keeps its full share of the height but loses 20 at each side. The
        // bottom box starts 40 above the lower edge, because its height of 30 rests on 10 of
        // padding.
        const struct
        {
            const SWidget* Widget;
            FPaintedRect Expected;
        } Cases[] = {
            {Top.Get(), {(Width - 100) / 2, 0, 100, 50}},
            {FillOne.Get(), {0, 50, Width, Free / 4}},
            {FillThree.Get(), {20, 50 + Free / 4, Width - 40, Free * 3 / 4}},
            {Bottom.Get(), {Width - 40, Height - 40, 40, 30}},
        };
        for (const auto& Case : Cases)
        {
            const FPaintedRect Actual = Painted(Host, *Case.Widget);
            // The tolerance absorbs rounding at fractional scales, and the viewport width in the
            // message tells which pass of the outer loop failed.
            EXPECT_NEAR(Actual.Left, Case.Expected.Left * Scale, 0.01) << Viewport.X;
            EXPECT_NEAR(Actual.Top, Case.Expected.Top * Scale, 0.01) << Viewport.X;
            EXPECT_NEAR(Actual.Width, Case.Expected.Width * Scale, 0.01) << Viewport.X;
            EXPECT_NEAR(Actual.Height, Case.Expected.Height * Scale, 0.01) << Viewport.X;
            EXPECT_FLOAT_EQ(Case.Widget->GetCachedGeometry().GetScale(), float(Scale));
        }
    }
}

TEST(SlateLayout, HorizontalBoxFillWidthsCentredContentAndMinimumDesiredWidth)
{
    FSlateTestHost Host;
    // The row itself asks for only 86 units of width, 26 for the padded arrow and 60 for the
    // value, so the minimum of 620 decides the panel's width. Its height has no minimum and comes
    // from the tallest child, the arrow at 40.
    TSharedPtr<SWidget> Label, Value, Arrow, Panel;
    Host.Add(SNew(SOverlay)
             + SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)
             [
                 SAssignNew(Panel, SBox).MinDesiredWidth(620)
                 [
                     SNew(SHorizontalBox)
                     + SHorizontalBox::Slot().FillWidth(0.42f).VAlign(VAlign_Center)[SAssignNew(Label, SBox).HeightOverride(20)]
                     + SHorizontalBox::Slot().AutoWidth().Padding(8, 0, 8, 0)[SAssignNew(Arrow, SBox).WidthOverride(10).HeightOverride(40)]
                     + SHorizontalBox::Slot().FillWidth(0.5f).HAlign(HAlign_Center)[SAssignNew(Value, SBox).WidthOverride(60)]
                 ]
             ]);
    Host.Frame();

    const FPaintedRect PanelRect = Painted(Host, *Panel);
    EXPECT_DOUBLE_EQ(PanelRect.Width, 620);
    EXPECT_DOUBLE_EQ(PanelRect.Height, 40);
    EXPECT_DOUBLE_EQ(PanelRect.Left, (1920 - 620) / 2.0);
    EXPECT_DOUBLE_EQ(PanelRect.Top, (1080 - 40) / 2.0);

    // The arrow's 10 plus 16 of padding leave 594 for the fill slots. The weights add up to 0.92,
    // not 1, so each share is divided by that sum: about 271.2 for the label and 322.8 for the
    // value.
    const double Free = 620 - 26;
    const FPaintedRect LabelRect = Painted(Host, *Label);
    EXPECT_NEAR(LabelRect.Width, Free * 0.42 / 0.92, 1e-3);
    // The label is 20 high in a row of 40, so centring leaves 10 above it.
    EXPECT_NEAR(LabelRect.Top - PanelRect.Top, 10, 1e-3);
    EXPECT_NEAR(Painted(Host, *Arrow).Left - PanelRect.Left, LabelRect.Width + 8, 1e-3);
    const FPaintedRect ValueRect = Painted(Host, *Value);
    const double ValueSlotLeft = LabelRect.Width + 26;
    // The value keeps its width of 60 and is centred in its slot, which puts about 131.4 on each
    // side of it.
    EXPECT_NEAR(ValueRect.Left - PanelRect.Left, ValueSlotLeft + (Free * 0.5 / 0.92 - 60) / 2, 1e-3);
    EXPECT_DOUBLE_EQ(ValueRect.Width, 60);
}

TEST(SlateLayout, CollapsedChildrenTakeNoRoomAndHiddenOnesDrawNothing)
{
    FSlateTestHost Host;
    TSharedPtr<SWidget> After;
    // The visibility lambda captures this variable by reference, so assigning to it is enough for
    // the next Frame() to see the change. The border inside paints one box when shown, which makes
    // the box count a test for drawing.
    EVisibility FirstVisibility = EVisibility::Collapsed;
    Host.Add(SNew(SVerticalBox)
             + SVerticalBox::Slot().AutoHeight()
             [
                 SNew(SBox).HeightOverride(100).Visibility_Lambda([&FirstVisibility] { return FirstVisibility; })
                 [SNew(SBorder).BorderImage(FCoreStyle::Get().GetBrush("WhiteBrush"))]
             ]
             + SVerticalBox::Slot().AutoHeight()[SAssignNew(After, SBox).HeightOverride(10)]);
    Host.Frame();
    EXPECT_DOUBLE_EQ(Painted(Host, *After).Top, 0);
    EXPECT_EQ(Host.GetBoxes().Num(), 0);

    FirstVisibility = EVisibility::Hidden;
    Host.Frame();
    EXPECT_DOUBLE_EQ(Painted(Host, *After).Top, 100);
    EXPECT_EQ(Host.GetBoxes().Num(), 0);

    FirstVisibility = EVisibility::Visible;
    Host.Frame();
    EXPECT_EQ(Host.GetBoxes().Num(), 1);
}

TEST(SlateFonts, TheThreeFacesLoadAndMeasure)
{
    FSlateFontCache& Cache = FSlateFontCache::Get();
    const FSlateFontInfo Regular = FCoreStyle::GetDefaultFontStyle("Regular", 22);
    const FSlateFontInfo Bold = FCoreStyle::GetDefaultFontStyle("Bold", 22);
    const FSlateFontInfo Mono = FCoreStyle::GetDefaultFontStyle("Mono", 16);
    // Loading is asserted before measuring because an unknown typeface falls back to the regular
    // face, and a missing bold or mono face could then still return plausible sizes.
    ASSERT_TRUE(Cache.IsTypefaceLoaded(Regular.TypefaceFontName));
    ASSERT_TRUE(Cache.IsTypefaceLoaded(Bold.TypefaceFontName));
    ASSERT_TRUE(Cache.IsTypefaceLoaded(Mono.TypefaceFontName));

    EXPECT_GT(Cache.Measure(Utf16("WWWW"), Regular, 1.0f).X, Cache.Measure(Utf16("iiii"), Regular, 1.0f).X * 2);
    // A fixed-width face gives both letters the same advance, unlike the proportional face above,
    // where four W are more than twice as wide as four i.
    EXPECT_NEAR(Cache.Measure(Utf16("WWWW"), Mono, 1.0f).X, Cache.Measure(Utf16("iiii"), Mono, 1.0f).X, 1e-3);
    EXPECT_GT(Cache.GetLineHeight(Regular, 1.0f), Cache.GetLineHeight(FCoreStyle::GetDefaultFontStyle("Regular", 13), 1.0f));
    // Sizes are points at 96 DPI: a 22-point line is taller than 22 * 96 / 72 pixels.
    EXPECT_GT(Cache.GetLineHeight(Regular, 1.0f), 22.0f * 96.0f / 72.0f);
    // Layout units do not depend on the DPI scale beyond rounding.
    EXPECT_NEAR(Cache.Measure(Utf16("CONTINUE  (no save yet)"), Bold, 2.0f).X, Cache.Measure(Utf16("CONTINUE  (no save yet)"), Bold, 1.0f).X, 0.5);
    EXPECT_NEAR(Cache.GetLineHeight(Bold, 2.0f), Cache.GetLineHeight(Bold, 1.0f), 0.05);
    // An unknown typeface falls back to the regular face.
    EXPECT_NEAR(Cache.Measure(Utf16("abc"), FSlateFontInfo(FName("Fancy"), 22), 1.0f).X, Cache.Measure(Utf16("abc"), Regular, 1.0f).X, 1e-3);
}

TEST(SlateFonts, PaintedTextCarriesGlyphsFromTheAtlas)
{
    FSlateTestHost Host;
    Host.Add(SNew(STextBlock).Text(FText::FromString(Utf16("Hi ~"))).Font(FCoreStyle::GetDefaultFontStyle("Bold", 44)));
    Host.Frame();
    const FSlateDrawElement* Text = Host.FindText(Utf16("Hi ~"));
    ASSERT_NE(Text, nullptr);
    ASSERT_EQ(Text->Glyphs.Num(), 3); // the space has no pixels
    FSlateFontAtlas& Atlas = FSlateFontCache::Get().GetAtlas();
    EXPECT_TRUE(Atlas.IsDirty());
    // Starting below zero lets the first glyph sit at 0 and still pass the check that each glyph
    // lies to the right of the one before.
    double PreviousX = -1.0;
    for (const FSlateGlyphQuad& Glyph : Text->Glyphs)
    {
        // These bounds are asserted, not just expected, because the loops below index the atlas
        // pixels with them.
        ASSERT_GT(Glyph.AtlasWidth, 0);
        ASSERT_LE(Glyph.AtlasX + Glyph.AtlasWidth, Atlas.Width);
        ASSERT_LE(Glyph.AtlasY + Glyph.AtlasHeight, Atlas.Height);
        EXPECT_GT(Glyph.X, PreviousX);
        PreviousX = Glyph.X;
        int32 Covered = 0;
        for (int32 Y = Glyph.AtlasY; Y < Glyph.AtlasY + Glyph.AtlasHeight; ++Y)
        {
            for (int32 X = Glyph.AtlasX; X < Glyph.AtlasX + Glyph.AtlasWidth; ++X)
            {
                // Pixels are stored row by row, one coverage value each. Counting those above 128
                // shows that the quad points at a drawn shape and not at an empty part of the
                // atlas.
                Covered += Atlas.Pixels[Y * Atlas.Width + X] > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(Covered, 10) << Glyph.Character;
    }

    // Drawing the same glyphs again needs no upload; a new one does.
    Atlas.ClearDirty();
    Host.Frame();
    EXPECT_FALSE(Atlas.IsDirty());
    // This letter is not in the first text, so it has to be added to the atlas, and that sets the
    // flag cleared above.
    Host.Add(SNew(STextBlock).Text(FText::FromString(Utf16("Q"))).Font(FCoreStyle::GetDefaultFontStyle("Bold", 44)));
    Host.Frame();
    EXPECT_TRUE(Atlas.IsDirty());
}

TEST(SlateText, BoundTextAndColourUpdateInTheNextPaintedFrame)
{
    FSlateTestHost Host;
    FString Status = Utf16("Saved!");
    FLinearColor Color(0.35f, 1.0f, 0.05f, 1.0f);
    Host.Add(SNew(STextBlock)
                 .Text(TAttribute<FText>::CreateLambda([&Status] { return FText::FromString(Status); }))
                 .ColorAndOpacity_Lambda([&Color] { return FSlateColor(Color); }));
    Host.Frame();
    ASSERT_TRUE(Host.HasText(Utf16("Saved!")));

    // Both lambdas hold references to these locals, so no setter is called on the widget; the
    // following Frame() picks up the new text and colour.
    Status = Utf16("Controls reset.");
    Color = FLinearColor(1.0f, 0.05f, 0.1f, 1.0f);
    Host.Frame();
    EXPECT_FALSE(Host.HasText(Utf16("Saved!")));
    const FSlateDrawElement* Text = Host.FindText(Utf16("Controls reset."));
    ASSERT_NE(Text, nullptr);
    EXPECT_FLOAT_EQ(Text->Tint.R, 1.0f);
    EXPECT_FLOAT_EQ(Text->Tint.G, 0.05f);

    Status.Empty();
    Host.Frame();
    EXPECT_EQ(Host.FindTextElements(Utf16("")).Num(), 0);
}

// Wrapping depends on the width the text is given; the frame it first appears in already
// shows it wrapped, and what follows it sits below its last line.
TEST(SlateText, AutoWrappedTextSettlesWithinItsFirstFrame)
{
    FSlateTestHost Host;
    TSharedPtr<SWidget> Below;
    const FString Help = Utf16("Also: 1-5 or mouse wheel pick weapons  -  P pauses  -  double jump in mid-air\nGuns: Zap Pistol, Bubble SMG");
    Host.Add(SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)
             [
               SNew(SBox).WidthOverride(300)
               [
                 SNew(SVerticalBox)
                 + SVerticalBox::Slot().AutoHeight()[SNew(STextBlock).Text(FText::FromString(Help)).AutoWrapText(true)
                                                         .Font(FCoreStyle::GetDefaultFontStyle("Regular", 13))]
                 + SVerticalBox::Slot().AutoHeight()[SAssignNew(Below, SBox).HeightOverride(5)]
               ]
             ]);
    // One frame only: a second would hide a layout that wraps with the width remembered from the
    // frame before.
    Host.Frame();

    // Each wrapped line is a text element of its own. The pointers refer to the last painted
    // frame, so no further Frame() may run while they are in use.
    TArray<const FSlateDrawElement*> Lines;
    for (const FSlateDrawElement& Element : Host.GetLastFrame().GetDrawElements())
    {
        if (Element.Type == ESlateDrawElementType::Text)
        {
            Lines.Add(&Element);
        }
    }
    // The line break alone gives two lines; at least four means that the width of 300 also split
    // the text.
    ASSERT_GE(Lines.Num(), 4);
    EXPECT_TRUE(Lines[0]->Text.StartsWith(Utf16("Also:"), ESearchCase::CaseSensitive));
    bool bSawGuns = false;
    for (const FSlateDrawElement* Line : Lines)
    {
        EXPECT_LE(Line->Size.X, 300.0) << Line->Text.ToUtf8();
        bSawGuns = bSawGuns || Line->Text.StartsWith(Utf16("Guns:"), ESearchCase::CaseSensitive);
    }
    EXPECT_TRUE(bSawGuns);
    // Compares the box with the bottom of the last line, so a slot height measured from unwrapped
    // text would place it too high and fail.
    EXPECT_GE(Host.RectOf(*Below).Top, Lines.Last()->Position.Y + Lines.Last()->Size.Y - 0.01);
}
