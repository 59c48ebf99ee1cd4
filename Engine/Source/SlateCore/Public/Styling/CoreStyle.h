#pragma once

// The engine's core style: the default fonts and the default looks of the widgets. Made on
// first use and kept until the program ends.
#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Styling/ISlateStyle.h"

class FCoreStyle
{
public:
    static const ISlateStyle& Get();

    // "Regular", "Bold", "Mono" (also "Italic", "BoldItalic", "Light") at Size points.
    static FSlateFontInfo GetDefaultFontStyle(const FName TypefaceName, const float Size);

    static bool IsStarted() { return true; }
};
