// The HUD's canvas on the recording (null) device: what DrawRect, DrawLine and the canvas
// items record, in call order, and Project against the renderer's own projection.
#include "RenderingTestHelpers.h"
#include "RenderingTestTypes.h"
#include "Harness/EngineTestHarness.h"

#include "CanvasItem.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Kismet/GameplayStatics.h"
#include "Renderer/CanvasDrawList.h"
#include "Rendering/EngineRendering.h"

using namespace RenderingTest;

namespace
{
// Each test gets its own harness and drives it with StepFrames. Drawing code goes into the
// ARenderTestHUD::OnDraw callback, which runs during a frame; the test then inspects what the
// device recorded.
class HudCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The callback and the counter are static and outlive a test. Without this reset, a
        // callback from an earlier test could run here with references to that test's dead locals,
        // and the count would not start at zero.
        ARenderTestHUD::OnDraw() = nullptr;
        ARenderTestHUD::DrawCount = 0;
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use the
        // world, player controller and device without checking them again.
        ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
        ASSERT_TRUE(Harness.StartMap(TEXT("Main"), ARenderTestGameMode::StaticClass()));
        ASSERT_NE(FEngineRendering::GetDevice(), nullptr);
        EXPECT_TRUE(FEngineRendering::GetDevice()->IsNull()) << "-nullrhi";
    }

    const FCanvasDrawList& LastHud() const { return FEngineRendering::GetDevice()->GetLastCanvas(ECanvasLayer::HUD); }

    FEngineTestHarness Harness;
};

void ExpectColor(const FLinearColor& Actual, const FLinearColor& Expected, const char* What)
{
    // Exact comparison is intended: the list must hold the floats as they were passed, with no
    // rounding to bytes or colour conversion on the way.
    EXPECT_EQ(Actual.R, Expected.R) << What;
    EXPECT_EQ(Actual.G, Expected.G) << What;
    EXPECT_EQ(Actual.B, Expected.B) << What;
    EXPECT_EQ(Actual.A, Expected.A) << What;
}
}

TEST_F(HudCanvas, HudDrawingIsRecordedInCallOrderAcrossRectsLinesTilesAndTriangles)
{
    ARenderTestHUD::OnDraw() = [](ARenderTestHUD& HUD) {
        // Position and size go in, corners are recorded: 10.5 + 30 gives a right edge of 40.5 and
        // 20.25 + 40 a bottom of 60.25. The fractions would expose any snapping to whole pixels.
        HUD.DrawRect(FLinearColor(1, 0, 0, 0.5f), 10.5f, 20.25f, 30.0f, 40.0f);
        HUD.DrawLine(0, 0, 100, 50, FLinearColor(0, 1, 0, 0.25f));
        HUD.DrawLine(0, 10, 100, 60, FLinearColor(0, 1, 0, 1), 3.0f);
        // The pixel-text pattern: one tile moved, resized and recoloured per square.
        FCanvasTileItem Tile(FVector2D(0, 0), GWhiteTexture, FVector2D(4, 4), FLinearColor::White);
        Tile.BlendMode = SE_BLEND_Translucent;
        for (int32 Square = 0; Square < 2; ++Square)
        {
            // The squares start at x = 5 and x = 7.5 and are 2.5 wide, so the second ends at (10,
            // 8.5).
            Tile.Position = FVector2D(5.0 + Square * 2.5, 6.0);
            Tile.Size = FVector2D(2.5, 2.5);
            Tile.SetColor(FLinearColor(0, 0, 1, 0.75f));
            // The same item is drawn twice with a changed position. The recorded element must hold
            // its own values, or both would show the second square's place.
            HUD.Canvas->DrawItem(Tile);
        }
        // The starburst pattern: the seeded triangle is replaced by the game's list.
        FCanvasTriangleItem Star(FVector2D(0, 0), FVector2D(1, 0), FVector2D(0, 1), GWhiteTexture);
        EXPECT_EQ(Star.TriangleList.Num(), 1);
        EXPECT_EQ(Star.TriangleList[0].V1_Pos, FVector2D(1, 0));
        // Without this the seeded triangle would stay in the list and the star would record nine
        // vertices instead of six.
        Star.TriangleList.Reset();
        for (int32 Index = 0; Index < 2; ++Index)
        {
            FCanvasUVTri Tri;
            Tri.V0_Pos = FVector2D(200, 100);
            // The outer edge is at x = 210 for the first triangle and x = 220 for the second,
            // which lets the vertex check below tell them apart.
            Tri.V1_Pos = FVector2D(210 + Index * 10, 90);
            Tri.V2_Pos = FVector2D(210 + Index * 10, 110);
            Tri.V0_Color = FLinearColor(1, 1, 0, 1);
            Tri.V1_Color = Tri.V2_Color = FLinearColor(1, 0.5f, 0, 0.2f);
            Star.TriangleList.Add(Tri);
        }
        Star.BlendMode = SE_BLEND_Translucent;
        HUD.Canvas->DrawItem(Star);
        // Opaque tiles ignore alpha.
        FCanvasTileItem Opaque(FVector2D(1, 2), GWhiteTexture, FVector2D(3, 4), FLinearColor(1, 1, 1, 0.3f));
        // The blend mode is left at its default here, unlike the items above. The alpha of 0.3 is
        // expected to be recorded as 1.
        HUD.Canvas->DrawItem(Opaque);
    };
    Harness.StepFrames(1);

    const std::vector<FCanvasElement>& E = LastHud().GetElements();
    // Seven elements: a rect, two lines, two squares, one star and the opaque tile. The star's two
    // triangles count as one element. This is an ASSERT because the checks below index up to E[6].
    ASSERT_EQ(E.size(), 7u);
    const ECanvasElementType Order[] = {ECanvasElementType::Rect, ECanvasElementType::Line,  ECanvasElementType::Line,
                                        ECanvasElementType::Rect, ECanvasElementType::Rect,  ECanvasElementType::Triangles,
                                        ECanvasElementType::Rect};
    for (size_t Index = 0; Index < E.size(); ++Index)
    {
        EXPECT_EQ(E[Index].Type, Order[Index]) << "element " << Index;
    }
    EXPECT_EQ(E[0].Min, FVector2D(10.5, 20.25));
    EXPECT_EQ(E[0].Max, FVector2D(40.5, 60.25));
    ExpectColor(E[0].Color, FLinearColor(1, 0, 0, 0.5f), "translucent rect");
    EXPECT_EQ(E[1].Thickness, 1.0f) << "thickness 0 is the thinnest line";
    EXPECT_EQ(E[1].Max, FVector2D(100, 50));
    ExpectColor(E[1].Color, FLinearColor(0, 1, 0, 0.25f), "line keeps its alpha");
    EXPECT_EQ(E[2].Thickness, 3.0f);
    EXPECT_EQ(E[3].Min, FVector2D(5.0, 6.0));
    EXPECT_EQ(E[4].Min, FVector2D(7.5, 6.0));
    EXPECT_EQ(E[4].Max, FVector2D(10.0, 8.5));
    ExpectColor(E[4].Color, FLinearColor(0, 0, 1, 0.75f), "tile");
    ASSERT_EQ(E[5].NumVertices, 6);
    // Triangle elements keep no corners of their own but a range in the list's shared vertex
    // array, starting at FirstVertex.
    const FCanvasVertex* V = &LastHud().GetVertices()[size_t(E[5].FirstVertex)];
    // Vertices 3 to 5 belong to the second triangle, so V[4] is its V1, at x = 210 + 10.
    EXPECT_EQ(V[4].Position, FVector2D(220, 90));
    ExpectColor(V[0].Color, FLinearColor(1, 1, 0, 1), "star centre");
    ExpectColor(V[5].Color, FLinearColor(1, 0.5f, 0, 0.2f), "star tip");
    ExpectColor(E[6].Color, FLinearColor(1, 1, 1, 1), "opaque tile");
}

TEST_F(HudCanvas, ProjectUsesExactlyTheFramesCameraAndIsZeroBehindIt)
{
    // Pitch, yaw and roll are all non-zero, so a projection that drops or swaps one of them cannot
    // match by chance.
    ACameraActor* Camera = SpawnCamera(*Harness.GetWorld(), FVector(-200.0, 50.0, 80.0), FRotator(-10.0, 20.0, 5.0));
    Camera->GetCameraComponent()->SetFieldOfView(75.0f);
    Harness.GetPlayerController()->SetViewTarget(Camera);

    // The third point lies about 700 units behind the camera in X; it covers the case where
    // Project must give a zero Z.
    const FVector Points[] = {FVector(400, 120, 30), FVector(-150, 80, 60), FVector(-900, 0, 0), FVector(5000, -3000, 900)};
    FVector InHud[4];
    float Clip[2] = {0, 0};
    // The lambda writes to locals by reference, so it may only run while this test body is active.
    // Each frame overwrites the values; those compared below come from the second one.
    ARenderTestHUD::OnDraw() = [&](ARenderTestHUD& HUD) {
        for (int32 Index = 0; Index < 4; ++Index)
        {
            InHud[Index] = HUD.Project(Points[Index]);
        }
        Clip[0] = HUD.Canvas->ClipX;
        Clip[1] = HUD.Canvas->ClipY;
    };
    Harness.StepFrames(2);

    const FIntPoint Size = GEngine->GameViewport->GetViewportSize();
    EXPECT_EQ(Size, FEngineRendering::GetDevice()->GetViewportSize());
    EXPECT_EQ(Clip[0], float(Size.X));
    EXPECT_EQ(Clip[1], float(Size.Y));
    const FMinimalViewInfo& Frame = GEngine->GetFrameView();
    const FRenderView& Rendered = FEngineRendering::GetLastView();
    EXPECT_EQ(Rendered.Location, Frame.Location);
    EXPECT_EQ(Rendered.Rotation, Frame.Rotation);
    EXPECT_EQ(Rendered.FOVDegrees, 75.0f);
    for (int32 Index = 0; Index < 4; ++Index)
    {
        // The expected values come from the view the renderer last used, not from the camera
        // actor, so a HUD that projects with a stale or separately computed view fails here.
        const FScreenProjection Expected = ProjectWorldToScreen(Rendered, Size.X, Size.Y, Points[Index]);
        EXPECT_EQ(InHud[Index].X, double(Expected.X)) << Index;
        EXPECT_EQ(InHud[Index].Y, double(Expected.Y)) << Index;
        // Z carries the depth for points in front and exactly 0 for points behind, so HUD code can
        // test Z before using X and Y.
        EXPECT_EQ(InHud[Index].Z, Expected.bInFront ? double(Expected.Depth) : 0.0) << Index;
        const FVector ViaViewport = GEngine->GameViewport->ProjectWorldToScreen(Frame, Points[Index]);
        EXPECT_EQ(ViaViewport.X, double(Expected.X)) << Index;
        EXPECT_EQ(ViaViewport.Y, double(Expected.Y)) << Index;
    }
    EXPECT_GT(InHud[0].Z, 0.0) << "in front";
    EXPECT_EQ(InHud[2].Z, 0.0) << "behind the camera";
    EXPECT_GE(InHud[0].X, 0.0);
    EXPECT_LT(InHud[0].X, double(Size.X));

    // The same answer outside the HUD pass.
    AHUD* HUD = Harness.GetPlayerController()->GetHUD();
    ASSERT_NE(HUD, nullptr);
    // The HUD has no canvas at this point, so Project must work without one. No frame has run
    // since, hence the exact match.
    EXPECT_EQ(HUD->Project(Points[0]), InHud[0]);
}

TEST_F(HudCanvas, TheHudIsDrawnEveryFrameAlsoWhilePaused)
{
    Harness.StepFrames(3);
    // SetUp cleared the counter, so three frames give 3, and two more while paused give 5. A HUD
    // tied to game time would stop at 3.
    EXPECT_EQ(ARenderTestHUD::DrawCount, 3);
    UGameplayStatics::SetGamePaused(Harness.GetWorld(), true);
    Harness.StepFrames(2);
    EXPECT_EQ(ARenderTestHUD::DrawCount, 5);
    EXPECT_EQ(Harness.GetPlayerController()->GetHUD()->Canvas, nullptr) << "the canvas is valid only while drawing";
}
