/*
 * Checks the 2D canvas at three depths: the recorded draw list on its own, the null device's
 * handling of frames and layers, and the pixels a GL device makes of the same calls. A list
 * collects elements and clip rectangles, and an element refers to its clip by index. With a
 * device, the canvas of a layer is fetched after BeginFrame, filled, and finished by EndFrame;
 * after that GetLastCanvas or a screenshot shows the result.
 */
#include <gtest/gtest.h>

#include "Renderer/RenderDevice.h"

TEST(CanvasDrawList, RecordsElementsInCallOrderWithNestedClips)
{
    FCanvasDrawList List;
    // Colour comes first, then x, y, width and height, while the element stores corners: 10 + 30
    // gives Max.X 40 and 20 + 40 gives Max.Y 60.
    List.DrawRect(FLinearColor(1, 0, 0, 0.5f), 10, 20, 30, 40);
    List.PushClip(0, 0, 100, 100);
    // Spans 50 to 150 on its own, so the stored right edge of 100 can only come from the outer
    // clip.
    List.PushClip(50, 50, 100, 100);
    List.DrawLine(1, 2, 3, 4, FLinearColor(0, 1, 0, 1), 3.0f);
    List.PopClip();
    // One vertex more than a triangle needs, so the recorder has to drop the fourth.
    const FCanvasVertex Tri[4] = {};
    List.DrawTriangles(Tri, 4);
    List.PopClip();
    // Both clips are popped by now, which the clip index -1 stands for.
    List.DrawTexturedQuad(7, 0, 0, 8, 8, 0, 0, 0.5f, 0.5f, FLinearColor(1, 1, 1, 1));

    const auto& E = List.GetElements();
    ASSERT_EQ(E.size(), 4u);
    EXPECT_EQ(E[0].Type, ECanvasElementType::Rect);
    EXPECT_EQ(E[0].Max.X, 40.0);
    EXPECT_EQ(E[0].Max.Y, 60.0);
    EXPECT_EQ(E[0].ClipIndex, -1);
    EXPECT_EQ(E[1].Type, ECanvasElementType::Line);
    EXPECT_EQ(E[1].Thickness, 3.0f);
    // The inner clip is intersected with the outer one.
    const FCanvasClipRect& Inner = List.GetClipRects()[static_cast<size_t>(E[1].ClipIndex)];
    EXPECT_EQ(Inner.X0, 50.0f);
    EXPECT_EQ(Inner.X1, 100.0f);
    EXPECT_EQ(E[2].Type, ECanvasElementType::Triangles);
    EXPECT_EQ(E[2].NumVertices, 3);  // whole triangles only
    EXPECT_EQ(List.GetClipRects()[static_cast<size_t>(E[2].ClipIndex)].X0, 0.0f);
    EXPECT_EQ(E[3].Texture, 7u);
    EXPECT_EQ(E[3].ClipIndex, -1);
}

TEST(NullRenderDevice, AnswersSizesProjectsAndKeepsTheLastFramesCanvases)
{
    FRenderDeviceDesc Desc;
    Desc.Width = 800;
    Desc.Height = 600;
    auto Device = CreateNullRenderDevice(Desc);
    EXPECT_TRUE(Device->IsNull());
    EXPECT_EQ(Device->GetViewportSize(), FIntPoint(800, 600));

    FRenderView View;
    View.Location = FVector(0, 0, 0);
    Device->BeginFrame(View, FRenderPostProcess());
    Device->RenderScene();
    const FScreenProjection Centre = Device->Project(FVector(500, 0, 0));
    EXPECT_TRUE(Centre.bInFront);
    EXPECT_FLOAT_EQ(Centre.X, 400.0f);
    EXPECT_FLOAT_EQ(Centre.Y, 300.0f);
    Device->GetCanvas(ECanvasLayer::HUD).DrawRect(FLinearColor(1, 1, 1, 1), 0, 0, 5, 5);
    Device->GetCanvas(ECanvasLayer::UI).DrawRect(FLinearColor(1, 1, 1, 1), 0, 0, 6, 6);
    Device->EndFrame();
    EXPECT_EQ(Device->GetLastCanvas(ECanvasLayer::HUD).GetElements().size(), 1u);
    EXPECT_EQ(Device->GetLastCanvas(ECanvasLayer::UI).GetElements()[0].Max.X, 6.0);

    // A new frame starts with empty canvases, so drawing done before BeginFrame would be lost.
    Device->BeginFrame(View, FRenderPostProcess());
    EXPECT_TRUE(Device->GetCanvas(ECanvasLayer::HUD).IsEmpty());
    EXPECT_NE(Device->CreatePrimitive(true), Device->CreatePrimitive(false));
    // No screenshot was requested, and the flush still reports success.
    EXPECT_TRUE(Device->FlushScreenshots());
}

#include "RenderTestUtils.h"

TEST(GLCanvas, TexturesClipsAndTrianglesDrawAsRecordedInFewBatches)
{
    ZD_REQUIRE_GL(Device, 200, 100);
    FRenderEnvironment Dark;
    // With a black scene, any light in the image comes from the canvas.
    Dark.AmbientSky = Dark.AmbientGround = Dark.Background = FLinearColor(0, 0, 0, 1);
    Device->SetEnvironment(Dark);
    // A coverage texture: left half empty, right half full; an RGBA image: red over blue.
    const uint8_t Coverage[2] = {0, 255};
    const FRenderTextureId Glyph = Device->CreateTexture(2, 1, ERenderTextureFormat::A8, Coverage);
    const uint8_t Rgba[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    const FRenderTextureId Image = Device->CreateTexture(1, 2, ERenderTextureFormat::RGBA8, Rgba);
    ASSERT_NE(Glyph, 0u);
    ASSERT_NE(Image, 0u);

    const std::string Path = RenderTest::TempPath("canvas.png");
    Device->RequestScreenshot(Path, true);
    Device->BeginFrame(FRenderView(), RenderTest::PlainPost());
    Device->RenderScene();
    FCanvasDrawList& Ui = Device->GetCanvas(ECanvasLayer::UI);
    // Many glyph quads and untextured rects in between still share one batch.
    for (int I = 0; I < 2000; ++I)
    {
        // Both UV corners are the same point, the centre of the left texel (0.5 / 2 = 0.25), so
        // the whole quad samples coverage 0.
        Ui.DrawTexturedQuad(Glyph, 0, 0, 40, 20, 0.25f, 0.5f, 0.25f, 0.5f, FLinearColor(1, 1, 1, 1));
        Ui.DrawRect(FLinearColor(0, 0, 0, 0), 0, 0, 1, 1);
    }
    Ui.DrawTexturedQuad(Glyph, 0, 30, 40, 20, 0.0f, 0.0f, 1.0f, 1.0f, FLinearColor(0, 1, 0, 1));
    Ui.DrawTexturedQuad(Image, 50, 0, 20, 40, 0.0f, 0.0f, 1.0f, 1.0f, FLinearColor(1, 1, 1, 1));
    Ui.PushClip(100, 0, 20, 100);
    // Reaches from x 80 to 160, past the clip on both sides; the readings at 90 and 130 lie inside
    // the rect but outside the clip.
    Ui.DrawRect(FLinearColor(1, 1, 1, 1), 80, 10, 80, 10);
    Ui.PopClip();
    const FCanvasVertex Tri[3] = {{FVector2D(130, 60), FVector2D(0, 0), FLinearColor(1, 0, 0, 1)},
                                  {FVector2D(190, 60), FVector2D(0, 0), FLinearColor(1, 0, 0, 1)},
                                  {FVector2D(160, 95), FVector2D(0, 0), FLinearColor(1, 0, 0, 1)}};
    Ui.DrawTriangles(Tri, 3);
    Device->EndFrame();
    // 4004 elements were recorded, so the limit fails as soon as switching between glyphs and
    // plain rects starts a new batch.
    EXPECT_LE(Device->GetLastFrameStats().CanvasBatches, 4);

    FImageRGBA8 Out;
    ASSERT_TRUE(RenderTest::ReadImage(Path, Out));
    auto Px = [&](int X, int Y) { return RenderTest::PixelText(Out, X, Y); };
    // Sampling the empty texel draws nothing; the tinted glyph shows green on its covered side.
    EXPECT_LT(Out.At(20, 10)[0], 10) << Px(20, 10);
    // The texels meet at x 20 of the stretched quad, and both readings stay 15 pixels away from
    // that border.
    EXPECT_GT(Out.At(35, 40)[1], 240) << Px(35, 40);
    EXPECT_LT(Out.At(5, 40)[1], 10) << Px(5, 40);
    // The image's rows run top to bottom.
    EXPECT_GT(Out.At(60, 5)[0], 240) << Px(60, 5);
    EXPECT_GT(Out.At(60, 35)[2], 240) << Px(60, 35);
    // The clip keeps the rect inside x 100..120.
    EXPECT_EQ(Out.At(110, 15)[0], 255) << Px(110, 15);
    EXPECT_LT(Out.At(90, 15)[0], 10) << Px(90, 15);
    EXPECT_LT(Out.At(130, 15)[0], 10) << Px(130, 15);
    // Triangle with per-vertex colour.
    EXPECT_EQ(Out.At(160, 70)[0], 255) << Px(160, 70);
    // Within the triangle's bounding box but left of its edge, so a filled box would fail here.
    EXPECT_LT(Out.At(135, 90)[0], 10) << Px(135, 90);
}
