/*
 * Paints the toolkit's widgets into the device's UI canvas. PaintViewportUI installs a shared
 * renderer in the Slate application and starts a paint; the application then hands its element
 * list to DrawWindowElements, which uploads the glyph atlas and turns boxes and glyphs into canvas
 * calls. The renderer owns the atlas texture and remembers which device generation it belongs to.
 * ShutdownViewportUI has to run while that device still exists, or the texture cannot be destroyed
 * through it.
 */
#include "Rendering/UIPaint.h"

#if ZD_WITH_SLATE

#include "Framework/Application/SlateApplication.h"
#include "Rendering/EngineRendering.h"
#include "Rendering/SlateRenderer.h"

namespace ZDRendering
{
namespace
{
// Slate's "no clip": the root of its clip stack.
constexpr float UnboundedClip = 1.0e8f;

// All four sides must be unbounded; a rectangle open on three sides still needs a clip.
bool IsUnbounded(const FSlateRect& Rect)
{
    return Rect.Left <= -UnboundedClip && Rect.Top <= -UnboundedClip && Rect.Right >= UnboundedClip &&
           Rect.Bottom >= UnboundedClip;
}

bool SameRect(const FSlateRect& A, const FSlateRect& B)
{
    return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

// Turns the toolkit's element list into the device's UI canvas layer.
class FSlateCanvasRenderer final : public ISlateRenderer
{
public:
    // Draws the elements in list order, so later ones cover earlier ones. Without a device the
    // whole paint is dropped.
    void DrawWindowElements(const FSlateWindowElementList& Elements, FSlateFontAtlas& Atlas) override
    {
        IRenderDevice* Device = FEngineRendering::GetDevice();
        if (!Device)
        {
            return;
        }
        // Must come before the sizes below are read, because it updates them when the atlas has
        // changed.
        UploadAtlas(*Device, Atlas);
        FCanvasDrawList& Canvas = Device->GetCanvas(ECanvasLayer::UI);
        // No atlas may have been uploaded yet, and a width of 0 would then be a division by zero.
        const float AtlasW = float(FMath::Max(AtlasWidth, 1));
        const float AtlasH = float(FMath::Max(AtlasHeight, 1));
        // At most one clip is pushed at a time. Neighbouring elements with the same rectangle
        // share it, which saves a pop and a push for each.
        bool bClipped = false;
        FSlateRect Clip;
        for (const FSlateDrawElement& Element : Elements.GetDrawElements())
        {
            if (Element.ClipRect.IsEmpty())
            {
                continue;
            }
            const bool bNeedsClip = !IsUnbounded(Element.ClipRect);
            // The old clip is popped before another is pushed, as nested clips could cut the new
            // one down to their overlap.
            if (bClipped && (!bNeedsClip || !SameRect(Clip, Element.ClipRect)))
            {
                Canvas.PopClip();
                bClipped = false;
            }
            if (bNeedsClip && !bClipped)
            {
                Clip = Element.ClipRect;
                Canvas.PushClip(Clip.Left, Clip.Top, Clip.Right - Clip.Left, Clip.Bottom - Clip.Top);
                bClipped = true;
            }
            if (Element.Type == ESlateDrawElementType::Box)
            {
                Canvas.DrawRect(Element.Tint, float(Element.Position.X), float(Element.Position.Y),
                                float(Element.Size.X), float(Element.Size.Y));
                continue;
            }
            for (const FSlateGlyphQuad& Glyph : Element.Glyphs)
            {
                // Texture coordinates are fractions of the atlas: a glyph at x 64, 16 wide, in an
                // atlas of 256 spans 0.25 to 0.3125.
                Canvas.DrawTexturedQuad(AtlasTexture, Glyph.X, Glyph.Y, Glyph.Width, Glyph.Height,
                                        float(Glyph.AtlasX) / AtlasW, float(Glyph.AtlasY) / AtlasH,
                                        float(Glyph.AtlasX + Glyph.AtlasWidth) / AtlasW,
                                        float(Glyph.AtlasY + Glyph.AtlasHeight) / AtlasH, Element.Tint);
            }
        }
        // Closes the last clip, so that whatever is drawn to this canvas next is not cut by it.
        if (bClipped)
        {
            Canvas.PopClip();
        }
    }

    // Destroys the texture only on the device generation that made it; on a later device the same
    // id could belong to something else. Clearing the id makes the next paint create a new
    // texture.
    void Forget()
    {
        if (IRenderDevice* Device = FEngineRendering::GetDevice(); Device && AtlasTexture &&
                                                                   DeviceGeneration == FEngineRendering::GetDeviceGeneration())
        {
            Device->DestroyTexture(AtlasTexture);
        }
        AtlasTexture = 0;
        DeviceGeneration = 0;
    }

private:
    void UploadAtlas(IRenderDevice& Device, FSlateFontAtlas& Atlas)
    {
        // The upload reads one byte per pixel, so Width * Height bytes have to be there. Otherwise
        // the previous texture and sizes stay in use.
        const bool bPixelsValid = Atlas.Pixels.Num() >= Atlas.Width * Atlas.Height && Atlas.Width > 0 && Atlas.Height > 0;
        if (!bPixelsValid)
        {
            return;
        }
        const uint32 Generation = FEngineRendering::GetDeviceGeneration();
        // A new device, a rebuilt atlas or another size calls for a new texture; changed pixels
        // alone are handled by the update below.
        if (!AtlasTexture || DeviceGeneration != Generation || AtlasGeneration != Atlas.Generation ||
            AtlasWidth != Atlas.Width || AtlasHeight != Atlas.Height)
        {
            if (AtlasTexture && DeviceGeneration == Generation)
            {
                Device.DestroyTexture(AtlasTexture);
            }
            AtlasTexture = Device.CreateTexture(Atlas.Width, Atlas.Height, ERenderTextureFormat::A8, Atlas.Pixels.GetData());
            DeviceGeneration = Generation;
            AtlasGeneration = Atlas.Generation;
            AtlasWidth = Atlas.Width;
            AtlasHeight = Atlas.Height;
            // Creation has uploaded all pixels, so the dirty mark must not trigger a second
            // upload.
            Atlas.ClearDirty();
            return;
        }
        if (Atlas.IsDirty())
        {
            Device.UpdateTexture(AtlasTexture, 0, 0, Atlas.Width, Atlas.Height, Atlas.Pixels.GetData());
            Atlas.ClearDirty();
        }
    }

    FRenderTextureId AtlasTexture = 0;
    uint32 DeviceGeneration = 0;
    uint32 AtlasGeneration = 0;
    int32 AtlasWidth = 0;
    int32 AtlasHeight = 0;
};

// Never destroyed: an engine kept in a static object shuts down from its destructor, which may
// run after this one's would have, and still hands the renderer back here.
TSharedPtr<FSlateCanvasRenderer>& CanvasRenderer()
{
    static TSharedPtr<FSlateCanvasRenderer>* Renderer = new TSharedPtr<FSlateCanvasRenderer>();
    return *Renderer;
}
}

// Device is not passed on: the renderer asks FEngineRendering for the current one when it draws.
void PaintViewportUI(IRenderDevice& Device, const FIntPoint& ViewportSize, float DeltaSeconds)
{
    if (!FSlateApplication::IsInitialized())
    {
        return;
    }
    FSlateApplication& App = FSlateApplication::Get();
    TSharedPtr<FSlateCanvasRenderer>& Renderer = CanvasRenderer();
    if (!Renderer)
    {
        Renderer = MakeShared<FSlateCanvasRenderer>();
    }
    // A renderer someone else installed (a test's recorder) is left in place.
    if (!App.GetRenderer())
    {
        App.SetRenderer(Renderer);
    }
    App.ArrangeAndPaint(FVector2D(double(ViewportSize.X), double(ViewportSize.Y)), DeltaSeconds);
}

// Removes the renderer from the application only if it is the one installed here. The object
// itself is kept and serves again after a later PaintViewportUI.
void ShutdownViewportUI()
{
    TSharedPtr<FSlateCanvasRenderer>& Renderer = CanvasRenderer();
    if (!Renderer)
    {
        return;
    }
    if (FSlateApplication::IsInitialized() && FSlateApplication::Get().GetRenderer().Get() == Renderer.Get())
    {
        FSlateApplication::Get().SetRenderer(TSharedPtr<ISlateRenderer>());
    }
    Renderer->Forget();
}
}

#else

namespace ZDRendering
{
// Empty versions for builds without the toolkit, so callers need no condition of their own.
void PaintViewportUI(IRenderDevice& Device, const FIntPoint& ViewportSize, float DeltaSeconds)
{
}

void ShutdownViewportUI()
{
}
}

#endif
