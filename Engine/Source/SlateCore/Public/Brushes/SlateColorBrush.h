#pragma once

// A brush that fills its rectangle with one colour.
#include "Styling/SlateBrush.h"

struct FSlateColorBrush : public FSlateBrush
{
    FSlateColorBrush(const FLinearColor& InColor)
        : FSlateBrush(ESlateBrushDrawType::Image, FName(TEXT("ColorBrush")), FMargin(0.0f), FSlateColor(InColor), FVector2D(16.0, 16.0))
    {
    }
    FSlateColorBrush(const FColor& InColor) : FSlateColorBrush(FLinearColor(InColor)) {}
};

// A frame of solid colour: edges as thick as the margin (in Slate units).
struct FSlateBorderBrush : public FSlateBrush
{
    FSlateBorderBrush(const FLinearColor& InColor, const FMargin& InEdges)
        : FSlateBrush(ESlateBrushDrawType::Border, FName(TEXT("BorderBrush")), InEdges, FSlateColor(InColor), FVector2D(16.0, 16.0))
    {
    }
};
