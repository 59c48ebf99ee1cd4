/*
 * Builds the built-in widget look in code and serves it as one shared style set. The first call to
 * Get creates the set, and helper functions fill it with button, input, text, scrolling and brush
 * entries under fixed names. Widgets find entries by these names, so renaming one breaks its
 * lookups. Colours used in several places are constants at the top, so a change there reaches each
 * style built from them.
 */
#include "Styling/CoreStyle.h"

#include "Brushes/SlateColorBrush.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateTypes.h"

namespace
{
const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
const FLinearColor Panel(0.02f, 0.02f, 0.025f, 1.0f);
const FLinearColor Frame(0.35f, 0.35f, 0.4f, 1.0f);
const FLinearColor Accent(0.0f, 0.45f, 0.9f, 1.0f);
const FLinearColor Text(0.9f, 0.9f, 0.9f, 1.0f);

// Returns a plain FSlateBrush by value, so the colour brush serves just to set it up. Size becomes
// the ImageSize; MakeBox does not read it and fills whatever geometry it is given.
FSlateBrush Solid(const FLinearColor& Color, const FVector2D& Size = FVector2D(16.0, 16.0))
{
    FSlateColorBrush Brush(Color);
    Brush.ImageSize = Size;
    return Brush;
}

// MakeBox takes the margin of a border brush as strip thickness, so this gives a frame of equal
// width on all sides whose middle stays open for the background beneath.
FSlateBrush Edges(const FLinearColor& Color, float Thickness)
{
    return FSlateBorderBrush(Color, FMargin(Thickness));
}

void AddButtons(FSlateStyleSet& Style)
{
    // Draws nothing; the content moves down a unit while pressed.
    Style.Set(FName(TEXT("NoBorder")), FButtonStyle().SetNormalPadding(FMargin(0, 0, 0, 1)).SetPressedPadding(FMargin(0, 1, 0, 0)));
    // Top and bottom padding add up to 4 in both states, 2 + 2 and 3 + 1. The content therefore
    // shifts down by one unit when pressed while the button keeps its size; keep the sums equal
    // when changing either.
    Style.Set(FName(TEXT("Button")), FButtonStyle()
                                         .SetNormal(Solid(FLinearColor(0.15f, 0.15f, 0.17f, 1.0f)))
                                         .SetHovered(Solid(FLinearColor(0.22f, 0.22f, 0.25f, 1.0f)))
                                         .SetPressed(Solid(FLinearColor(0.1f, 0.1f, 0.12f, 1.0f)))
                                         .SetDisabled(Solid(FLinearColor(0.1f, 0.1f, 0.1f, 0.5f)))
                                         .SetNormalPadding(FMargin(2, 2, 2, 2))
                                         .SetPressedPadding(FMargin(2, 3, 2, 1)));
}

void AddInputs(FSlateStyleSet& Style)
{
    // The thumb images carry their own size of 8 by 14, the same in all three states, so hovering
    // or disabling does not change the dimensions. The disabled images differ by their alpha of
    // 0.4.
    Style.Set(FName(TEXT("Slider")), FSliderStyle()
                                         .SetNormalBarImage(Solid(White))
                                         .SetHoveredBarImage(Solid(White))
                                         .SetDisabledBarImage(Solid(FLinearColor(1.0f, 1.0f, 1.0f, 0.4f)))
                                         .SetNormalThumbImage(Solid(White, FVector2D(8.0, 14.0)))
                                         .SetHoveredThumbImage(Solid(White, FVector2D(8.0, 14.0)))
                                         .SetDisabledThumbImage(Solid(FLinearColor(1.0f, 1.0f, 1.0f, 0.4f), FVector2D(8.0, 14.0)))
                                         .SetBarThickness(2.0f));
    // Background and border are separate images: hovering swaps the background, while the one unit
    // frame drawn by Edges is given once. The padding of 6 is on the left side alone.
    Style.Set(FName(TEXT("Checkbox")), FCheckBoxStyle()
                                           .SetBackgroundImage(Solid(Panel, FVector2D(16.0, 16.0)))
                                           .SetBackgroundHoveredImage(Solid(FLinearColor(0.06f, 0.06f, 0.08f, 1.0f), FVector2D(16.0, 16.0)))
                                           .SetBorderImage(Edges(Frame, 1.0f))
                                           .SetCheckedImage(Solid(Text))
                                           .SetUndeterminedImage(Solid(FLinearColor(0.5f, 0.5f, 0.5f, 1.0f)))
                                           .SetPadding(FMargin(6, 0, 0, 0))
                                           .SetForegroundColor(FSlateColor::UseForeground()));
    // The four backgrounds share one colour, so focus shows through the border, which turns from
    // Frame to Accent. Both borders are one unit thick, so gaining focus does not alter the
    // frame's width. FMargin(6, 3) means 6 at the left and right and 3 at the top and bottom.
    Style.Set(FName(TEXT("NormalEditableTextBox")), FEditableTextBoxStyle()
                                                        .SetBackgroundImageNormal(Solid(Panel))
                                                        .SetBackgroundImageHovered(Solid(Panel))
                                                        .SetBackgroundImageFocused(Solid(Panel))
                                                        .SetBackgroundImageReadOnly(Solid(Panel))
                                                        .SetBorderImageNormal(Edges(Frame, 1.0f))
                                                        .SetBorderImageFocused(Edges(Accent, 1.0f))
                                                        .SetCaretImage(Solid(White))
                                                        .SetPadding(FMargin(6, 3))
                                                        .SetFont(FSlateFontInfo(FName(TEXT("Regular")), 9.0f))
                                                        .SetForegroundColor(FSlateColor(Text))
                                                        .SetBackgroundColor(FSlateColor(White))
                                                        .SetReadOnlyForegroundColor(FSlateColor(FLinearColor(0.6f, 0.6f, 0.6f, 1.0f)))
                                                        .SetHintTextColor(FSlateColor(FLinearColor(0.9f, 0.9f, 0.9f, 0.45f))));
}

void AddTextAndScrolling(FSlateStyleSet& Style)
{
    Style.Set(FName(TEXT("NormalText")), FTextBlockStyle());
    // Kept in a variable because it is registered by itself and also placed inside the scroll box
    // style, which gives both the same bar.
    const FScrollBarStyle Bar = FScrollBarStyle()
                                    .SetVerticalBackgroundImage(Solid(FLinearColor(0.0f, 0.0f, 0.0f, 0.25f)))
                                    .SetNormalThumbImage(Solid(FLinearColor(0.6f, 0.6f, 0.65f, 0.6f)))
                                    .SetThickness(6.0f);
    Style.Set(FName(TEXT("ScrollBar")), Bar);
    Style.Set(FName(TEXT("ScrollBox")), FScrollBoxStyle().SetBarStyle(Bar).SetWheelScrollAmount(32.0f));
}

void AddBrushes(FSlateStyleSet& Style)
{
    // These are passed as heap pointers, unlike the styles above, which are passed as values; a
    // pointer to a local brush would dangle once this function returns. "NoBorder" is used here
    // for a brush and in AddButtons for a button style, so the name alone does not tell which is
    // meant.
    Style.Set(FName(TEXT("WhiteBrush")), new FSlateColorBrush(White));
    Style.Set(FName(TEXT("GenericWhiteBox")), new FSlateColorBrush(White));
    Style.Set(FName(TEXT("NoBorder")), new FSlateNoResource());
    Style.Set(FName(TEXT("Border")), new FSlateColorBrush(FLinearColor(0.15f, 0.15f, 0.17f, 1.0f)));
    Style.Set(FName(TEXT("ToolPanel.GroupBorder")), new FSlateColorBrush(FLinearColor(0.08f, 0.08f, 0.09f, 1.0f)));
}

FSlateStyleSet* CreateCoreStyle()
{
    FSlateStyleSet* Style = new FSlateStyleSet(FName(TEXT("CoreStyle")));
    AddButtons(*Style);
    AddInputs(*Style);
    AddTextAndScrolling(*Style);
    AddBrushes(*Style);
    // The same typeface and size as in the text box style above, written out separately, so a
    // change of the default size has to be made in both places.
    Style->Set(FName(TEXT("NormalFont")), FSlateFontInfo(FName(TEXT("Regular")), 9.0f));
    Style->Set(FName(TEXT("DefaultForeground")), White);
    return Style;
}
}

const ISlateStyle& FCoreStyle::Get()
{
    // A function-local static is initialised once, even when several threads arrive together. The
    // set lives until the program exits, so references to it hold until then.
    static const TUniquePtr<FSlateStyleSet> Instance(CreateCoreStyle());
    return *Instance;
}

// The name is not checked here. The font cache draws unknown names with "Regular", and it reads
// the size as points, so 9 means 12 pixels at scale 1.
FSlateFontInfo FCoreStyle::GetDefaultFontStyle(const FName TypefaceName, const float Size)
{
    return FSlateFontInfo(TypefaceName, Size);
}
