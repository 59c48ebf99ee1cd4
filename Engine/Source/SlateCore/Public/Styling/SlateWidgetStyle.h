#pragma once

// The base of the per-widget style records kept in a style set.
#include "CoreMinimal.h"
#include "UObject/NameTypes.h"

struct FSlateWidgetStyle
{
    virtual ~FSlateWidgetStyle() = default;
    virtual const FName GetTypeName() const = 0;
};
