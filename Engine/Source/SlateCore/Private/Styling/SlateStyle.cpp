/*
 * Answers style lookups by name from one map per value type; for all but widget styles the key
 * joins property name and specifier. A missing brush or widget style is reported on stderr, and
 * the caller gets a placeholder brush or null; missing fonts, colours, margins and floats fall
 * back silently to a fixed value. GetBrush and GetSlateColor build on GetOptionalBrush and
 * GetColor, so each pair shares one lookup.
 */
#include "Styling/SlateStyle.h"

#include "Containers/Set.h"

#include <cstdio>

namespace
{
template <typename ValueType>
const ValueType* FindValue(const TMap<FName, ValueType>& Map, const FName& Name)
{
    return Map.Find(Name);
}
}

void FSlateStyleSet::WarnMissing(const char* What, const FName& Name) const
{
    // Once per name: a widget asks again every frame.
    static TSet<FName> Warned;
    if (!Warned.Contains(Name))
    {
        Warned.Add(Name);
        std::fprintf(stderr, "Slate: style '%s' has no %s '%s'; using the default\n", StyleSetName.ToString().ToUtf8().c_str(), What,
                     Name.ToString().ToUtf8().c_str());
    }
}

const FSlateWidgetStyle* FSlateStyleSet::GetWidgetStyleInternal(const FName& DesiredTypeName, const FName& StyleName) const
{
    const TSharedPtr<FSlateWidgetStyle>* Found = WidgetStyles.Find(StyleName);
    // A style stored under the right name but with another type counts as missing, so a caller
    // never gets an object of the wrong type.
    if (!Found || (*Found)->GetTypeName() != DesiredTypeName)
    {
        WarnMissing("widget style", StyleName);
        return nullptr;
    }
    return Found->Get();
}

const FSlateBrush* FSlateStyleSet::GetBrush(const FName& PropertyName, const char* Specifier) const
{
    // Static, so the returned pointer stays valid after the call.
    static const FSlateNoResource MissingBrush;
    // The null default lets a missing brush be told apart here.
    const FSlateBrush* Found = GetOptionalBrush(PropertyName, Specifier, nullptr);
    if (!Found)
    {
        WarnMissing("brush", Join(PropertyName, Specifier));
        return &MissingBrush;
    }
    return Found;
}

const FSlateBrush* FSlateStyleSet::GetOptionalBrush(const FName& PropertyName, const char* Specifier, const FSlateBrush* DefaultBrush) const
{
    const TSharedPtr<FSlateBrush>* Found = FindValue(Brushes, Join(PropertyName, Specifier));
    return Found ? Found->Get() : DefaultBrush;
}

FSlateFontInfo FSlateStyleSet::GetFontStyle(const FName& PropertyName, const char* Specifier) const
{
    const FSlateFontInfo* Found = FindValue(Fonts, Join(PropertyName, Specifier));
    return Found ? *Found : FSlateFontInfo();
}

const FLinearColor& FSlateStyleSet::GetColor(const FName& PropertyName, const char* Specifier) const
{
    // Opaque white, and static because the function returns a reference.
    static const FLinearColor MissingColor(1.0f, 1.0f, 1.0f, 1.0f);
    const FLinearColor* Found = FindValue(Colors, Join(PropertyName, Specifier));
    return Found ? *Found : MissingColor;
}

FSlateColor FSlateStyleSet::GetSlateColor(const FName& PropertyName, const char* Specifier) const
{
    return FSlateColor(GetColor(PropertyName, Specifier));
}

FMargin FSlateStyleSet::GetMargin(const FName& PropertyName, const char* Specifier) const
{
    const FMargin* Found = FindValue(Margins, Join(PropertyName, Specifier));
    return Found ? *Found : FMargin();
}

float FSlateStyleSet::GetFloat(const FName& PropertyName, const char* Specifier) const
{
    const float* Found = FindValue(Floats, Join(PropertyName, Specifier));
    return Found ? *Found : 0.0f;
}
