#pragma once

// The UI toolkit's side of the frame: lays out and paints the viewport's widgets into the
// device's UI canvas layer (glyph atlas included). Without the toolkit in the build, nothing.
#include "CoreMinimal.h"

class IRenderDevice;

namespace ZDRendering
{
void PaintViewportUI(IRenderDevice& Device, const FIntPoint& ViewportSize, float DeltaSeconds);
// Detaches from the toolkit (the device is about to go).
void ShutdownViewportUI();
}
