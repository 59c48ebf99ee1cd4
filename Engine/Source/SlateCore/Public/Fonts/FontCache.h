#pragma once

// Text measuring and glyph rasterising for the three faces of the core style, on FreeType.
// Glyphs are rendered once per face, pixel size and character into one 8-bit coverage atlas
// that the renderer uploads; layout works in Slate units and stays the same at any DPI scale
// up to rounding, because advances come from the unhinted outlines.
//
// FSlateFontCache::Get() is the process-wide cache (created on first use, freed at exit).
#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Math/Vector2D.h"

// The glyph atlas. Width is fixed; the height doubles when a glyph does not fit. Generation
// changes whenever the size changes or the atlas is emptied, so the renderer knows to make a
// new texture instead of updating the old one.
struct FSlateFontAtlas
{
    static constexpr int32 AtlasWidth = 1024;
    static constexpr int32 InitialHeight = 512;
    static constexpr int32 MaxHeight = 4096;

    int32 Width = AtlasWidth;
    int32 Height = InitialHeight;
    // Width * Height bytes, row after row, 0 = empty, 255 = fully covered.
    TArray<uint8> Pixels;
    uint32 Generation = 1;

    bool IsDirty() const { return bDirty; }
    // The renderer calls this after uploading the pixels.
    void ClearDirty() { bDirty = false; }
    void MarkDirty() { bDirty = true; }

private:
    bool bDirty = true;
};

// One glyph of a laid-out line: where to draw it (absolute pixels) and which atlas texels
// (in pixels; divide by the atlas size for texture coordinates).
struct FSlateGlyphQuad
{
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    int32 AtlasX = 0;
    int32 AtlasY = 0;
    int32 AtlasWidth = 0;
    int32 AtlasHeight = 0;
    uint32 Character = 0;
};

class FSlateFontCache
{
public:
    static FSlateFontCache& Get();

    FSlateFontCache();
    ~FSlateFontCache();
    FSlateFontCache(const FSlateFontCache&) = delete;
    FSlateFontCache& operator=(const FSlateFontCache&) = delete;

    // Width and height of one line (line breaks are ignored), in Slate units, drawn at Scale
    // pixels per unit.
    FVector2D Measure(const FString& Line, const FSlateFontInfo& Font, float Scale);
    // Distance between the tops of two lines, in Slate units.
    float GetLineHeight(const FSlateFontInfo& Font, float Scale);
    // From the top of a line to its baseline, in Slate units.
    float GetBaseline(const FSlateFontInfo& Font, float Scale);

    // The x of each caret position of a line, in Slate units: Line.Len() + 1 values, the first 0.
    void GetCaretOffsets(const FString& Line, const FSlateFontInfo& Font, float Scale, TArray<float>& OutOffsets);

    // Splits Text into the lines it is drawn as: at every line break, and, when WrapWidth is
    // above zero, before a word that would cross it (a word longer than a line is cut).
    void WrapText(const FString& Text, const FSlateFontInfo& Font, float Scale, float WrapWidth, TArray<FString>& OutLines);

    // The glyph quads of one line whose top-left corner is at AbsoluteTopLeft (pixels).
    void LayoutLine(const FString& Line, const FSlateFontInfo& Font, float Scale, const FVector2D& AbsoluteTopLeft,
                    TArray<FSlateGlyphQuad>& OutGlyphs);

    FSlateFontAtlas& GetAtlas() { return Atlas; }

    // True when the typeface's font file was found and loaded.
    bool IsTypefaceLoaded(const FName& TypefaceName);

    // Empties the atlas if it ran out of room, so the next frame renders what it needs afresh.
    // The application calls this before each frame's layout.
    void ConditionalFlush();

    class FImpl;

private:
    FImpl* Impl;
    FSlateFontAtlas Atlas;
};
