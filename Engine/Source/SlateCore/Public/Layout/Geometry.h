#pragma once

// Where a widget was arranged: its size in its own (local) Slate units, and where and how big
// that is in absolute viewport pixels. Absolute = AbsolutePosition + Local * Scale; the root
// scale is the DPI scale.
#include "CoreMinimal.h"
#include "Layout/SlateRect.h"
#include "Math/Vector2D.h"

struct FPaintGeometry
{
    FVector2D DrawPosition = FVector2D::ZeroVector; // absolute pixels
    FVector2D DrawSize = FVector2D::ZeroVector;     // absolute pixels
    float DrawScale = 1.0f;

    FPaintGeometry() = default;
    FPaintGeometry(const FVector2D& InPosition, const FVector2D& InSize, float InScale)
        : DrawPosition(InPosition), DrawSize(InSize), DrawScale(InScale)
    {
    }
    FVector2D GetLocalSize() const { return DrawScale != 0.0f ? DrawSize / DrawScale : FVector2D::ZeroVector; }
};

class FGeometry
{
public:
    // Local size.
    FVector2D Size = FVector2D::ZeroVector;
    // Local offset from the parent's origin, in the parent's units.
    FVector2D Position = FVector2D::ZeroVector;
    // Absolute position of the local origin, in pixels.
    FVector2D AbsolutePosition = FVector2D::ZeroVector;
    // Pixels per local unit.
    float Scale = 1.0f;

    FGeometry() = default;

    static FGeometry MakeRoot(const FVector2D& LocalSize, float InScale)
    {
        FGeometry Root;
        Root.Size = LocalSize;
        Root.Scale = InScale;
        return Root;
    }

    // A child placed at LocalOffset (in this geometry's units) with its own local size.
    FGeometry MakeChild(const FVector2D& LocalOffset, const FVector2D& ChildLocalSize, float ChildScale = 1.0f) const
    {
        FGeometry Child;
        Child.Size = ChildLocalSize;
        Child.Position = LocalOffset;
        Child.Scale = Scale * ChildScale;
        Child.AbsolutePosition = AbsolutePosition + LocalOffset * double(Scale);
        return Child;
    }

    const FVector2D& GetLocalSize() const { return Size; }
    const FVector2D& GetAbsolutePosition() const { return AbsolutePosition; }
    FVector2D GetAbsoluteSize() const { return Size * double(Scale); }
    float GetScale() const { return Scale; }

    FVector2D LocalToAbsolute(const FVector2D& LocalPoint) const { return AbsolutePosition + LocalPoint * double(Scale); }
    FVector2D AbsoluteToLocal(const FVector2D& AbsolutePoint) const { return (AbsolutePoint - AbsolutePosition) / double(Scale); }

    FSlateRect GetLayoutBoundingRect() const { return FSlateRect(AbsolutePosition, AbsolutePosition + GetAbsoluteSize()); }
    FSlateRect GetRenderBoundingRect() const { return GetLayoutBoundingRect(); }

    bool IsUnderLocation(const FVector2D& AbsoluteCoordinate) const { return GetLayoutBoundingRect().ContainsPoint(AbsoluteCoordinate); }

    FPaintGeometry ToPaintGeometry() const { return FPaintGeometry(AbsolutePosition, GetAbsoluteSize(), Scale); }
    FPaintGeometry ToPaintGeometry(const FVector2D& LocalOffset, const FVector2D& LocalSize) const
    {
        return FPaintGeometry(LocalToAbsolute(LocalOffset), LocalSize * double(Scale), Scale);
    }

    bool operator==(const FGeometry& Other) const
    {
        return Size == Other.Size && AbsolutePosition == Other.AbsolutePosition && Scale == Other.Scale;
    }
};
