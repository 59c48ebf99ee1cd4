#pragma once

// The dumpui JSON: the viewport's widgets as the last painted frame arranged them.
//
//   {
//     "viewport": {"width": 1280, "height": 720, "dpiScale": 0.6667},
//     "frame": 42, "cursor": [640, 360], "focused": 3, "gameViewportFocused": false,
//     "widgets": [
//       {"id": 0, "parent": -1, "depth": 0, "type": "SOverlay", "x": 0, "y": 0, "width": 1280,
//        "height": 720, "visibility": "Visible", "painted": true, "enabled": true,
//        "hovered": false, "focused": false},
//       {"id": 3, "parent": 2, ..., "type": "STextBlock", ..., "text": "PLAY"},
//       ...
//     ]
//   }
//
// Widgets are listed parents before children, the viewport's widgets bottom (lowest z) to
// top. Geometry is in window pixels; "painted" is false for widgets the last frame did not
// draw (collapsed, hidden, clipped away), whose geometry is then stale. "enabled" includes
// the ancestors' state. Text blocks and editable text boxes carry "text" (boxes also
// "hint"), check boxes "checked" (Checked, Unchecked, Undetermined), sliders "value", "min"
// and "max". "focused" at the top is the id of the widget with keyboard focus, or -1.
#include "CoreMinimal.h"

class FSlateApplication;

struct FWidgetDump
{
    static FString BuildJson(const FSlateApplication& App);
    // The running application's widgets; with none, an empty list.
    static FString BuildJson();
    static bool Write(const FString& Filename);
};
