/*
 * Pins down how world points land on the screen, first by hand-computed numbers and then against
 * rendered pixels. The first test calls ProjectWorldToScreen directly and needs no device. The
 * second draws a small bright marker, finds its centre in the screenshot and compares that with
 * the device's own Project for the same view, so the formula and the renderer can't drift apart
 * unnoticed.
 */
#include <gtest/gtest.h>

#include "RenderTestUtils.h"

namespace
{
// Builds a view from position, rotation and horizontal field of view in degrees.
FRenderView Camera(const FVector& Location, const FRotator& Rotation, float FOV = 90.0f)
{
    FRenderView V;
    V.Location = Location;
    V.Rotation = Rotation;
    V.FOVDegrees = FOV;
    return V;
}
}

TEST(Projection, FollowsTheEngineFrameXForwardYRightZUp)
{
    // At 90 degrees the focal length is (800 / 2) / tan 45 = 400 pixels on both axes. A point 1000
    // ahead and 250 up therefore lies 250 / 1000 * 400 = 100 pixels above the centre.
    const int W = 800, H = 400;
    const FRenderView Ahead = Camera(FVector(0, 0, 0), FRotator(0, 0, 0));
    const FScreenProjection Centre = ProjectWorldToScreen(Ahead, W, H, FVector(1000, 0, 0));
    EXPECT_TRUE(Centre.bInFront);
    EXPECT_FLOAT_EQ(Centre.X, 400.0f);
    EXPECT_FLOAT_EQ(Centre.Y, 200.0f);
    EXPECT_FLOAT_EQ(Centre.Depth, 1000.0f);

    // A 90 degree horizontal field of view puts 45 degrees right on the right edge.
    EXPECT_NEAR(ProjectWorldToScreen(Ahead, W, H, FVector(1000, 1000, 0)).X, 800.0f, 1e-3f);
    // Up is up on screen (y grows downward), with square pixels.
    EXPECT_NEAR(ProjectWorldToScreen(Ahead, W, H, FVector(1000, 0, 250)).Y, 200.0f - 100.0f, 1e-3f);

    // Depth is signed along the view direction, so a point behind the camera is still reported,
    // with a negative depth.
    const FScreenProjection Behind = ProjectWorldToScreen(Ahead, W, H, FVector(-10, 0, 0));
    EXPECT_FALSE(Behind.bInFront);
    EXPECT_LT(Behind.Depth, 0.0f);

    // Facing +Y, the right-hand side of the screen is -X.
    const FRenderView North = Camera(FVector(0, 0, 0), FRotator(0, 90, 0));
    // 100 to the right at depth 1000 gives 400 + 40 = 440.
    EXPECT_GT(ProjectWorldToScreen(North, W, H, FVector(-100, 1000, 0)).X, 400.0f);
    // Pitched up by 30 degrees, the horizon sits below the centre.
    const FRenderView Up = Camera(FVector(0, 0, 0), FRotator(30, 0, 0));
    // By the same focal length the point lies 400 * tan 30, about 231 pixels, below the centre.
    EXPECT_GT(ProjectWorldToScreen(Up, W, H, FVector(1000, 0, 0)).Y, 200.0f);
}

TEST(Projection, MatchesWhereTheRendererDrawsAPoint)
{
    const int W = 320, H = 200;
    ZD_REQUIRE_GL(Device, W, H);
    FRenderEnvironment Dark;
    Dark.AmbientSky = Dark.AmbientGround = Dark.Background = FLinearColor(0, 0, 0, 1);
    Device->SetEnvironment(Dark);

    const FMaterialFileData Glow = RenderTest::LoadContentMaterial("/Game/Materials/M_Zandrel.M_Zandrel");
    const FRenderMaterialId Material = Device->RegisterMaterial("M_Zandrel", Glow);
    const RenderTest::FMaterialBlock Params = RenderTest::Parameters(Glow, FLinearColor(1, 1, 1, 1), 0.0f, 40.0f);
    const FRenderPrimitiveId Marker = Device->CreatePrimitive(false);
    Device->SetPrimitiveMaterial(Marker, Material, Params.Values);

    struct FCase
    {
        FRenderView View;
        FVector Point;
    };
    // Between them these views vary position, pitch, yaw, field of view and roll, so a sign or
    // order mistake in one rotation axis can't cancel out.
    const FCase Cases[] = {
        {Camera(FVector(0, 0, 0), FRotator(0, 0, 0)), FVector(800, 130, -70)},
        {Camera(FVector(100, -50, 200), FRotator(-12, 25, 0), 75.0f), FVector(900, 300, 60)},
        {Camera(FVector(-300, 400, 50), FRotator(8, -110, 0), 100.0f), FVector(-500, -400, 100)},
        {Camera(FVector(0, 0, 0), FRotator(0, 0, 20)), FVector(600, -150, 90)},
    };
    int Index = 0;
    // At the lowest quality the scene is drawn at half size and scaled up: same projection.
    for (const int32 Quality : {3, 0})
    {
        for (const FCase& C : Cases)
        {
            SCOPED_TRACE(Index);
            Device->SetQualityLevel(Quality);
            // At half size one rendered pixel covers two on screen, so the allowed error doubles.
            const double Tolerance = Quality == 3 ? 0.75 : 1.5;
            // Small enough that its middle stands for the point: in the first case, 10 / 800 * 160
            // is about 2 pixels across.
            Device->SetPrimitiveTransform(Marker, RenderTest::Box(C.Point, FVector(10, 10, 10)));
            const std::string Path = RenderTest::TempPath("marker_" + std::to_string(Index++) + ".png");
            Device->RequestScreenshot(Path, false);
            Device->BeginFrame(C.View, RenderTest::PlainPost());
            Device->RenderScene();
            const FScreenProjection Expected = Device->Project(C.Point);
            Device->EndFrame();
            ASSERT_TRUE(Expected.bInFront);

            FImageRGBA8 Image;
            ASSERT_TRUE(RenderTest::ReadImage(Path, Image));
            double SumX = 0, SumY = 0, Weight = 0;
            for (int Y = 0; Y < Image.Height; ++Y)
            {
                for (int X = 0; X < Image.Width; ++X)
                {
                    const double L = Image.At(X, Y)[1];
                    // Leaves out the dark background, which would pull the average towards the
                    // image centre.
                    if (L > 64)
                    {
                        // Half a pixel is added because projection counts from pixel edges: a
                        // marker filling just pixel 10 is centred at 10.5.
                        SumX += (X + 0.5) * L;
                        SumY += (Y + 0.5) * L;
                        Weight += L;
                    }
                }
            }
            ASSERT_GT(Weight, 0.0) << "marker not drawn";
            EXPECT_NEAR(SumX / Weight, Expected.X, Tolerance);
            EXPECT_NEAR(SumY / Weight, Expected.Y, Tolerance);
        }
    }
}
