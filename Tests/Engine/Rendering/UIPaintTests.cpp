// The viewport's widgets painted by the frame into the device's UI layer, text through the
// glyph atlas texture (built only with the UI toolkit); an engine shut down at process exit.
#include "RenderingTestTypes.h"
#include "SpyRenderDevice.h"
#include "Harness/EngineTestHarness.h"

#include "Brushes/SlateColorBrush.h"
#include "Framework/Application/SlateApplication.h"
#include "Renderer/CanvasDrawList.h"
#include "Rendering/EngineRendering.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ViewportUI, WidgetsArePaintedIntoTheUILayerWithTheGlyphAtlas)
{
    ARenderTestHUD::OnDraw() = nullptr;
    FSpyRenderDevice* Spy = new FSpyRenderDevice(1280, 720);
    FEngineRendering::InstallDevice(std::unique_ptr<IRenderDevice>(Spy));
    {
        FEngineTestHarness Harness;
        ASSERT_TRUE(Harness.StartMap(TEXT("Main"), ARenderTestGameMode::StaticClass()));
        // The engine's viewport host may have made the application already.
        FSlateApplication::Create();
        const FSlateColorBrush Panel(FLinearColor(0.2f, 0.4f, 0.6f, 1.0f));
        FSlateApplication::Get().AddViewportWidget(
            SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)
                [SNew(SBorder).BorderImage(&Panel)[SNew(STextBlock).Text(FText::FromString(TEXT("PAUSED")))]],
            100);
        Harness.StepFrames(1);

        ASSERT_EQ(Spy->Textures.size(), 1u) << "one glyph atlas";
        EXPECT_EQ(Spy->Textures[0].Format, ERenderTextureFormat::A8);
        const FRenderTextureId Atlas = Spy->Textures[0].Id;
        const FCanvasDrawList& UI = Spy->GetLastCanvas(ECanvasLayer::UI);
        int32 PanelRects = 0, Glyphs = 0;
        for (const FCanvasElement& Element : UI.GetElements())
        {
            if (Element.Type == ECanvasElementType::Rect && Element.Color.B == 0.6f)
            {
                ++PanelRects;
                EXPECT_EQ(Element.Min, FVector2D(0, 0)) << "top-left of the viewport";
            }
            if (Element.Type == ECanvasElementType::TexturedQuad)
            {
                ++Glyphs;
                EXPECT_EQ(Element.Texture, Atlas);
                EXPECT_GE(Element.UVMin.X, 0.0);
                EXPECT_LE(Element.UVMax.Y, 1.0);
                EXPECT_GT(Element.UVMax.X, Element.UVMin.X);
            }
        }
        EXPECT_EQ(PanelRects, 1);
        EXPECT_EQ(Glyphs, 6) << "one quad per letter of PAUSED";
        EXPECT_TRUE(Spy->GetLastCanvas(ECanvasLayer::HUD).IsEmpty()) << "the UI stays on its own layer";

        // The same text again: no new texture and no upload.
        const int32 Updates = Spy->TextureUpdates;
        Harness.StepFrames(2);
        EXPECT_EQ(Spy->Textures.size(), 1u);
        EXPECT_EQ(Spy->TextureUpdates, Updates);
        EXPECT_FALSE(Spy->GetLastCanvas(ECanvasLayer::UI).IsEmpty()) << "painted every frame";
        // The engine is gone: the toolkit keeps no renderer that points at it.
        Harness.Shutdown();
        EXPECT_FALSE(FSlateApplication::IsInitialized() && FSlateApplication::Get().GetRenderer().IsValid());
    }
    if (FSlateApplication::IsInitialized())
    {
        FSlateApplication::Shutdown();
    }
}

// Benchmark programs keep their engine in a function-local static, so it shuts down from its
// destructor at exit, after the statics made during its frames have been destroyed. Under the
// address sanitizer a renderer freed that way makes the child exit non-zero.
TEST(ViewportUIDeathTest, AnEngineShutDownAtProcessExitStillFindsItsUIRenderer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ARenderTestHUD::OnDraw() = nullptr;
            FEngineRendering::InstallDevice(std::unique_ptr<IRenderDevice>(new FSpyRenderDevice(640, 360)));
            static FEngineTestHarness Harness;
            if (!Harness.StartMap(TEXT("Main"), ARenderTestGameMode::StaticClass()))
            {
                std::exit(3);
            }
            FSlateApplication::Create();
            FSlateApplication::Get().AddViewportWidget(SNew(STextBlock).Text(FText::FromString(TEXT("BYE"))), 100);
            Harness.StepFrames(1);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
