/*
 * Draws and measures text in a built-in bitmap font, one canvas tile per lit pixel. DrawPixelText
 * snaps size and position to whole pixels, then sends the string through DrawLitSquares once for
 * the optional shadow and once for the letters. FindGlyph and IsLit read the shared glyph table
 * for both drawing and PixelGlyphBit, so a queried bit always agrees with what is drawn.
 * Characters without a glyph draw nothing but still take up a cell, in drawing and measuring
 * alike.
 */
#include "ZDPixelFont.h"

#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "Engine/Canvas.h"

// Each glyph lists its rows from top to bottom, and the binary digits read as the picture: the
// leftmost digit is the leftmost column. In the first row of A, 01110 lights the three middle
// columns. Order does not matter, since lookup compares codes, but the array size must be raised
// when a glyph is added. There are no lower-case letters and no space.
const FZDPixelGlyph GPixelGlyphs[55] = {
    {TEXT('A'), {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}},
    {TEXT('B'), {0b11110, 0b10001, 0b10001, 0b11110, 0b10001, 0b10001, 0b11110}},
    {TEXT('C'), {0b01110, 0b10001, 0b10000, 0b10000, 0b10000, 0b10001, 0b01110}},
    {TEXT('D'), {0b11110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b11110}},
    {TEXT('E'), {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111}},
    {TEXT('F'), {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b10000}},
    {TEXT('G'), {0b01110, 0b10001, 0b10000, 0b10111, 0b10001, 0b10001, 0b01111}},
    {TEXT('H'), {0b10001, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}},
    {TEXT('I'), {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {TEXT('J'), {0b00111, 0b00010, 0b00010, 0b00010, 0b00010, 0b10010, 0b01100}},
    {TEXT('K'), {0b10001, 0b10010, 0b10100, 0b11000, 0b10100, 0b10010, 0b10001}},
    {TEXT('L'), {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111}},
    {TEXT('M'), {0b10001, 0b11011, 0b10101, 0b10101, 0b10001, 0b10001, 0b10001}},
    {TEXT('N'), {0b10001, 0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001}},
    {TEXT('O'), {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
    {TEXT('P'), {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000}},
    {TEXT('Q'), {0b01110, 0b10001, 0b10001, 0b10001, 0b10101, 0b10010, 0b01101}},
    {TEXT('R'), {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001}},
    {TEXT('S'), {0b01111, 0b10000, 0b10000, 0b01110, 0b00001, 0b00001, 0b11110}},
    {TEXT('T'), {0b11111, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100}},
    {TEXT('U'), {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
    {TEXT('V'), {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01010, 0b00100}},
    {TEXT('W'), {0b10001, 0b10001, 0b10001, 0b10101, 0b10101, 0b10101, 0b01010}},
    {TEXT('X'), {0b10001, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b10001}},
    {TEXT('Y'), {0b10001, 0b10001, 0b01010, 0b00100, 0b00100, 0b00100, 0b00100}},
    {TEXT('Z'), {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b11111}},
    {TEXT('0'), {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110}},
    {TEXT('1'), {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {TEXT('2'), {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111}},
    {TEXT('3'), {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110}},
    {TEXT('4'), {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010}},
    {TEXT('5'), {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110}},
    {TEXT('6'), {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}},
    {TEXT('7'), {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000}},
    {TEXT('8'), {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}},
    {TEXT('9'), {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100}},
    {TEXT('!'), {0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00000, 0b00100}},
    {TEXT('?'), {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b00000, 0b00100}},
    {TEXT('.'), {0b00000, 0b00000, 0b00000, 0b00000, 0b00000, 0b01100, 0b01100}},
    {TEXT(','), {0b00000, 0b00000, 0b00000, 0b00000, 0b01100, 0b00100, 0b01000}},
    {TEXT('\''), {0b01100, 0b00100, 0b01000, 0b00000, 0b00000, 0b00000, 0b00000}},
    {TEXT('"'), {0b01010, 0b01010, 0b00000, 0b00000, 0b00000, 0b00000, 0b00000}},
    {TEXT('-'), {0b00000, 0b00000, 0b00000, 0b11111, 0b00000, 0b00000, 0b00000}},
    {TEXT('+'), {0b00000, 0b00100, 0b00100, 0b11111, 0b00100, 0b00100, 0b00000}},
    {TEXT(':'), {0b00000, 0b01100, 0b01100, 0b00000, 0b01100, 0b01100, 0b00000}},
    {TEXT('/'), {0b00001, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b10000}},
    {TEXT('%'), {0b11000, 0b11001, 0b00010, 0b00100, 0b01000, 0b10011, 0b00011}},
    {TEXT('('), {0b00010, 0b00100, 0b01000, 0b01000, 0b01000, 0b00100, 0b00010}},
    {TEXT(')'), {0b01000, 0b00100, 0b00010, 0b00010, 0b00010, 0b00100, 0b01000}},
    {TEXT('#'), {0b01010, 0b01010, 0b11111, 0b01010, 0b11111, 0b01010, 0b01010}},
    {TEXT('>'), {0b01000, 0b00100, 0b00010, 0b00001, 0b00010, 0b00100, 0b01000}},
    {TEXT('<'), {0b00010, 0b00100, 0b01000, 0b10000, 0b01000, 0b00100, 0b00010}},
    {TEXT('*'), {0b00000, 0b10101, 0b01110, 0b11111, 0b01110, 0b10101, 0b00000}},
    {TEXT('='), {0b00000, 0b00000, 0b11111, 0b00000, 0b11111, 0b00000, 0b00000}},
    {TEXT('_'), {0b00000, 0b00000, 0b00000, 0b00000, 0b00000, 0b00000, 0b11111}},
};

namespace
{
// Searches the table from the start and returns null when nothing matches, so callers must check
// the result before reading rows.
const FZDPixelGlyph* FindGlyph(TCHAR Character)
{
    if (Character >= TEXT('a') && Character <= TEXT('z'))
    {
        // Folds ASCII lower case onto capitals: 'a' is 97, less 32 gives 65, 'A'. Accented letters
        // are not folded.
        Character = TCHAR(Character - (TEXT('a') - TEXT('A')));
    }
    for (const FZDPixelGlyph& Glyph : GPixelGlyphs)
    {
        if (Glyph.Code == Character)
        {
            return &Glyph;
        }
    }
    return nullptr;
}

// Shifts the wanted column down to bit 0. With a width of 5 and the row 10010, column 0 shifts by
// 4 and column 3 by 1, both leaving a set bit; column 1 shifts by 3 and leaves a clear one. Row
// and Column are not checked here, so callers must keep them in range.
bool IsLit(const FZDPixelGlyph& Glyph, int32 Row, int32 Column)
{
    return (Glyph.Rows[Row] >> (PixelGlyphWidth - 1 - Column)) & 1;
}

// One square of Edge per lit pixel, in string order, then rows top to bottom, then columns left
// to right; (X0, Y0) is the first cell's corner as the squares see it.
void DrawLitSquares(UCanvas& Canvas, FCanvasTileItem& Tile, const FString& Text, float X0, float Y0, float Pixel,
                    float Edge, const FLinearColor& Color)
{
    // The caller's tile is reused for both passes, so each pass must set its own size and colour
    // before drawing.
    Tile.Size = FVector2D(Edge, Edge);
    Tile.SetColor(Color);
    const float Advance = float(PixelGlyphAdvance) * Pixel;
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const FZDPixelGlyph* Glyph = FindGlyph(Text[Index]);
        if (!Glyph)
        {
            // Skipping is enough to leave a gap, because the cell position below comes from the
            // string index and not from a running cursor. Spaces work this way.
            continue;
        }
        const float CellX = X0 + float(Index) * Advance;
        for (int32 Row = 0; Row < PixelGlyphHeight; ++Row)
        {
            for (int32 Column = 0; Column < PixelGlyphWidth; ++Column)
            {
                if (IsLit(*Glyph, Row, Column))
                {
                    // Squares are placed Pixel apart whatever their Edge, so the larger shadow
                    // squares overlap and merge into a continuous outline.
                    Canvas.DrawItem(Tile, FVector2D(CellX + float(Column) * Pixel, Y0 + float(Row) * Pixel));
                }
            }
        }
    }
}
}

void DrawPixelText(UCanvas* Canvas, const FString& Text, float X, float Y, float PixelSize, const FLinearColor& Color,
                   const FLinearColor& ShadowColor)
{
    if (!Canvas || Text.IsEmpty())
    {
        return;
    }
    // Rounds to the nearest whole size, at least 1: 2.4 becomes 2, 2.5 becomes 3 and 0.2 becomes
    // 1. Together with the rounded origin this puts every square on whole canvas units, without
    // uneven gaps or widths.
    const float Pixel = FMath::Max(FMath::FloorToFloat(PixelSize + 0.5f), 1.0f);
    const float X0 = FMath::FloorToFloat(X + 0.5f);
    const float Y0 = FMath::FloorToFloat(Y + 0.5f);

    // The plain white texture leaves the tile's colour as the final colour.
    FCanvasTileItem Tile(FVector2D(X0, Y0), GWhiteTexture, FVector2D(Pixel, Pixel), Color);
    Tile.BlendMode = SE_BLEND_Translucent;

    // A shadow colour with zero alpha turns the shadow off and saves its whole pass.
    if (ShadowColor.A > 0.0f)
    {
        // Half a pixel rounded, the border added on every side. For Pixel 3 it is 2: squares start
        // 2 units up and left and are 3 + 2 * 2 = 7 wide, so the letter's square sits in the
        // middle.
        const float Grow = FMath::Max(FMath::FloorToFloat(Pixel * 0.5f + 0.5f), 1.0f);
        DrawLitSquares(*Canvas, Tile, Text, X0 - Grow, Y0 - Grow, Pixel, Pixel + 2.0f * Grow, ShadowColor);
    }
    // Drawn after the shadow of the whole string; going letter by letter would let one letter's
    // border cover its neighbour.
    DrawLitSquares(*Canvas, Tile, Text, X0, Y0, Pixel, Pixel, Color);
}

FVector2D MeasurePixelText(const FString& Text, float PixelSize)
{
    // The 1 taken off is the blank column after the last character. With an advance of 6, three
    // characters span 3 * 6 - 1 = 17 columns. The maximum keeps an empty string at width 0 instead
    // of -1; its height is still a full line. The shadow's border is not counted.
    const int32 Columns = FMath::Max(Text.Len() * PixelGlyphAdvance - 1, 0);
    return FVector2D(float(Columns) * PixelSize, float(PixelGlyphHeight) * PixelSize);
}

bool PixelGlyphBit(TCHAR Character, int32 Row, int32 Column)
{
    // These bounds guard IsLit, which would otherwise read outside the rows or shift by a negative
    // amount.
    if (Row < 0 || Row >= PixelGlyphHeight || Column < 0 || Column >= PixelGlyphWidth)
    {
        return false;
    }
    const FZDPixelGlyph* Glyph = FindGlyph(Character);
    // False means either an unlit pixel or a character the font lacks; the result does not tell
    // them apart.
    return Glyph && IsLit(*Glyph, Row, Column);
}
