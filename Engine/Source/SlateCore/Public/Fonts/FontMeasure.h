/*
 * Measures text by letting the shared font cache split it into lines, then combining the widest
 * line with one line height per line; no state is kept here between calls.
 */
#pragma once

// The engine's measuring service, over the font cache.
#include "Fonts/FontCache.h"
#include "Templates/SharedPointer.h"

class FSlateFontMeasure
{
public:
    FVector2D Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.0f) const
    {
        TArray<FString> Lines;
        FSlateFontCache& Cache = FSlateFontCache::Get();
        Cache.WrapText(Text, InFontInfo, FontScale, 0.0f, Lines);
        double Width = 0.0;
        for (const FString& Line : Lines)
        {
            const double LineWidth = Cache.Measure(Line, InFontInfo, FontScale).X;
            // Keeps the largest width so far, so lines measuring 40, 95 and 60 give 95.
            Width = LineWidth > Width ? LineWidth : Width;
        }
        return FVector2D(Width, Cache.GetLineHeight(InFontInfo, FontScale) * Lines.Num());
    }

    uint16 GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale = 1.0f) const
    {
        return uint16(FSlateFontCache::Get().GetLineHeight(InFontInfo, FontScale) * FontScale + 0.5f);
    }
};
