#pragma once

#include "CoreMinimal.h"

class UCanvas;

// One glyph of the 5 x 7 block font: seven rows, top first; bit 4 of a row is its leftmost
// column and bit 0 its rightmost.
struct FZDPixelGlyph
{
    uint16 Code;
    uint8 Rows[7];
};

// Glyph cell metrics in font pixels; one blank column separates neighbouring glyphs.
constexpr int32 PixelGlyphWidth = 5;
constexpr int32 PixelGlyphHeight = 7;
constexpr int32 PixelGlyphAdvance = 6;

// Capitals, digits and a little punctuation; every other character (the space included) is a
// blank cell that still takes its advance.
extern const FZDPixelGlyph GPixelGlyphs[55];

// One line of text with its first cell's top-left corner at (X, Y). Position and pixel size are
// snapped to whole screen pixels so the squares stay crisp; a shadow colour with alpha above 0
// adds an outline, drawn for the whole line before any fill so it never covers a neighbour.
void DrawPixelText(UCanvas* Canvas, const FString& Text, float X, float Y, float PixelSize, const FLinearColor& Color,
                   const FLinearColor& ShadowColor);

// Width and height in screen pixels at the unsnapped pixel size, without the outline or the
// last character's trailing blank column.
FVector2D MeasurePixelText(const FString& Text, float PixelSize);

// Whether pixel (Row, Column) of the character's glyph is lit; lower case reads as capitals,
// and characters without a glyph or pixels outside it are unlit.
bool PixelGlyphBit(TCHAR Character, int32 Row, int32 Column);
