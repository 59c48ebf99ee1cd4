/*
 * Plain enumerations for alignment, orientation, text, focus, selection, clipping and clicks, with
 * no logic of their own.
 */
#pragma once

// Enumerations shared by the widgets.
#include "CoreTypes.h"

// An unscoped enum, so the values are written bare and carry a prefix to avoid clashes. The
// numbers run parallel to EVerticalAlignment: 0 fills, 1 is the near edge, 2 the centre, 3 the far
// edge.
enum EHorizontalAlignment : uint8
{
    HAlign_Fill = 0,
    HAlign_Left = 1,
    HAlign_Center = 2,
    HAlign_Right = 3,
};

enum EVerticalAlignment : uint8
{
    VAlign_Fill = 0,
    VAlign_Top = 1,
    VAlign_Center = 2,
    VAlign_Bottom = 3,
};

enum EOrientation : uint8
{
    Orient_Horizontal,
    Orient_Vertical,
};

namespace ETextCommit
{
// The surrounding namespace keeps short unscoped names such as Default from leaking into global
// scope.
enum Type : uint8
{
    Default,
    OnEnter,
    OnUserMovedFocus,
    OnCleared,
};
}

namespace ETextJustify
{
enum Type : uint8
{
    Left,
    Center,
    Right,
};
}

enum class EFocusCause : uint8
{
    Mouse,
    Navigation,
    SetDirectly,
    Cleared,
    OtherWidgetLostFocus,
    WindowActivate,
};

// The engine's older name for the same causes.
using EKeyboardFocusCause = EFocusCause;

enum class ECheckBoxState : uint8
{
    Unchecked,
    Checked,
    Undetermined,
};

namespace ESelectInfo
{
enum Type : uint8
{
    OnKeyPress,
    OnNavigation,
    OnMouseClick,
    Direct,
};
}

enum class EWidgetClipping : uint8
{
    Inherit,
    ClipToBounds,
    ClipToBoundsWithoutIntersecting,
    ClipToBoundsAlways,
    OnDemand,
};

namespace EButtonClickMethod
{
enum Type : uint8
{
    DownAndUp,
    MouseDown,
    MouseUp,
    PreciseClick,
};
}
