#pragma once

// Reads pixel-font text back out of a recorded canvas layer: the font draws one square per lit
// glyph pixel (an outline pass of larger squares first, when it has one), so runs of equal
// squares can be matched against the glyph table again.
//
// A run is a stretch of consecutive square rects of one colour and edge. An outline run is
// paired with the fill run right after it when both have as many squares and every outline
// square sits (g, g) up and left of its fill square. Texts drawn back to back in the same colour
// and size without an outline are split where a square leaves the 7-row band or steps back by
// more than a glyph's width; otherwise they read as one text.
//
// A run only tells where its first lit pixel is, so the decoder tries each place that pixel can
// have in its glyph and keeps the first (topmost, then leftmost) that reads as glyphs, in the
// font's drawing order. Leading and trailing blanks are invisible; blank cells inside a text
// read as spaces. A glyph that only differs from another by its position in the cell (a lone
// "-" could be a lone "_") reads as the higher one, and a run that reads as no text at all
// gives '~' for each square.
#include <cmath>

#include "CoreMinimal.h"
#include "Containers/Array.h"
#include "Renderer/CanvasDrawList.h"
#include "ZDPixelFont.h"

namespace PixelTextDecoder
{
struct FDecodedText
{
    FString Text;
    // Top-left corner of the first lit character's cell and the snapped font pixel edge.
    float X = 0.0f;
    float Y = 0.0f;
    float PixelSize = 0.0f;
    FLinearColor Color;
    bool bOutlined = false;
    FLinearColor OutlineColor;
    float OutlineGrowth = 0.0f;
    // The draw-list elements of the text (outline and fill) and the number of fill squares.
    int32 FirstElement = 0;
    int32 NumElements = 0;
    int32 NumSquares = 0;

    std::string Utf8() const { return Text.ToUtf8(); }
};

struct FSquare
{
    float X = 0.0f;
    float Y = 0.0f;
    float Edge = 0.0f;
    FLinearColor Color;
};

namespace Detail
{
inline bool SameColor(const FLinearColor& A, const FLinearColor& B)
{
    return A.R == B.R && A.G == B.G && A.B == B.B && A.A == B.A;
}

inline bool AsSquare(const FCanvasElement& Element, FSquare& Out)
{
    if (Element.Type != ECanvasElementType::Rect)
    {
        return false;
    }
    const float Width = float(Element.Max.X - Element.Min.X);
    const float Height = float(Element.Max.Y - Element.Min.Y);
    if (Width <= 0.0f || Width != Height)
    {
        return false;
    }
    Out.X = float(Element.Min.X);
    Out.Y = float(Element.Min.Y);
    Out.Edge = Width;
    Out.Color = Element.Color;
    return true;
}

struct FRun
{
    int32 FirstElement = 0;
    TArray<FSquare> Squares;
    // The rows the squares span so far.
    float Top = 0.0f;
    float Bottom = 0.0f;

    void Add(const FSquare& Square)
    {
        Top = Squares.Num() ? FMath::Min(Top, Square.Y) : Square.Y;
        Bottom = Squares.Num() ? FMath::Max(Bottom, Square.Y) : Square.Y;
        Squares.Add(Square);
    }
};

// Whether Next can follow the run's squares within one text drawn at that edge.
inline bool Continues(const FRun& Run, const FSquare& Next)
{
    const FSquare& First = Run.Squares[0];
    const FSquare& Last = Run.Squares.Last();
    if (Next.Edge != First.Edge || !SameColor(Next.Color, First.Color))
    {
        return false;
    }
    const float Pixel = First.Edge;
    const float Top = FMath::Min(Run.Top, Next.Y);
    const float Bottom = FMath::Max(Run.Bottom, Next.Y);
    const bool bInBand = Bottom - Top <= float(PixelGlyphHeight - 1) * Pixel;
    const bool bForward = Next.X - Last.X >= -float(PixelGlyphWidth - 1) * Pixel;
    return bInBand && bForward;
}

inline TArray<FRun> SplitRuns(const FCanvasDrawList& DrawList)
{
    TArray<FRun> Runs;
    const std::vector<FCanvasElement>& Elements = DrawList.GetElements();
    bool bOpen = false;
    for (int32 Index = 0; Index < int32(Elements.size()); ++Index)
    {
        FSquare Square;
        if (!AsSquare(Elements[size_t(Index)], Square))
        {
            bOpen = false;
            continue;
        }
        if (!bOpen || !Continues(Runs.Last(), Square))
        {
            FRun Run;
            Run.FirstElement = Index;
            Runs.Add(Run);
            bOpen = true;
        }
        Runs.Last().Add(Square);
    }
    return Runs;
}

inline bool IsOutlineOf(const FRun& Outline, const FRun& Fill, float& OutGrowth)
{
    if (Outline.Squares.Num() != Fill.Squares.Num() ||
        Outline.FirstElement + Outline.Squares.Num() != Fill.FirstElement)
    {
        return false;
    }
    const float Growth = (Outline.Squares[0].Edge - Fill.Squares[0].Edge) * 0.5f;
    if (Growth <= 0.0f)
    {
        return false;
    }
    for (int32 Index = 0; Index < Fill.Squares.Num(); ++Index)
    {
        const FSquare& O = Outline.Squares[Index];
        const FSquare& F = Fill.Squares[Index];
        if (O.X != F.X - Growth || O.Y != F.Y - Growth)
        {
            return false;
        }
    }
    OutGrowth = Growth;
    return true;
}

inline bool WholeSteps(float Offset, float Pixel, int32& OutSteps)
{
    const float Steps = std::round(Offset / Pixel);
    if (std::fabs(Steps * Pixel - Offset) > 1e-3f)
    {
        return false;
    }
    OutSteps = int32(Steps);
    return true;
}

inline TCHAR MatchGlyph(const uint8 (&Rows)[PixelGlyphHeight])
{
    for (const FZDPixelGlyph& Glyph : GPixelGlyphs)
    {
        bool bSame = true;
        for (int32 Row = 0; Row < PixelGlyphHeight; ++Row)
        {
            bSame = bSame && Glyph.Rows[Row] == Rows[Row];
        }
        if (bSame)
        {
            return TCHAR(Glyph.Code);
        }
    }
    return 0;
}

// Reads the squares as a text whose first cell's corner is (X0, Y0); false when a square falls
// off the grid, out of drawing order, or a cell is no glyph.
inline bool ReadAt(const TArray<FSquare>& Squares, float X0, float Y0, float Pixel, FString& OutText)
{
    TArray<uint8> CellRows;
    int32 LastKey = -1;
    for (const FSquare& Square : Squares)
    {
        int32 ColumnSteps = 0;
        int32 Row = 0;
        if (!WholeSteps(Square.X - X0, Pixel, ColumnSteps) || !WholeSteps(Square.Y - Y0, Pixel, Row) ||
            ColumnSteps < 0 || Row < 0 || Row >= PixelGlyphHeight)
        {
            return false;
        }
        const int32 Cell = ColumnSteps / PixelGlyphAdvance;
        const int32 Column = ColumnSteps % PixelGlyphAdvance;
        if (Column >= PixelGlyphWidth)
        {
            return false;
        }
        const int32 Key = (Cell * PixelGlyphHeight + Row) * PixelGlyphWidth + Column;
        if (Key <= LastKey)
        {
            return false;
        }
        LastKey = Key;
        while (CellRows.Num() < (Cell + 1) * PixelGlyphHeight)
        {
            CellRows.Add(0);
        }
        CellRows[Cell * PixelGlyphHeight + Row] |= uint8(1 << (PixelGlyphWidth - 1 - Column));
    }
    FString Text;
    for (int32 Cell = 0; Cell * PixelGlyphHeight < CellRows.Num(); ++Cell)
    {
        uint8 Rows[PixelGlyphHeight];
        bool bBlank = true;
        for (int32 Row = 0; Row < PixelGlyphHeight; ++Row)
        {
            Rows[Row] = CellRows[Cell * PixelGlyphHeight + Row];
            bBlank = bBlank && Rows[Row] == 0;
        }
        const TCHAR Character = bBlank ? TCHAR(' ') : MatchGlyph(Rows);
        if (!Character)
        {
            return false;
        }
        Text.AppendChar(Character);
    }
    OutText = Text;
    return true;
}

inline FDecodedText Decode(const FRun& Fill)
{
    FDecodedText Out;
    const FSquare& First = Fill.Squares[0];
    Out.PixelSize = First.Edge;
    Out.Color = First.Color;
    Out.FirstElement = Fill.FirstElement;
    Out.NumElements = Fill.Squares.Num();
    Out.NumSquares = Fill.Squares.Num();
    for (int32 Row = 0; Row < PixelGlyphHeight; ++Row)
    {
        for (int32 Column = 0; Column < PixelGlyphWidth; ++Column)
        {
            const float X0 = First.X - float(Column) * Out.PixelSize;
            const float Y0 = First.Y - float(Row) * Out.PixelSize;
            if (ReadAt(Fill.Squares, X0, Y0, Out.PixelSize, Out.Text))
            {
                Out.X = X0;
                Out.Y = Y0;
                return Out;
            }
        }
    }
    Out.X = First.X;
    Out.Y = First.Y;
    for (int32 Index = 0; Index < Fill.Squares.Num(); ++Index)
    {
        Out.Text.AppendChar(TCHAR('~'));
    }
    return Out;
}
}

// Every text of a recorded canvas layer, in drawing order.
inline TArray<FDecodedText> DecodeTexts(const FCanvasDrawList& DrawList)
{
    TArray<FDecodedText> Texts;
    const TArray<Detail::FRun> Runs = Detail::SplitRuns(DrawList);
    for (int32 Index = 0; Index < Runs.Num(); ++Index)
    {
        float Growth = 0.0f;
        if (Index + 1 < Runs.Num() && Detail::IsOutlineOf(Runs[Index], Runs[Index + 1], Growth))
        {
            FDecodedText Text = Detail::Decode(Runs[Index + 1]);
            Text.bOutlined = true;
            Text.OutlineColor = Runs[Index].Squares[0].Color;
            Text.OutlineGrowth = Growth;
            Text.FirstElement = Runs[Index].FirstElement;
            Text.NumElements = 2 * Text.NumSquares;
            Texts.Add(Text);
            ++Index;
            continue;
        }
        Texts.Add(Detail::Decode(Runs[Index]));
    }
    return Texts;
}

// The first text that reads exactly Text (case-sensitive), or null.
inline const FDecodedText* FindText(const TArray<FDecodedText>& Texts, const FString& Text)
{
    for (const FDecodedText& Decoded : Texts)
    {
        if (Decoded.Text.Equals(Text, ESearchCase::CaseSensitive))
        {
            return &Decoded;
        }
    }
    return nullptr;
}

// The texts' strings, for readable test failures.
inline std::vector<std::string> TextStrings(const TArray<FDecodedText>& Texts)
{
    std::vector<std::string> Out;
    for (const FDecodedText& Decoded : Texts)
    {
        Out.push_back(Decoded.Utf8());
    }
    return Out;
}
}
