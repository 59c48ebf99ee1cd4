#include <gtest/gtest.h>

#include "Renderer/RenderDevice.h"

TEST(CanvasDrawList, RecordsElementsInCallOrderWithNestedClips)
{
    FCanvasDrawList List;
    List.DrawRect(FLinearColor(1, 0, 0, 0.5f), 10, 20, 30, 40);
    List.PushClip(0, 0, 100, 100);
    List.PushClip(50, 50, 100, 100);
    List.DrawLine(1, 2, 3, 4, FLinearColor(0, 1, 0, 1), 3.0f);
    List.PopClip();
    const FCanvasVertex Tri[4] = {};
    List.DrawTriangles(Tri, 4);
    List.PopClip();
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

    Device->BeginFrame(View, FRenderPostProcess());
    EXPECT_TRUE(Device->GetCanvas(ECanvasLayer::HUD).IsEmpty());
    EXPECT_NE(Device->CreatePrimitive(true), Device->CreatePrimitive(false));
    EXPECT_TRUE(Device->FlushScreenshots());
}
