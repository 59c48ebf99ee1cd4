#pragma once

// A named set of brushes, fonts, colours and widget styles.
#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Margin.h"
#include "Math/Color.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateWidgetStyle.h"
#include "UObject/NameTypes.h"

class ISlateStyle
{
public:
    virtual ~ISlateStyle() = default;

    virtual const FName& GetStyleSetName() const = 0;

    // The widget style of that name and type; a missing one gives the type's default style
    // (and a warning once).
    template <typename WidgetStyleType>
    const WidgetStyleType& GetWidgetStyle(const FName& PropertyName, const char* Specifier = nullptr) const
    {
        const FSlateWidgetStyle* Found = GetWidgetStyleInternal(WidgetStyleType::TypeName, Join(PropertyName, Specifier));
        return Found ? static_cast<const WidgetStyleType&>(*Found) : WidgetStyleType::GetDefault();
    }

    // Never null: a missing brush is the default (empty) brush.
    virtual const FSlateBrush* GetBrush(const FName& PropertyName, const char* Specifier = nullptr) const = 0;
    virtual const FSlateBrush* GetOptionalBrush(const FName& PropertyName, const char* Specifier = nullptr,
                                                const FSlateBrush* DefaultBrush = nullptr) const = 0;
    virtual FSlateFontInfo GetFontStyle(const FName& PropertyName, const char* Specifier = nullptr) const = 0;
    virtual const FLinearColor& GetColor(const FName& PropertyName, const char* Specifier = nullptr) const = 0;
    virtual FSlateColor GetSlateColor(const FName& PropertyName, const char* Specifier = nullptr) const = 0;
    virtual FMargin GetMargin(const FName& PropertyName, const char* Specifier = nullptr) const = 0;
    virtual float GetFloat(const FName& PropertyName, const char* Specifier = nullptr) const = 0;

protected:
    virtual const FSlateWidgetStyle* GetWidgetStyleInternal(const FName& DesiredTypeName, const FName& StyleName) const = 0;

    static FName Join(const FName& PropertyName, const char* Specifier)
    {
        return Specifier ? FName(PropertyName.ToString() + FString(Specifier)) : PropertyName;
    }
};
