#pragma once

// The narrow interface a renderer implements to show the UI: once per painted frame it gets
// the frame's element list and the glyph atlas (upload the atlas when it is dirty, or make a
// new texture when its Generation changed, then clear the dirty flag).
#include "Fonts/FontCache.h"
#include "Rendering/DrawElements.h"

class ISlateRenderer
{
public:
    virtual ~ISlateRenderer() = default;
    virtual void DrawWindowElements(const FSlateWindowElementList& Elements, FSlateFontAtlas& Atlas) = 0;
};

// Keeps a copy of the last frame it was given: the headless renderer, and what tests read.
class FSlateRecordingRenderer : public ISlateRenderer
{
public:
    void DrawWindowElements(const FSlateWindowElementList& Elements, FSlateFontAtlas& Atlas) override
    {
        LastFrame = Elements;
        ++NumFramesDrawn;
        Atlas.ClearDirty();
    }

    const FSlateWindowElementList& GetLastFrame() const { return LastFrame; }
    int32 GetNumFramesDrawn() const { return NumFramesDrawn; }

private:
    FSlateWindowElementList LastFrame;
    int32 NumFramesDrawn = 0;
};
