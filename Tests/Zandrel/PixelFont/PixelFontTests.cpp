// The pixel font: its glyph table checked pixel by pixel against the drawn patterns, measuring,
// and the squares it records on a canvas (snapping, outline, blank cells), read back with the
// text decoder the HUD tests share.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "CoreMinimal.h"
#include "Engine/Canvas.h"
#include "Renderer/CanvasDrawList.h"
#include "PixelTextDecoder.h"
#include "ZDPixelFont.h"

namespace
{
// One glyph drawn as text, seven rows of five characters, with '#' for a lit pixel.
// Rows[Row][Column] reads like the screen, from the top left.
struct FGlyphPattern
{
    uint16 Code;
    const char* Rows[7];
};

// How every glyph must look, row 1 at the top.
const FGlyphPattern ExpectedGlyphs[] = {
    {0x41, {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {0x42, {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {0x43, {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {0x44, {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {0x45, {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {0x46, {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {0x47, {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {0x48, {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {0x49, {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {0x4A, {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {0x4B, {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {0x4C, {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {0x4D, {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {0x4E, {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {0x4F, {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {0x50, {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {0x51, {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {0x52, {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {0x53, {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {0x54, {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {0x55, {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {0x56, {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {0x57, {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {0x58, {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {0x59, {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {0x5A, {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {0x30, {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {0x31, {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {0x32, {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {0x33, {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {0x34, {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {0x35, {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {0x36, {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {0x37, {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {0x38, {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {0x39, {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {0x21, {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {0x3F, {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {0x2E, {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {0x2C, {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {0x27, {".##..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {0x22, {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", "....."}},
    {0x2D, {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {0x2B, {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {0x3A, {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {0x2F, {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {0x25, {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    {0x28, {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {0x29, {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {0x23, {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {0x3E, {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {0x3C, {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {0x2A, {".....", "#.#.#", ".###.", "#####", ".###.", "#.#.#", "....."}},
    {0x3D, {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {0x5F, {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
};

// Does no range check: callers must keep Row within 0 to 6 and Column within 0 to 4. Any character
// other than '#' counts as unlit.
bool PatternLit(const FGlyphPattern& Pattern, int32 Row, int32 Column)
{
    return Pattern.Rows[Row][Column] == '#';
}

// One string with each glyph in table order. AllPatterns returns the same order, so cell N of the
// drawn text belongs to pattern N.
FString AllGlyphs()
{
    FString Text;
    for (const FGlyphPattern& Pattern : ExpectedGlyphs)
    {
        Text.AppendChar(TCHAR(Pattern.Code));
    }
    return Text;
}

// A square in screen pixels, given by its top-left corner and the length of its side.
struct FExpectedSquare
{
    float X, Y, Edge;
};

// The fill squares a text of the given glyph patterns must draw, in drawing order.
std::vector<FExpectedSquare> SquaresOf(const std::vector<const FGlyphPattern*>& Cells, float X0, float Y0, float P)
{
    // Positions are used as given, without rounding, so callers pass the snapped origin and pixel
    // size they expect the drawing to arrive at.
    std::vector<FExpectedSquare> Out;
    for (size_t Cell = 0; Cell < Cells.size(); ++Cell)
    {
        // A null entry stands for a character without a glyph. It adds no squares, but the cell
        // index still moves on, which keeps the following glyphs in place.
        for (int32 Row = 0; Cells[Cell] && Row < 7; ++Row)
        {
            for (int32 Column = 0; Column < 5; ++Column)
            {
                if (PatternLit(*Cells[Cell], Row, Column))
                {
                    // A cell is six pixels wide, five columns and a gap. With X0 = 100 and P = 3,
                    // column 4 of cell 2 lies at 100 + 36 + 12 = 148.
                    Out.push_back({X0 + float(Cell) * 6.0f * P + float(Column) * P, Y0 + float(Row) * P, P});
                }
            }
        }
    }
    return Out;
}

// The outline squares of those fill squares: G larger on every side.
std::vector<FExpectedSquare> OutlineOf(const std::vector<FExpectedSquare>& Fills, float G)
{
    // A fill at (40, 30) with side 6 and G = 3 becomes (37, 27) with side 12. The order is kept,
    // so outline N belongs to fill N.
    std::vector<FExpectedSquare> Out;
    for (const FExpectedSquare& Square : Fills)
    {
        Out.push_back({Square.X - G, Square.Y - G, Square.Edge + 2.0f * G});
    }
    return Out;
}

// The pointers lead into the constant table above and stay valid for the whole run.
std::vector<const FGlyphPattern*> AllPatterns()
{
    std::vector<const FGlyphPattern*> Out;
    for (const FGlyphPattern& Pattern : ExpectedGlyphs)
    {
        Out.push_back(&Pattern);
    }
    return Out;
}

// Zero alpha turns the outline off, so a test using it can expect one element per lit pixel and no
// more.
const FLinearColor NoShadow(0.0f, 0.0f, 0.0f, 0.0f);
const FLinearColor Black80(0.0f, 0.0f, 0.0f, 0.8f);
}

// Packs each drawn row into bits and compares it with the font's record at the same index, so the
// order of the font table is pinned as well as its shapes.
TEST(PixelFontGlyphs, TableHoldsEveryGlyphOnceInOrderWithItsPattern)
{
    // Fatal because the loop uses one index for both tables, and tables of different length would
    // be read past the end.
    ASSERT_EQ(UE_ARRAY_COUNT(GPixelGlyphs), UE_ARRAY_COUNT(ExpectedGlyphs));
    for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(ExpectedGlyphs)); ++Index)
    {
        const FGlyphPattern& Expected = ExpectedGlyphs[Index];
        const FZDPixelGlyph& Glyph = GPixelGlyphs[Index];
        EXPECT_EQ(Glyph.Code, Expected.Code) << "record " << Index;
        for (int32 Row = 0; Row < 7; ++Row)
        {
            uint8 Bits = 0;
            for (int32 Column = 0; Column < 5; ++Column)
            {
                // Shifting left puts the leftmost column in the highest of five bits: ".###."
                // becomes binary 01110, or 14, and "#...#" becomes 17.
                Bits = uint8(Bits << 1) | (PatternLit(Expected, Row, Column) ? 1 : 0);
            }
            EXPECT_EQ(Glyph.Rows[Row], Bits) << "glyph '" << char(Expected.Code) << "' row " << Row;
        }
        // The comparison above would accept a code that appears twice in both tables, so repeats
        // are looked for separately.
        for (int32 Other = 0; Other < Index; ++Other)
        {
            EXPECT_NE(GPixelGlyphs[Other].Code, Glyph.Code) << "record " << Index << " repeats " << Other;
        }
    }
}

// Asks the lookup for each pixel of each glyph, lit and unlit, and for letters again through the
// lower-case code.
TEST(PixelFontGlyphs, GlyphBitReadsEveryPixelAndLowerCaseAsCapitals)
{
    for (const FGlyphPattern& Expected : ExpectedGlyphs)
    {
        const TCHAR Code = TCHAR(Expected.Code);
        // Only letters have a lower-case twin 0x20 higher. For '!' (0x21) the same step would land
        // on 'A' (0x41), which has a glyph of its own.
        const bool bLetter = Code >= TEXT('A') && Code <= TEXT('Z');
        for (int32 Row = 0; Row < 7; ++Row)
        {
            for (int32 Column = 0; Column < 5; ++Column)
            {
                const bool bLit = PatternLit(Expected, Row, Column);
                EXPECT_EQ(PixelGlyphBit(Code, Row, Column), bLit)
                    << "'" << char(Code) << "' row " << Row << " column " << Column;
                if (bLetter)
                {
                    EXPECT_EQ(PixelGlyphBit(TCHAR(Code + 0x20), Row, Column), bLit)
                        << "'" << char(Code + 0x20) << "' row " << Row << " column " << Column;
                }
            }
        }
    }
}

// Two ways to get an unlit answer: a row or column outside the cell of a real glyph, and a
// character the font does not have.
TEST(PixelFontGlyphs, GlyphBitIsUnlitOutsideTheCellAndForCharactersWithoutAGlyph)
{
    // '#' and '*' light all four edges of their cells, so only the bounds can make these false.
    const TCHAR Full[] = {TEXT('#'), TEXT('*'), TEXT('M'), TEXT('8')};
    // Pairs of row and column: one step past each edge, two corners, then two far away. A missing
    // check could read a neighbouring glyph or shift by a bad amount.
    const int32 OffCell[][2] = {{7, 0}, {-1, 0}, {3, 5}, {3, -1}, {-1, -1}, {7, 5}, {100, 2}, {2, -100}};
    for (const TCHAR Character : Full)
    {
        for (const auto& RowColumn : OffCell)
        {
            EXPECT_FALSE(PixelGlyphBit(Character, RowColumn[0], RowColumn[1]))
                << "'" << char(Character) << "' row " << RowColumn[0] << " column " << RowColumn[1];
        }
    }
    // Space, ASCII punctuation the font lacks, the neighbours of the lower-case range, control
    // characters and non-ASCII code units (one half of a surrogate pair included).
    const TCHAR Blank[] = {TEXT(' '), TEXT('@'), TEXT('&'), TEXT(';'), TEXT('['), TEXT(']'), TEXT('`'), TEXT('{'),
                           TEXT('\n'), TCHAR(0), TCHAR(0xE9), TCHAR(0xC9), TCHAR(0x416), TCHAR(0xD83D), TCHAR(0xFF21)};
    // Among these, 0xFF21 would be taken for 0x21, the exclamation mark, by a lookup that kept
    // just the low byte of the code.
    for (const TCHAR Character : Blank)
    {
        for (int32 Row = 0; Row < 7; ++Row)
        {
            for (int32 Column = 0; Column < 5; ++Column)
            {
                EXPECT_FALSE(PixelGlyphBit(Character, Row, Column))
                    << "code 0x" << std::hex << int(Character) << std::dec << " row " << Row << " column " << Column;
            }
        }
    }
}

// Measures texts of known length. For N code units the width is (6 * N - 1) pixels and the height
// 7, both times the pixel size.
TEST(PixelFontMeasure, WidthCountsEveryCodeUnitWithoutTheLastGapAndIsNotSnapped)
{
    struct FCase
    {
        const TCHAR* Text;
        float PixelSize;
        float Width;
        float Height;
    };
    // "A B" at 2 is (18 - 1) * 2 = 34 wide. The empty text is a case of its own: the formula would
    // give -3 at size 3, but the width is 0 while the height stays a full line.
    const FCase Cases[] = {
        {TEXT(""), 3.0f, 0.0f, 21.0f},
        {TEXT("A"), 3.0f, 15.0f, 21.0f},
        {TEXT("A B"), 2.0f, 34.0f, 14.0f},
        {TEXT("a b"), 2.0f, 34.0f, 14.0f},
        {TEXT("HEALTH"), 1.0f, 35.0f, 7.0f},
        {TEXT("@&;[]"), 1.0f, 29.0f, 7.0f},
        {TEXT("  "), 0.5f, 5.5f, 3.5f},
        // A character outside the basic plane is two code units.
        {TEXT("\U0001F600"), 1.0f, 11.0f, 7.0f},
        {TEXT("A B"), 0.25f, 4.25f, 1.75f},
    };
    for (const FCase& Case : Cases)
    {
        const FVector2D Size = MeasurePixelText(FString(Case.Text), Case.PixelSize);
        EXPECT_EQ(Size.X, double(Case.Width)) << FString(Case.Text).ToUtf8() << " at " << Case.PixelSize;
        EXPECT_EQ(Size.Y, double(Case.Height)) << FString(Case.Text).ToUtf8() << " at " << Case.PixelSize;
    }
    // Unsnapped: 2.4 stays 2.4, where drawing would use 2.
    const FVector2D Odd = MeasurePixelText(TEXT("A B"), 2.4f);
    // The product is formed in float and then widened, and the comparison is exact, so the same
    // product worked out in double would not match.
    EXPECT_EQ(Odd.X, double(17.0f * 2.4f));
    EXPECT_EQ(Odd.Y, double(7.0f * 2.4f));
}

namespace
{
// Gives each test a canvas that records into DrawList, so that drawing can be compared element by
// element. A test that draws more than once must reset the list in between, or old elements shift
// the indices.
class PixelFontDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Canvas = NewObject<UCanvas>();
        ASSERT_NE(Canvas, nullptr);
        // The canvas is a garbage-collected object held here by a plain pointer, so it is rooted
        // to keep it alive for the test.
        Canvas->AddToRoot();
        const double Origin[3] = {0.0, 0.0, 0.0};
        // Binding sends what is drawn to DrawList, with a view of 1280 by 760 pixels.
        Canvas->Bind(DrawList, FViewTransform::Make(Origin, 0.0f, 0.0f, 0.0f, 90.0f, 1280, 760));
    }

    void TearDown() override
    {
        // Google Test runs TearDown even after a fatal failure in SetUp, so the canvas can be null
        // here.
        if (Canvas)
        {
            // The list is destroyed with the fixture, but the canvas may live until the next
            // collection, so the link is cut before the object is released.
            Canvas->Unbind();
            Canvas->RemoveFromRoot();
        }
    }

    // A reference to the live list, not a snapshot. A caller that wants to compare two drawings
    // must copy the first before resetting.
    const std::vector<FCanvasElement>& Elements() const { return DrawList.GetElements(); }

    // Every recorded element from First on is a rect matching the expected squares in order.
    void ExpectSquares(const std::vector<FExpectedSquare>& Expected, size_t First, const FLinearColor& Color,
                       const char* What) const
    {
        // Further elements after the expected ones are allowed, so callers that want nothing extra
        // compare the total count first. A fatal check here leaves this helper, not the test that
        // called it.
        ASSERT_GE(Elements().size(), First + Expected.size()) << What;
        for (size_t Index = 0; Index < Expected.size(); ++Index)
        {
            // The checks below compare exactly, which works because snapped squares lie on whole
            // pixels. They are fatal, so one shifted glyph gives one message instead of hundreds.
            const FCanvasElement& E = Elements()[First + Index];
            const FExpectedSquare& S = Expected[Index];
            ASSERT_EQ(E.Type, ECanvasElementType::Rect) << What << " square " << Index;
            ASSERT_EQ(E.Min, FVector2D(S.X, S.Y)) << What << " square " << Index;
            ASSERT_EQ(E.Max, FVector2D(S.X + S.Edge, S.Y + S.Edge)) << What << " square " << Index;
            ASSERT_TRUE(PixelTextDecoder::Detail::SameColor(E.Color, Color)) << What << " square " << Index;
        }
    }

    FCanvasDrawList DrawList;
    UCanvas* Canvas = nullptr;
};
}

// Draws the whole font in one line, once at the origin and once moved and enlarged. Equal counts
// together with matching squares leave no room for extra or merged ones.
TEST_F(PixelFontDraw, EveryGlyphDrawsItsPatternOneTranslucentSquarePerLitPixelInReadingOrder)
{
    // Alpha 0.5 survives only on a translucent tile: an opaque one would record alpha 1.
    const FLinearColor Color(0.2f, 0.9f, 0.4f, 0.5f);
    const std::vector<FExpectedSquare> AtOne = SquaresOf(AllPatterns(), 0.0f, 0.0f, 1.0f);
    DrawPixelText(Canvas, AllGlyphs(), 0.0f, 0.0f, 1.0f, Color, NoShadow);
    ASSERT_EQ(Elements().size(), AtOne.size());
    ExpectSquares(AtOne, 0, Color, "pixel size 1");

    // Without this the second drawing would be appended and its count would include the first.
    DrawList.Reset();
    // The 55 glyphs take 18 pixels each at this size, so the line ends near x = 1090, inside the
    // 1280 wide view.
    const std::vector<FExpectedSquare> AtThree = SquaresOf(AllPatterns(), 100.0f, 50.0f, 3.0f);
    DrawPixelText(Canvas, AllGlyphs(), 100.0f, 50.0f, 3.0f, Color, NoShadow);
    ASSERT_EQ(Elements().size(), AtThree.size());
    ExpectSquares(AtThree, 0, Color, "pixel size 3");
}

// Draws the alphabet in both cases with an outline, so outline squares are compared as well as
// fills.
TEST_F(PixelFontDraw, LowerCaseDrawsExactlyTheCapitals)
{
    DrawPixelText(Canvas, TEXT("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 7.0f, 9.0f, 2.0f, FLinearColor::White, Black80);
    // A copy, because Elements() refers to the list that the next line empties.
    const std::vector<FCanvasElement> Upper = Elements();
    DrawList.Reset();
    DrawPixelText(Canvas, TEXT("abcdefghijklmnopqrstuvwxyz"), 7.0f, 9.0f, 2.0f, FLinearColor::White, Black80);
    ASSERT_EQ(Elements().size(), Upper.size());
    for (size_t Index = 0; Index < Upper.size(); ++Index)
    {
        EXPECT_EQ(Elements()[Index].Min, Upper[Index].Min) << Index;
        EXPECT_EQ(Elements()[Index].Max, Upper[Index].Max) << Index;
    }
}

// Draws one letter at uneven positions and sizes and expects the squares of the snapped ones.
TEST_F(PixelFontDraw, PositionAndPixelSizeSnapToWholeScreenPixels)
{
    // The first three values go into the call; X0, Y0 and P are what it must turn them into.
    struct FCase
    {
        float X, Y, PixelSize;
        float X0, Y0, P;
    };
    // Halves round up, also below zero: 10.5 becomes 11 and -0.5 becomes 0, while -0.51 becomes
    // -1. The pixel size rounds the same way but never falls under 1, so 0.3, 0 and -4 all draw at
    // 1.
    const FCase Cases[] = {
        {10.0f, 20.0f, 0.3f, 10.0f, 20.0f, 1.0f},   {10.0f, 20.0f, 2.5f, 10.0f, 20.0f, 3.0f},
        {10.0f, 20.0f, 2.49f, 10.0f, 20.0f, 2.0f},  {10.0f, 20.0f, 0.0f, 10.0f, 20.0f, 1.0f},
        {10.0f, 20.0f, -4.0f, 10.0f, 20.0f, 1.0f},  {10.5f, 20.0f, 1.0f, 11.0f, 20.0f, 1.0f},
        {10.49f, 20.0f, 1.0f, 10.0f, 20.0f, 1.0f},  {10.0f, 20.5f, 1.0f, 10.0f, 21.0f, 1.0f},
        {10.0f, 20.49f, 1.0f, 10.0f, 20.0f, 1.0f},  {-0.5f, -0.51f, 1.0f, 0.0f, -1.0f, 1.0f},
        {33.7f, 61.2f, 4.8f, 34.0f, 61.0f, 5.0f},
    };
    // "T" lights its whole top row, so its first square is the cell's corner.
    const FGlyphPattern* T = &ExpectedGlyphs['T' - 'A'];
    // Finding a letter by its distance from 'A' works only while the capitals lead the table in
    // order. This stops the test if that changes.
    ASSERT_EQ(T->Code, 'T');
    for (const FCase& Case : Cases)
    {
        DrawList.Reset();
        DrawPixelText(Canvas, TEXT("T"), Case.X, Case.Y, Case.PixelSize, FLinearColor::White, NoShadow);
        const std::vector<FExpectedSquare> Expected = SquaresOf({T}, Case.X0, Case.Y0, Case.P);
        ASSERT_EQ(Elements().size(), Expected.size()) << Case.X << ", " << Case.Y << " at " << Case.PixelSize;
        ExpectSquares(Expected, 0, FLinearColor::White, "snapped T");
    }
}

// Draws the same two letters at seven sizes and expects a full set of outline squares followed by
// a full set of fills.
TEST_F(PixelFontDraw, OutlineSquaresGrowByAboutHalfAPixelAndAllComeBeforeTheFill)
{
    const FLinearColor Fill(1.0f, 0.8f, 0.0f, 1.0f);
    const FLinearColor Shadow(0.0f, 0.0f, 0.0f, 0.8f);
    const std::vector<const FGlyphPattern*> HI = {&ExpectedGlyphs['H' - 'A'], &ExpectedGlyphs['I' - 'A']};
    // Pairs of pixel size and growth. The growth is half the size with halves rounded up: 4 gives
    // 2, 5 gives 3, and 1 still gives 1.
    const float Growth[][2] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}};
    for (const auto& PixelGrowth : Growth)
    {
        const float P = PixelGrowth[0];
        const float G = PixelGrowth[1];
        DrawList.Reset();
        DrawPixelText(Canvas, TEXT("HI"), 40.0f, 30.0f, P, Fill, Shadow);
        const std::vector<FExpectedSquare> Fills = SquaresOf(HI, 40.0f, 30.0f, P);
        ASSERT_EQ(Elements().size(), 2 * Fills.size()) << "p " << P;
        // An outline square reaches into the pixels next to it, by 2 at size 4. Drawn between the
        // fills, it would darken neighbours already painted, so the fills start after the last
        // outline.
        ExpectSquares(OutlineOf(Fills, G), 0, Shadow, "outline");
        ExpectSquares(Fills, Fills.size(), Fill, "fill");
    }
}

// Shows that the two colours are judged apart: a shadow alpha of zero or less drops the outline,
// while a fill alpha of zero does not.
TEST_F(PixelFontDraw, ShadowWithoutAlphaDrawsNoOutlineAndTheOutlineNeedsNoVisibleFill)
{
    const std::vector<FExpectedSquare> Fills = SquaresOf({&ExpectedGlyphs['O' - 'A']}, 5.0f, 5.0f, 2.0f);
    for (const float ShadowAlpha : {0.0f, -0.5f})
    {
        DrawList.Reset();
        DrawPixelText(Canvas, TEXT("O"), 5.0f, 5.0f, 2.0f, FLinearColor::White, FLinearColor(0, 0, 0, ShadowAlpha));
        ASSERT_EQ(Elements().size(), Fills.size()) << "shadow alpha " << ShadowAlpha;
        ExpectSquares(Fills, 0, FLinearColor::White, "fill without outline");
    }
    // A fully transparent fill shows nothing, but its outline is drawn in full.
    DrawList.Reset();
    DrawPixelText(Canvas, TEXT("O"), 5.0f, 5.0f, 2.0f, FLinearColor(1, 1, 1, 0), Black80);
    // Checks just the leading outline squares. Whether the transparent fills are recorded behind
    // them is left open.
    ExpectSquares(OutlineOf(Fills, 1.0f), 0, Black80, "outline of an invisible fill");
}

// Mixes known letters with characters the font lacks and checks that the letters after them land
// in the right cell.
TEST_F(PixelFontDraw, CharactersWithoutAGlyphAreBlankCellsThatKeepTheirAdvance)
{
    const FGlyphPattern* A = &ExpectedGlyphs['A' - 'A'];
    const FGlyphPattern* B = &ExpectedGlyphs['B' - 'A'];
    struct FCase
    {
        const TCHAR* Text;
        // One entry per code unit, not per visible character, so the emoji below takes two null
        // cells.
        std::vector<const FGlyphPattern*> Cells;
    };
    // In "A@&;[]B" the B is cell 6 and starts at 3 + 6 * 12 = 75. A line feed is one more blank
    // cell and does not start a new line.
    const FCase Cases[] = {
        {TEXT("A B"), {A, nullptr, B}},
        {TEXT("a b"), {A, nullptr, B}},
        {TEXT("A@&;[]B"), {A, nullptr, nullptr, nullptr, nullptr, nullptr, B}},
        {TEXT("A\nB"), {A, nullptr, B}},
        {TEXT("\u00e9A\u0416B"), {nullptr, A, nullptr, B}},
        {TEXT("A\U0001F600B"), {A, nullptr, nullptr, B}},
    };
    for (const FCase& Case : Cases)
    {
        DrawList.Reset();
        DrawPixelText(Canvas, Case.Text, 3.0f, 4.0f, 2.0f, FLinearColor::White, NoShadow);
        const std::vector<FExpectedSquare> Expected = SquaresOf(Case.Cells, 3.0f, 4.0f, 2.0f);
        ASSERT_EQ(Elements().size(), Expected.size()) << FString(Case.Text).ToUtf8();
        ExpectSquares(Expected, 0, FLinearColor::White, "blank cells");
    }
}

// The three calls share one check at the end, since a square from any of them would leave the list
// non-empty. The visible shadow colour shows that blank cells get no outline either.
TEST_F(PixelFontDraw, NothingIsDrawnWithoutACanvasOrVisibleCharacters)
{
    DrawPixelText(nullptr, TEXT("SCORE"), 0.0f, 0.0f, 3.0f, FLinearColor::White, Black80);
    DrawPixelText(Canvas, FString(), 0.0f, 0.0f, 3.0f, FLinearColor::White, Black80);
    DrawPixelText(Canvas, TEXT("   @@ \t"), 0.0f, 0.0f, 3.0f, FLinearColor::White, Black80);
    EXPECT_TRUE(DrawList.IsEmpty());
}

// Draws six texts into one list and decodes them together, so the decoder must find the borders
// between texts as well as their letters. The HUD tests depend on what is pinned here.
TEST_F(PixelFontDraw, DecoderReadsBackTextsWithTheirPlaceSizeColourAndOutline)
{
    const FLinearColor Gold(1.0f, 0.8f, 0.0f, 1.0f);
    const FLinearColor Pink(1.0f, 0.4f, 0.65f, 1.0f);
    const FLinearColor Faded(1.0f, 1.0f, 1.0f, 0.5f);
    const FLinearColor FadedShadow(0.0f, 0.0f, 0.0f, 0.4f);
    DrawPixelText(Canvas, TEXT("12345"), 40.0f, 30.0f, 6.0f, Gold, Black80);
    // Size 3.6 is drawn at 4, and the lower-case letters come back as capitals.
    DrawPixelText(Canvas, TEXT("combo x3"), 40.0f, 114.0f, 3.6f, Pink, Black80);
    // Same colour and size, no outline, back to back: told apart by where they are.
    DrawPixelText(Canvas, TEXT("SECTOR 2"), 40.0f, 86.0f, 2.0f, Faded, NoShadow);
    DrawPixelText(Canvas, TEXT("POPS 0"), 40.0f, 200.0f, 2.0f, Faded, NoShadow);
    // The digit is in the second cell, at 300 + 6 * 2 = 312. Its leftmost lit pixel is one column
    // further in, at 314, so the decoder has to report the edge of the cell.
    DrawPixelText(Canvas, TEXT(" 1."), 300.0f, 300.0f, 2.0f, Faded, FadedShadow);
    DrawPixelText(Canvas, AllGlyphs(), 0.0f, 700.0f, 1.0f, FLinearColor::White, NoShadow);

    const TArray<PixelTextDecoder::FDecodedText> Texts = PixelTextDecoder::DecodeTexts(DrawList);
    const std::vector<std::string> Expected = {"12345", "COMBO X3", "SECTOR 2", "POPS 0", "1.",
                                               AllGlyphs().ToUtf8()};
    // Fatal because the checks below index Texts directly and need all six entries in drawing
    // order.
    ASSERT_EQ(PixelTextDecoder::TextStrings(Texts), Expected);

    const PixelTextDecoder::FDecodedText& Score = Texts[0];
    EXPECT_EQ(Score.X, 40.0f);
    EXPECT_EQ(Score.Y, 30.0f);
    EXPECT_EQ(Score.PixelSize, 6.0f);
    EXPECT_TRUE(Score.bOutlined);
    EXPECT_EQ(Score.OutlineGrowth, 3.0f);
    EXPECT_TRUE(PixelTextDecoder::Detail::SameColor(Score.Color, Gold));
    EXPECT_TRUE(PixelTextDecoder::Detail::SameColor(Score.OutlineColor, Black80));
    EXPECT_EQ(Score.FirstElement, 0);
    // An outlined text records an outline square and a fill square for each lit pixel, so its
    // elements are twice its squares.
    EXPECT_EQ(Score.NumElements, 2 * Score.NumSquares);
    // The second text begins right where the first ends, so no element is lost or counted for
    // both.
    EXPECT_EQ(Texts[1].FirstElement, Score.NumElements);

    EXPECT_EQ(Texts[1].PixelSize, 4.0f);
    EXPECT_EQ(Texts[1].Y, 114.0f);
    // Follows the drawn size of 4, not the 3.6 that was asked for.
    EXPECT_EQ(Texts[1].OutlineGrowth, 2.0f);
    EXPECT_FALSE(Texts[2].bOutlined);
    EXPECT_EQ(Texts[3].Y, 200.0f);
    // The leading blank is invisible: the text starts at the first lit cell.
    EXPECT_EQ(Texts[4].X, 312.0f);
    EXPECT_EQ(Texts[4].Y, 300.0f);
    EXPECT_TRUE(PixelTextDecoder::Detail::SameColor(Texts[4].OutlineColor, FadedShadow));

    ASSERT_NE(PixelTextDecoder::FindText(Texts, TEXT("POPS 0")), nullptr);
    // The search is case-sensitive and decoded texts hold capitals, so a test must look for a
    // label in capitals even if the game passes it in lower case.
    EXPECT_EQ(PixelTextDecoder::FindText(Texts, TEXT("pops 0")), nullptr);
}
