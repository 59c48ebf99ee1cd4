#pragma once

// How to fill a rectangle. The platform draws solid colours only: an Image or Box brush is a
// filled rectangle in its tint, a Border brush is a frame whose edge widths are its margin,
// and NoDrawType draws nothing. The resource name is kept for tests and debugging.
#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Math/Vector2D.h"
#include "Styling/SlateColor.h"
#include "UObject/NameTypes.h"

namespace ESlateBrushDrawType
{
enum Type : uint8
{
    NoDrawType,
    Box,
    Border,
    Image,
    RoundedBox,
};
}

struct FSlateBrush
{
    FVector2D ImageSize = FVector2D(32.0, 32.0);
    FMargin Margin;
    FSlateColor TintColor;
    FName ResourceName;
    ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;

    FSlateBrush() = default;
    virtual ~FSlateBrush() = default;

    FLinearColor GetTint(const FWidgetStyle& InWidgetStyle) const;
    const FName& GetResourceName() const { return ResourceName; }
    FVector2D GetImageSize() const { return ImageSize; }

protected:
    FSlateBrush(ESlateBrushDrawType::Type InDrawType, const FName& InResourceName, const FMargin& InMargin,
                const FSlateColor& InTint, const FVector2D& InImageSize)
        : ImageSize(InImageSize), Margin(InMargin), TintColor(InTint), ResourceName(InResourceName), DrawAs(InDrawType)
    {
    }
};

// A brush that draws nothing.
struct FSlateNoResource : public FSlateBrush
{
    FSlateNoResource(const FVector2D& InImageSize = FVector2D(0.0, 0.0))
        : FSlateBrush(ESlateBrushDrawType::NoDrawType, NAME_None, FMargin(0.0f), FSlateColor(), InImageSize)
    {
    }
};
