/*
 * Holds style values in one map per kind, filled through the Set overloads and read back through
 * the ISlateStyle getters. The argument's type picks the map, so one name can stand for a brush
 * and a colour at the same time. Widget styles and brushes are held by shared pointer, the other
 * kinds by value.
 */
#pragma once

// A style set filled in code.
#include "Containers/Map.h"
#include "Styling/ISlateStyle.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"

#include <type_traits>

class FSlateStyleSet : public ISlateStyle
{
public:
    explicit FSlateStyleSet(const FName& InStyleSetName) : StyleSetName(InStyleSetName) {}

    const FName& GetStyleSetName() const override { return StyleSetName; }

    // The constraint keeps this template to real widget styles. Without it, a pointer to a class
    // derived from FSlateBrush would match the template exactly and be preferred over the
    // FSlateBrush* overload, which needs a conversion.
    template <typename WidgetStyleType>
        requires std::is_base_of_v<FSlateWidgetStyle, WidgetStyleType>
    void Set(const FName& PropertyName, const WidgetStyleType& InStyle)
    {
        // The style is copied at its full type, so later changes to InStyle do not reach the set.
        // Setting the same name again replaces the entry, and references to the old style are not
        // kept alive by the set.
        WidgetStyles.Add(PropertyName, MakeShared<WidgetStyleType>(InStyle));
    }
    // Takes ownership.
    void Set(const FName& PropertyName, FSlateBrush* InBrush) { Brushes.Add(PropertyName, TSharedPtr<FSlateBrush>(InBrush)); }
    void Set(const FName& PropertyName, const FSlateFontInfo& InFont) { Fonts.Add(PropertyName, InFont); }
    void Set(const FName& PropertyName, const FLinearColor& InColor) { Colors.Add(PropertyName, InColor); }
    void Set(const FName& PropertyName, const FMargin& InMargin) { Margins.Add(PropertyName, InMargin); }
    void Set(const FName& PropertyName, float InValue) { Floats.Add(PropertyName, InValue); }

    const FSlateBrush* GetBrush(const FName& PropertyName, const char* Specifier = nullptr) const override;
    const FSlateBrush* GetOptionalBrush(const FName& PropertyName, const char* Specifier = nullptr,
                                        const FSlateBrush* DefaultBrush = nullptr) const override;
    FSlateFontInfo GetFontStyle(const FName& PropertyName, const char* Specifier = nullptr) const override;
    const FLinearColor& GetColor(const FName& PropertyName, const char* Specifier = nullptr) const override;
    FSlateColor GetSlateColor(const FName& PropertyName, const char* Specifier = nullptr) const override;
    FMargin GetMargin(const FName& PropertyName, const char* Specifier = nullptr) const override;
    float GetFloat(const FName& PropertyName, const char* Specifier = nullptr) const override;

protected:
    const FSlateWidgetStyle* GetWidgetStyleInternal(const FName& DesiredTypeName, const FName& StyleName) const override;

private:
    void WarnMissing(const char* What, const FName& Name) const;

    FName StyleSetName;
    TMap<FName, TSharedPtr<FSlateWidgetStyle>> WidgetStyles;
    TMap<FName, TSharedPtr<FSlateBrush>> Brushes;
    TMap<FName, FSlateFontInfo> Fonts;
    TMap<FName, FLinearColor> Colors;
    TMap<FName, FMargin> Margins;
    TMap<FName, float> Floats;
};
