/*
 * Turns text into measurements and textured quads: FreeType renders glyphs to grey bitmaps, which
 * are packed into one shared atlas. A request goes from typeface name to face, then to a pixel
 * size, then to a glyph, and each stage is created on first use and cached. Measuring therefore
 * rasterises too and can grow the atlas. Measurements are returned in unscaled units, while
 * LayoutLine works in pixels. Once the atlas is full, glyphs that find no room keep their advance
 * but have no picture until ConditionalFlush empties it, which makes quads laid out earlier stale.
 */
#include "Fonts/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace
{
// Slate font sizes are points at 96 DPI.
constexpr float PixelsPerPoint = 96.0f / 72.0f;
// Empty texels kept around each glyph so filtering never reads a neighbour.
constexpr int32 GlyphPadding = 1;
// A tab is a fixed advance, not a jump to a tab stop: with a space of 3 pixels it takes 12 pixels
// wherever it stands.
constexpr int32 SpacesPerTab = 4;

// One row of the typeface table: the name a font asks for and the files to try in order. A null
// candidate is skipped.
struct FTypefaceFiles
{
    const TCHAR* Name;
    const char* Candidates[2];
};

// Debian's fonts; the first file that exists is used. "Regular" is also the fallback for any
// typeface name the table does not know.
const FTypefaceFiles TypefaceTable[] = {
    {TEXT("Regular"),
     {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
    {TEXT("Bold"),
     {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
    {TEXT("Mono"), {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", nullptr}},
    {TEXT("Italic"),
     {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Italic.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf"}},
    {TEXT("BoldItalic"),
     {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-BoldItalic.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"}},
    {TEXT("Light"),
     {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Light.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
};
// Also the length of FImpl::Faces, so a face and its table row share one index and a new row
// extends both.
constexpr int32 NumTypefaces = int32(sizeof(TypefaceTable) / sizeof(TypefaceTable[0]));

// Reads one code point starting at Index and moves Index past it.
uint32 NextCodePoint(const FString& Text, int32& Index)
{
    const uint32 Unit = uint32(Text[Index++]);
    // Joins a UTF-16 surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
    // caller must make sure Index is below the length on entry.
    if (Unit >= 0xD800 && Unit < 0xDC00 && Index < Text.Len())
    {
        const uint32 Low = uint32(Text[Index]);
        if (Low >= 0xDC00 && Low < 0xE000)
        {
            ++Index;
            return 0x10000 + ((Unit - 0xD800) << 10) + (Low - 0xDC00);
        }
    }
    // An unpaired surrogate is returned as it is and uses up one unit, so loops over the text
    // still advance.
    return Unit;
}
}

class FSlateFontCache::FImpl
{
public:
    // Left and Top place the bitmap relative to the pen and the baseline, with Top counted
    // upwards. A glyph with zero Width draws nothing, yet its Advance still moves the pen, as for
    // a space.
    struct FGlyph
    {
        float Advance = 0.0f; // pixels
        int32 Left = 0;
        int32 Top = 0;
        int32 Width = 0;
        int32 Height = 0;
        int32 AtlasX = 0;
        int32 AtlasY = 0;
    };

    // One face at one pixel size. It has its own FT_Size, so changing between cached sizes means
    // activating another object, not rescaling the face.
    struct FSizedFace
    {
        FT_Size Size = nullptr;
        float PixelSize = 0.0f;
        float Ascender = 0.0f; // pixels
        float LineHeight = 0.0f;
        std::unordered_map<uint32, FGlyph> Glyphs;
    };

    struct FFace
    {
        FT_Face Face = nullptr;
        bool bTriedLoading = false;
        // Keyed by pixel size in 1/64 pixel. Callers hold pointers to the entries while others may
        // be added, which unordered_map allows because its elements do not move on a rehash.
        std::unordered_map<int32, FSizedFace> Sizes;
    };

    // A horizontal strip of the atlas, filled from left to right. Height includes the padding and
    // NextX is the first free column.
    struct FShelf
    {
        int32 Y;
        int32 Height;
        int32 NextX;
    };

    explicit FImpl(FSlateFontAtlas& InAtlas) : Atlas(InAtlas)
    {
        if (FT_Init_FreeType(&Library) != 0)
        {
            // With a null library LoadFace returns at once, so faces stay empty and text is
            // measured with the fallback sizes.
            Library = nullptr;
            std::fprintf(stderr, "Slate: FreeType failed to start; text will not be drawn\n");
        }
        Atlas.Pixels.SetNumZeroed(Atlas.Width * Atlas.Height);
    }

    // Faces belong to the library, so they are released before it. FT_Done_Face also frees the
    // FT_Size objects made from a face, which is why those are not released one by one.
    ~FImpl()
    {
        for (FFace& Face : Faces)
        {
            if (Face.Face)
            {
                FT_Done_Face(Face.Face);
            }
        }
        if (Library)
        {
            FT_Done_FreeType(Library);
        }
    }

    int32 TypefaceIndex(const FName& Name) const
    {
        for (int32 Index = 0; Index < NumTypefaces; ++Index)
        {
            if (Name == FName(TypefaceTable[Index].Name))
            {
                return Index;
            }
        }
        // Unknown names get row 0, so "Regular" has to stay first in the table.
        return 0;
    }

    FFace& GetFace(const FName& Name)
    {
        FFace& Face = Faces[TypefaceIndex(Name)];
        if (!Face.bTriedLoading)
        {
            // Set before the attempt, so a missing font is searched for and reported once instead
            // of at each use.
            Face.bTriedLoading = true;
            LoadFace(Face, TypefaceTable[TypefaceIndex(Name)]);
        }
        return Face;
    }

    void LoadFace(FFace& Face, const FTypefaceFiles& Files)
    {
        if (!Library)
        {
            return;
        }
        for (const char* Path : Files.Candidates)
        {
            if (Path && FT_New_Face(Library, Path, 0, &Face.Face) == 0)
            {
                return;
            }
            // Callers test this pointer to learn whether the face loaded, so a failed attempt must
            // leave it null.
            Face.Face = nullptr;
        }
        std::fprintf(stderr, "Slate: no font file for typeface '%s'; its text will not be drawn\n",
                     FString(Files.Name).ToUtf8().c_str());
    }

    // Null when the face has no font file.
    FSizedFace* GetSizedFace(const FSlateFontInfo& Font, float Scale)
    {
        FFace& Face = GetFace(Font.TypefaceFontName);
        if (!Face.Face)
        {
            return nullptr;
        }
        // Size 9 at scale 1.5 gives 9 * 96 / 72 * 1.5 = 18 pixels and the key 18 * 64 = 1152.
        // Rounding to 1/64 pixel lets nearly equal scales share an entry.
        const float PixelSize = Font.Size * PixelsPerPoint * (Scale > 0.0f ? Scale : 1.0f);
        const int32 SizeKey = int32(std::lround(PixelSize * 64.0f));
        auto Found = Face.Sizes.find(SizeKey);
        if (Found != Face.Sizes.end())
        {
            return &Found->second;
        }
        FSizedFace Sized;
        // A size that rounds to zero or less is refused before FreeType is asked. Callers handle
        // the null just like a missing font.
        if (SizeKey <= 0 || FT_New_Size(Face.Face, &Sized.Size) != 0)
        {
            return nullptr;
        }
        // FT_Set_Char_Size changes the active size of the face, so without this step it would
        // alter a different cached size. At 72 DPI a point equals a pixel, and SizeKey is already
        // in the 1/64 units it expects.
        FT_Activate_Size(Sized.Size);
        FT_Set_Char_Size(Face.Face, 0, SizeKey, 72, 72);
        Sized.PixelSize = float(SizeKey) / 64.0f;
        // From the design units, so line heights scale exactly with the DPI.
        const float UnitsToPixels = Sized.PixelSize / float(Face.Face->units_per_EM);
        Sized.Ascender = float(Face.Face->ascender) * UnitsToPixels;
        Sized.LineHeight = float(Face.Face->ascender - Face.Face->descender) * UnitsToPixels;
        return &Face.Sizes.emplace(SizeKey, MoveTemp(Sized)).first->second;
    }

    // The entry is stored even when loading or packing failed, so the failure is not retried until
    // a flush. Line breaks are cached with no advance. The returned reference survives later
    // insertions but not Flush.
    const FGlyph& GetGlyph(const FSlateFontInfo& Font, FSizedFace& Sized, uint32 CodePoint)
    {
        auto Found = Sized.Glyphs.find(CodePoint);
        if (Found != Sized.Glyphs.end())
        {
            return Found->second;
        }
        FGlyph Glyph;
        if (CodePoint == '\t')
        {
            Glyph.Advance = GetGlyph(Font, Sized, ' ').Advance * SpacesPerTab;
        }
        else if (CodePoint != '\r' && CodePoint != '\n')
        {
            Rasterise(GetFace(Font.TypefaceFontName).Face, Sized, CodePoint, Glyph);
        }
        return Sized.Glyphs.emplace(CodePoint, Glyph).first->second;
    }

    void Rasterise(FT_Face Face, FSizedFace& Sized, uint32 CodePoint, FGlyph& Glyph)
    {
        // All sizes share the face and another one may be active, so the wanted size is selected
        // before loading.
        FT_Activate_Size(Sized.Size);
        if (FT_Load_Char(Face, CodePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        {
            return;
        }
        const FT_GlyphSlot Slot = Face->glyph;
        // The linear advance is 16.16 fixed point: 491520 / 65536 = 7.5 pixels. It is stored
        // before the early returns below, so spaces and glyphs without atlas room still move the
        // pen.
        Glyph.Advance = float(Slot->linearHoriAdvance) / 65536.0f;
        Glyph.Left = Slot->bitmap_left;
        Glyph.Top = Slot->bitmap_top;
        const FT_Bitmap& Bitmap = Slot->bitmap;
        if (Bitmap.width == 0 || Bitmap.rows == 0 || Bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        {
            return;
        }
        int32 X = 0;
        int32 Y = 0;
        if (!Allocate(int32(Bitmap.width), int32(Bitmap.rows), X, Y))
        {
            return;
        }
        for (uint32 Row = 0; Row < Bitmap.rows; ++Row)
        {
            // Bitmap rows lie pitch bytes apart, which can be more than the width, while atlas
            // rows lie Atlas.Width bytes apart.
            const uint8* Source = Bitmap.buffer + Row * Bitmap.pitch;
            uint8* Dest = Atlas.Pixels.GetData() + (Y + int32(Row)) * Atlas.Width + X;
            for (uint32 Column = 0; Column < Bitmap.width; ++Column)
            {
                Dest[Column] = Source[Column];
            }
        }
        // The size is filled in after packing succeeded; until then it is zero, which makes
        // LayoutLine skip the glyph.
        Glyph.Width = int32(Bitmap.width);
        Glyph.Height = int32(Bitmap.rows);
        Glyph.AtlasX = X;
        Glyph.AtlasY = Y;
        Atlas.MarkDirty();
    }

    // Shelf packing; the atlas grows downwards while it may.
    bool Allocate(int32 Width, int32 Height, int32& OutX, int32& OutY)
    {
        const int32 PaddedWidth = Width + GlyphPadding;
        const int32 PaddedHeight = Height + GlyphPadding;
        // The atlas gains rows but no columns, so such a glyph cannot fit. bAtlasFull stays unset
        // because a flush would not help.
        if (PaddedWidth > Atlas.Width)
        {
            return false;
        }
        for (FShelf& Shelf : Shelves)
        {
            // Takes a shelf that is tall enough but not wastefully tall: a padded height of 12
            // accepts shelves from 12 to 12 + 6 + 2 = 20.
            const bool bHeightFits = PaddedHeight <= Shelf.Height && Shelf.Height <= PaddedHeight + PaddedHeight / 2 + 2;
            if (bHeightFits && Shelf.NextX + PaddedWidth <= Atlas.Width)
            {
                OutX = Shelf.NextX;
                OutY = Shelf.Y;
                Shelf.NextX += PaddedWidth;
                return true;
            }
        }
        while (NextShelfY + PaddedHeight > Atlas.Height)
        {
            if (Atlas.Height >= FSlateFontAtlas::MaxHeight)
            {
                // Only noted here. Emptying the atlas at this point would replace the texels under
                // quads already laid out.
                bAtlasFull = true;
                return false;
            }
            // The width stays the same, so glyphs already placed keep their coordinates.
            // Generation changes whenever the atlas grows or is flushed.
            Atlas.Height *= 2;
            Atlas.Pixels.SetNumZeroed(Atlas.Width * Atlas.Height);
            ++Atlas.Generation;
        }
        Shelves.Add(FShelf{NextShelfY, PaddedHeight, PaddedWidth});
        OutX = 0;
        OutY = NextShelfY;
        NextShelfY += PaddedHeight;
        return true;
    }

    // Forgets glyphs and shelves together, since cached coordinates mean nothing once the space is
    // reused. Faces, sizes and the grown atlas height are kept, so glyphs come back by rasterising
    // alone.
    void Flush()
    {
        for (FFace& Face : Faces)
        {
            for (auto& Pair : Face.Sizes)
            {
                Pair.second.Glyphs.clear();
            }
        }
        Shelves.Reset();
        NextShelfY = 0;
        bAtlasFull = false;
        for (uint8& Pixel : Atlas.Pixels)
        {
            Pixel = 0;
        }
        ++Atlas.Generation;
        Atlas.MarkDirty();
    }

    FSlateFontAtlas& Atlas;
    FT_Library Library = nullptr;
    FFace Faces[NumTypefaces];
    TArray<FShelf> Shelves;
    int32 NextShelfY = 0;
    bool bAtlasFull = false;
};

FSlateFontCache& FSlateFontCache::Get()
{
    static FSlateFontCache Cache;
    return Cache;
}

FSlateFontCache::FSlateFontCache() : Impl(nullptr)
{
    Impl = new FImpl(Atlas);
}

FSlateFontCache::~FSlateFontCache()
{
    delete Impl;
}

// Loads the typeface if that has not been tried yet. An unknown name gets the answer for
// "Regular".
bool FSlateFontCache::IsTypefaceLoaded(const FName& TypefaceName)
{
    return Impl->GetFace(TypefaceName).Face != nullptr;
}

// Measures at the real pixel size, then divides by the scale. Without a font, size 9 gives 9 * 96
// / 72 * 1.2 = 14.4 units.
float FSlateFontCache::GetLineHeight(const FSlateFontInfo& Font, float Scale)
{
    const float SafeScale = Scale > 0.0f ? Scale : 1.0f;
    const FImpl::FSizedFace* Sized = Impl->GetSizedFace(Font, SafeScale);
    // Without a font file, text still takes a plausible amount of room.
    return Sized ? Sized->LineHeight / SafeScale : Font.Size * PixelsPerPoint * 1.2f;
}

float FSlateFontCache::GetBaseline(const FSlateFontInfo& Font, float Scale)
{
    const float SafeScale = Scale > 0.0f ? Scale : 1.0f;
    const FImpl::FSizedFace* Sized = Impl->GetSizedFace(Font, SafeScale);
    return Sized ? Sized->Ascender / SafeScale : Font.Size * PixelsPerPoint;
}

// Fills one offset per UTF-16 unit plus a leading zero: advances of 7 and 6 at scale 1 give 0, 7,
// 13. Both halves of a surrogate pair get the offset after the whole character. Without a font all
// offsets are zero.
void FSlateFontCache::GetCaretOffsets(const FString& Line, const FSlateFontInfo& Font, float Scale, TArray<float>& OutOffsets)
{
    const float SafeScale = Scale > 0.0f ? Scale : 1.0f;
    OutOffsets.Reset();
    OutOffsets.SetNumZeroed(Line.Len() + 1);
    FImpl::FSizedFace* Sized = Impl->GetSizedFace(Font, SafeScale);
    float Pen = 0.0f;
    int32 Index = 0;
    while (Index < Line.Len())
    {
        const int32 First = Index;
        const uint32 CodePoint = NextCodePoint(Line, Index);
        if (Sized)
        {
            Pen += Impl->GetGlyph(Font, *Sized, CodePoint).Advance;
        }
        for (int32 Unit = First + 1; Unit <= Index; ++Unit)
        {
            OutOffsets[Unit] = Pen / SafeScale;
        }
    }
}

FVector2D FSlateFontCache::Measure(const FString& Line, const FSlateFontInfo& Font, float Scale)
{
    TArray<float> Offsets;
    GetCaretOffsets(Line, Font, Scale, Offsets);
    // Last is valid even for an empty line, because the array then holds the single leading zero.
    return FVector2D(Offsets.Last(), GetLineHeight(Font, Scale));
}

// Splits at newlines first, then wraps each paragraph when WrapWidth is above zero. Every
// paragraph yields at least one line, so empty text gives one empty line and "a\n" gives two.
void FSlateFontCache::WrapText(const FString& Text, const FSlateFontInfo& Font, float Scale, float WrapWidth, TArray<FString>& OutLines)
{
    OutLines.Reset();
    TArray<float> Offsets;
    int32 ParagraphStart = 0;
    while (true)
    {
        int32 ParagraphEnd = ParagraphStart;
        while (ParagraphEnd < Text.Len() && Text[ParagraphEnd] != '\n')
        {
            ++ParagraphEnd;
        }
        FString Paragraph = Text.Mid(ParagraphStart, ParagraphEnd - ParagraphStart);
        Paragraph.RemoveFromEnd(TEXT("\r"), ESearchCase::CaseSensitive);
        if (WrapWidth <= 0.0f)
        {
            OutLines.Add(MoveTemp(Paragraph));
        }
        else
        {
            // Measured once per paragraph; the width of any stretch is then the difference of two
            // offsets.
            GetCaretOffsets(Paragraph, Font, Scale, Offsets);
            int32 Start = 0;
            do
            {
                int32 End = Start;
                int32 LastSpace = INDEX_NONE;
                while (End < Paragraph.Len())
                {
                    const bool bIsSpace = Paragraph[End] == ' ';
                    if (bIsSpace)
                    {
                        LastSpace = End;
                    }
                    // Spaces may hang past the edge; a line keeps at least one character.
                    if (!bIsSpace && End > Start && Offsets[End + 1] - Offsets[Start] > WrapWidth)
                    {
                        break;
                    }
                    ++End;
                }
                if (End >= Paragraph.Len())
                {
                    OutLines.Add(Paragraph.Mid(Start));
                    break;
                }
                // With characters 5 wide and a width of 12, "aa bb" breaks at its space into "aa"
                // and "bb", while "abcdef" has none and is cut into "ab", "cd", "ef". A space at
                // Start does not count, as breaking there would give an empty line.
                const bool bBreakAtSpace = LastSpace != INDEX_NONE && LastSpace > Start;
                const int32 LineEnd = bBreakAtSpace ? LastSpace : End;
                OutLines.Add(Paragraph.Mid(Start, LineEnd - Start).TrimEnd());
                // The spaces at the break are dropped, so the next line starts with a visible
                // character.
                Start = bBreakAtSpace ? LastSpace + 1 : End;
                while (Start < Paragraph.Len() && Paragraph[Start] == ' ')
                {
                    ++Start;
                }
            } while (Start < Paragraph.Len());
        }
        if (ParagraphEnd >= Text.Len())
        {
            break;
        }
        ParagraphStart = ParagraphEnd + 1;
    }
}

// Appends to OutGlyphs without clearing it, and expects the position in pixels. Without a font it
// adds nothing.
void FSlateFontCache::LayoutLine(const FString& Line, const FSlateFontInfo& Font, float Scale, const FVector2D& AbsoluteTopLeft,
                                 TArray<FSlateGlyphQuad>& OutGlyphs)
{
    const float SafeScale = Scale > 0.0f ? Scale : 1.0f;
    FImpl::FSizedFace* Sized = Impl->GetSizedFace(Font, SafeScale);
    if (!Sized)
    {
        return;
    }
    const float Baseline = std::round(float(AbsoluteTopLeft.Y) + Sized->Ascender);
    const float OriginX = float(AbsoluteTopLeft.X);
    float Pen = 0.0f;
    int32 Index = 0;
    while (Index < Line.Len())
    {
        const uint32 CodePoint = NextCodePoint(Line, Index);
        const FImpl::FGlyph& Glyph = Impl->GetGlyph(Font, *Sized, CodePoint);
        if (Glyph.Width > 0 && Glyph.Height > 0)
        {
            FSlateGlyphQuad& Quad = OutGlyphs[OutGlyphs.AddDefaulted()];
            // Each glyph is snapped to a whole pixel but Pen keeps its fraction, so errors do not
            // add up: from 0, advances of 7.4 place glyphs at 0, 7 and 15.
            Quad.X = std::round(OriginX + Pen) + float(Glyph.Left);
            Quad.Y = Baseline - float(Glyph.Top);
            Quad.Width = float(Glyph.Width);
            Quad.Height = float(Glyph.Height);
            Quad.AtlasX = Glyph.AtlasX;
            Quad.AtlasY = Glyph.AtlasY;
            Quad.AtlasWidth = Glyph.Width;
            Quad.AtlasHeight = Glyph.Height;
            Quad.Character = CodePoint;
        }
        Pen += Glyph.Advance;
    }
}

// Call this between frames, before new text is laid out: after a flush, quads made earlier point
// at cleared or reused texels.
void FSlateFontCache::ConditionalFlush()
{
    if (Impl->bAtlasFull)
    {
        Impl->Flush();
    }
}
