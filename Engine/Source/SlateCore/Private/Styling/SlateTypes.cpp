/*
 * Gives each listed style struct its type name and a shared default instance.
 */
#include "Styling/SlateTypes.h"

// The name is the struct's own identifier as text, so FButtonStyle gets "FButtonStyle"; the
// default is built on the first GetDefault call.
#define ZD_DEFINE_SLATE_STYLE_TYPE(StyleType)                  \
    const FName StyleType::TypeName(TEXT(#StyleType));          \
    const StyleType& StyleType::GetDefault()                    \
    {                                                           \
        static const StyleType Default;                         \
        return Default;                                         \
    }

ZD_DEFINE_SLATE_STYLE_TYPE(FTextBlockStyle)
ZD_DEFINE_SLATE_STYLE_TYPE(FButtonStyle)
ZD_DEFINE_SLATE_STYLE_TYPE(FSliderStyle)
ZD_DEFINE_SLATE_STYLE_TYPE(FCheckBoxStyle)
ZD_DEFINE_SLATE_STYLE_TYPE(FEditableTextBoxStyle)
ZD_DEFINE_SLATE_STYLE_TYPE(FScrollBarStyle)
ZD_DEFINE_SLATE_STYLE_TYPE(FScrollBoxStyle)
