#pragma once

// A font: a typeface of the core style ("Regular", "Bold", "Mono", ...) at a size in points;
// one point is 96/72 pixels at DPI scale 1, as in the engine.
#include "CoreMinimal.h"
#include "UObject/NameTypes.h"

struct FSlateFontInfo
{
    FName TypefaceFontName;
    float Size = 24.0f;

    FSlateFontInfo() : TypefaceFontName(TEXT("Regular")) {}
    FSlateFontInfo(const FName& InTypefaceFontName, float InSize) : TypefaceFontName(InTypefaceFontName), Size(InSize) {}

    bool IsValid() const { return Size > 0.0f; }
    bool IsIdenticalTo(const FSlateFontInfo& Other) const { return TypefaceFontName == Other.TypefaceFontName && Size == Other.Size; }
    bool operator==(const FSlateFontInfo& Other) const { return IsIdenticalTo(Other); }
    int32 GetClampSize() const { return Size < 1.0f ? 1 : int32(Size); }
};
