/*
 * Renders whole scenes on a GL device and judges them by screenshots. BuildScene, SceneCamera,
 * GamePost and DrawHud set up a shared picture: a voxel wall with a glowing F, two glowing cubes,
 * a floor, a shadowed light and some canvas shapes. RenderFrame runs one frame in the required
 * order, and PixelOf then finds where a world point ended up in it. Further tests use small scenes
 * of their own for primitives that must stay invisible and for shadows from casters out of view.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestUtils.h"

namespace
{
constexpr int ViewWidth = 640, ViewHeight = 360;
constexpr float VoxelSize = 20.0f;
// The back wall's near face, seen from the camera at the origin looking along +X.
constexpr float WallX = 1000.0f;
// Orange letter against dark blue wall: red and blue swap places between the two, which the letter
// check further down relies on.
const FLinearColor LetterColour(1.0f, 0.45f, 0.02f, 1.0f);
const FLinearColor WallColour(0.05f, 0.08f, 0.16f, 1.0f);

// The letter F, five columns by seven rows, top row first, read left to right.
const char* const LetterF[7] = {"#####", "#....", "#....", "####.", "#....", "#....", "#...."};
// Cells count upwards from the floor, so the F occupies rows 12 down to 6 and columns 8 to 12.
constexpr int LetterColumn = 8, LetterRow = 12;  // voxel cell of the F's top-left pixel

// The wall is 20 voxels wide (along Y), 16 high (Z) and two deep (X).
constexpr int WallCellsY = 20, WallCellsZ = 16;

// Rows are counted down from LetterRow because the bitmap starts at the top while Z grows upwards.
// Cell (12, 12) is column 4, row 0, part of the top arm; cell (12, 11) is column 4, row 1, plain
// wall. Cells outside the bitmap return false before it is indexed.
bool IsLetterCell(int CellY, int CellZ)
{
    const int Column = CellY - LetterColumn, Row = LetterRow - CellZ;
    return Row >= 0 && Row < 7 && Column >= 0 && Column < 5 && LetterF[Row][Column] == '#';
}

// World centre of a wall cell's front face.
FVector WallCellFront(int CellY, int CellZ)
{
    // Shifting by half the width centres the wall on Y = 0, and the 0.5 moves from the cell's
    // corner to its middle. The F's top-left cell (8, 12) gives Y = -30 and Z = 250.
    return FVector(WallX, (CellY - WallCellsY / 2 + 0.5) * VoxelSize, (CellZ + 0.5) * VoxelSize);
}

struct FTestScene
{
    FRenderPrimitiveId Wall = 0, RedCube = 0, GreenCube = 0, Floor = 0;
    FRenderLightId Light = 0;
};

// Fills an empty device and returns the ids it created. Materials must be registered first, since
// the primitives refer to them by id.
FTestScene BuildScene(IRenderDevice& Device)
{
    FTestScene S;
    const FMaterialFileData Glow = RenderTest::LoadContentMaterial("/Game/Materials/M_Zandrel.M_Zandrel");
    const FMaterialFileData Solid = RenderTest::LoadContentMaterial("/Game/Materials/M_VoxelSolid.M_VoxelSolid");
    const FMaterialFileData Grid = RenderTest::LoadContentMaterial("/Game/Materials/M_ZandGrid.M_ZandGrid");
    const FRenderMaterialId GlowId = Device.RegisterMaterial("/Game/Materials/M_Zandrel.M_Zandrel", Glow);
    const FRenderMaterialId SolidId = Device.RegisterMaterial("/Game/Materials/M_VoxelSolid.M_VoxelSolid", Solid);
    const FRenderMaterialId GridId = Device.RegisterMaterial("/Game/Materials/M_ZandGrid.M_ZandGrid", Grid);

    // The wall: a shaped chunk with per-voxel colours, the F in glowing orange.
    std::vector<FTransform> Instances;
    std::vector<float> Custom;
    for (int Z = 0; Z < WallCellsZ; ++Z)
    {
        for (int Y = 0; Y < WallCellsY; ++Y)
        {
            for (int X = 0; X < 2; ++X)
            {
                const FVector Front = WallCellFront(Y, Z);
                // The wall grows away from the camera: layer 0 is centred at X 1010 and layer 1 at
                // 1030, which leaves the near face at exactly 1000.
                Instances.push_back(RenderTest::Box(FVector(Front.X + (X + 0.5) * VoxelSize, Front.Y, Front.Z),
                                                    FVector(VoxelSize, VoxelSize, VoxelSize)));
                const bool bLetter = IsLetterCell(Y, Z);
                const FLinearColor C = bLetter ? LetterColour : WallColour;
                // Four floats per instance, appended in step with Instances, so those of instance
                // n start at n * 4. The fourth is what sets the letter's cells apart besides their
                // colour.
                Custom.insert(Custom.end(), {C.R, C.G, C.B, bLetter ? 2.0f : 0.0f});
            }
        }
    }
    // Created as instanced, which the instance list below needs; the cubes and the floor pass
    // false and get a single transform.
    S.Wall = Device.CreatePrimitive(true);
    float SolidParams[MaxMaterialParameterFloats];
    Solid.FillDefaults(SolidParams);
    Device.SetPrimitiveMaterial(S.Wall, SolidId, SolidParams);
    // Instance positions are already in world space, so the wall itself stays at the identity.
    Device.SetPrimitiveTransform(S.Wall, FTransform());
    Device.SetPrimitiveInstances(S.Wall, Instances.data(), static_cast<int32>(Instances.size()), Custom.data(), 4);

    // Two glowing cubes in front of it.
    const RenderTest::FMaterialBlock Red = RenderTest::Parameters(Glow, FLinearColor(1.0f, 0.05f, 0.03f, 1), 6.0f, 0.6f);
    const RenderTest::FMaterialBlock Green = RenderTest::Parameters(Glow, FLinearColor(0.05f, 1.0f, 0.1f, 1), 6.0f, 0.6f);
    S.RedCube = Device.CreatePrimitive(false);
    Device.SetPrimitiveMaterial(S.RedCube, GlowId, Red.Values);
    Device.SetPrimitiveTransform(S.RedCube, FTransform(FRotator(0, 30, 0), FVector(650, -170, 60), FVector(0.6, 0.6, 0.6)));
    S.GreenCube = Device.CreatePrimitive(false);
    Device.SetPrimitiveMaterial(S.GreenCube, GlowId, Green.Values);
    Device.SetPrimitiveTransform(S.GreenCube, FTransform(FRotator(0, -20, 0), FVector(650, 170, 60), FVector(0.6, 0.6, 0.6)));

    // The floor slab, top at z = 0.
    const RenderTest::FMaterialBlock FloorParams = RenderTest::Parameters(Grid, FLinearColor(0.1f, 0.5f, 1.0f, 1), 0, 0);
    S.Floor = Device.CreatePrimitive(false);
    Device.SetPrimitiveMaterial(S.Floor, GridId, FloorParams.Values);
    Device.SetPrimitiveTransform(S.Floor, RenderTest::Box(FVector(500, 0, -10), FVector(1200, 800, 20)));
    // Everything else stands on or above this slab, so there is nothing its shadow could fall on.
    FRenderPrimitiveFlags NoShadow;
    NoShadow.bCastShadow = false;
    Device.SetPrimitiveFlags(S.Floor, NoShadow);

    S.Light = Device.CreateLight();
    FRenderPointLight L;
    // Hangs between the camera and the glowing cubes, lighting the sides that face the viewer; the
    // radius of 1500 reaches well past the wall.
    L.Position = FVector(500, 0, 300);
    L.Color = FLinearColor(1.0f, 0.92f, 0.8f, 1);
    L.Intensity = 60.0f;
    L.AttenuationRadius = 1500.0f;
    L.bCastShadow = true;
    Device.SetLight(S.Light, L);
    return S;
}

// Height 160 is half the wall's 16 * 20, so the wall sits in the middle of the picture. The focal
// length is 320 pixels, which makes one voxel of the wall about 6.4 pixels wide.
FRenderView SceneCamera()
{
    FRenderView V;
    V.Location = FVector(0, 0, 160);
    V.Rotation = FRotator(0, 0, 0);
    V.FOVDegrees = 90.0f;
    return V;
}

// Bloom, colour fringe and vignette are on, so scene pixels can only be checked by hue and rough
// brightness. Canvas pixels are still checked for exact values, which holds only while the canvas
// is composited after these effects.
FRenderPostProcess GamePost()
{
    FRenderPostProcess P;
    P.BloomIntensity = 0.5f;
    P.BloomThreshold = 0.7f;
    P.SceneFringeIntensity = 0.8f;
    P.VignetteIntensity = 0.5f;
    P.ExposureBias = 0.0f;
    return P;
}

// Must run between BeginFrame and EndFrame. The blue rectangle goes to the UI layer, the others to
// the HUD, so a screenshot without UI lacks just the blue one.
void DrawHud(IRenderDevice& Device)
{
    FCanvasDrawList& Hud = Device.GetCanvas(ECanvasLayer::HUD);
    Hud.DrawRect(FLinearColor(0.0f, 1.0f, 0.0f, 1.0f), 20, 20, 100, 40);
    Hud.DrawRect(FLinearColor(1.0f, 1.0f, 1.0f, 0.5f), 140, 20, 60, 40);
    Hud.DrawLine(20, 300, 220, 300, FLinearColor(1, 1, 1, 1), 4.0f);
    Device.GetCanvas(ECanvasLayer::UI).DrawRect(FLinearColor(0.0f, 0.0f, 1.0f, 1.0f), 500, 20, 100, 40);
}

// Requests the screenshot first so that this very frame is captured, with or without the UI layer.
void RenderFrame(IRenderDevice& Device, const std::string& Path, bool bShowUI)
{
    Device.RequestScreenshot(Path, bShowUI);
    Device.BeginFrame(SceneCamera(), GamePost());
    Device.RenderScene();
    DrawHud(Device);
    Device.EndFrame(true);
}

// Projects with the view of the device's latest frame, so call it after RenderFrame. The fraction
// is cut off, which gives the index of the pixel that contains the point.
FIntPoint PixelOf(IRenderDevice& Device, const FVector& World)
{
    const FScreenProjection P = Device.Project(World);
    // An EXPECT, because gtest's ASSERT macros can't be used in a function that returns a value.
    EXPECT_TRUE(P.bInFront);
    return FIntPoint(static_cast<int32>(P.X), static_cast<int32>(P.Y));
}
}

TEST(RenderScene, ScreenshotShowsTheSceneTheHudAndAnUnmirroredLetter)
{
    ZD_REQUIRE_GL(Device, ViewWidth, ViewHeight);
    BuildScene(*Device);
    const std::string Path = RenderTest::TempPath("scene.png");
    RenderFrame(*Device, Path, false);
    std::printf("scene screenshot: %s (%s)\n", Path.c_str(), Device->GetRendererName().c_str());

    FImageRGBA8 Image;
    ASSERT_TRUE(RenderTest::ReadImage(Path, Image));
    EXPECT_EQ(Image.Width, ViewWidth);
    EXPECT_EQ(Image.Height, ViewHeight);

    // Glowing cubes: the hue at their projected centres.
    const FIntPoint Red = PixelOf(*Device, FVector(650 - 30, -170, 60));
    const uint8_t* R = Image.At(Red.X, Red.Y);
    EXPECT_GT(R[0], 90) << RenderTest::PixelText(Image, Red.X, Red.Y);
    // Compares channels instead of fixed values, since the glow and the effects change brightness
    // more than hue.
    EXPECT_GT(R[0], R[1] * 2) << RenderTest::PixelText(Image, Red.X, Red.Y);
    EXPECT_GT(R[0], R[2] * 2) << RenderTest::PixelText(Image, Red.X, Red.Y);
    const FIntPoint Green = PixelOf(*Device, FVector(650 - 30, 170, 60));
    const uint8_t* G = Image.At(Green.X, Green.Y);
    EXPECT_GT(G[1], 90) << RenderTest::PixelText(Image, Green.X, Green.Y);
    EXPECT_GT(G[1], G[0] * 2) << RenderTest::PixelText(Image, Green.X, Green.Y);

    // HUD: the opaque rectangle exactly, the half-transparent one over the scene, the line.
    for (const FIntPoint P : {FIntPoint(21, 21), FIntPoint(70, 40), FIntPoint(118, 58)})
    {
        // The three points are two near opposite corners and one in the middle, so a shifted or
        // shrunken rectangle fails too.
        const uint8_t* H = Image.At(P.X, P.Y);
        EXPECT_TRUE(H[0] == 0 && H[1] == 255 && H[2] == 0) << RenderTest::PixelText(Image, P.X, P.Y);
    }
    // Blending happens on display values: half white over a dark scene is about half grey.
    EXPECT_GE(Image.At(170, 40)[0], 124) << RenderTest::PixelText(Image, 170, 40);
    // White at half strength adds 127.5, so staying below 150 leaves at most about 45 for the
    // scene underneath.
    EXPECT_LT(Image.At(170, 40)[0], 150) << RenderTest::PixelText(Image, 170, 40);
    // A thickness of 4 around y = 300 covers 298 to 302: rows 300 and 301 are inside, row 296 is
    // outside.
    EXPECT_EQ(Image.At(120, 300)[0], 255);
    EXPECT_EQ(Image.At(120, 301)[1], 255);
    EXPECT_NE(Image.At(120, 296)[1], 255);
    // The UI layer is left out of this screenshot.
    EXPECT_LT(Image.At(550, 40)[2], 200) << RenderTest::PixelText(Image, 550, 40);

    // The F: its arms reach to the right of its stem on screen, and its mirror image is wall.
    const FIntPoint Stem = PixelOf(*Device, WallCellFront(LetterColumn, LetterRow));
    const FIntPoint TopArm = PixelOf(*Device, WallCellFront(LetterColumn + 4, LetterRow));
    const FIntPoint MiddleArm = PixelOf(*Device, WallCellFront(LetterColumn + 3, LetterRow - 3));
    // Four columns left of the stem, where the end of the top arm would be in a mirrored F.
    const FIntPoint Mirrored = PixelOf(*Device, WallCellFront(LetterColumn - 4, LetterRow));
    const FIntPoint Foot = PixelOf(*Device, WallCellFront(LetterColumn, LetterRow - 6));
    // In an F turned upside down this cell would belong to the long arm, so it guards against a
    // vertical flip.
    const FIntPoint BesideFoot = PixelOf(*Device, WallCellFront(LetterColumn + 3, LetterRow - 6));
    EXPECT_GT(TopArm.X, Stem.X);
    EXPECT_LT(Foot.Y, ViewHeight);
    // Brightness alone isn't enough, as the lit wall may be bright as well; red must also lead
    // blue by more than 60, which fits the orange letter and not the bluish wall.
    auto IsLetter = [&](const FIntPoint& P) {
        const uint8_t* C = Image.At(P.X, P.Y);
        return C[0] > 120 && C[0] > C[2] + 60;
    };
    for (const FIntPoint P : {Stem, TopArm, MiddleArm, Foot})
    {
        EXPECT_TRUE(IsLetter(P)) << "letter pixel " << RenderTest::PixelText(Image, P.X, P.Y);
    }
    for (const FIntPoint P : {Mirrored, BesideFoot})
    {
        EXPECT_FALSE(IsLetter(P)) << "wall pixel " << RenderTest::PixelText(Image, P.X, P.Y);
    }
}

TEST(RenderScene, ScreenshotsIncludeTheUiOnlyWhenAsked)
{
    ZD_REQUIRE_GL(Device, ViewWidth, ViewHeight);
    BuildScene(*Device);
    const std::string Without = RenderTest::TempPath("without_ui.png"), With = RenderTest::TempPath("with_ui.png");
    // Queued before RenderFrame adds its own request, so one frame has to write two files that
    // differ in the UI layer.
    Device->RequestScreenshot(Without, false);
    RenderFrame(*Device, With, true);
    FImageRGBA8 A, B;
    ASSERT_TRUE(RenderTest::ReadImage(Without, A));
    ASSERT_TRUE(RenderTest::ReadImage(With, B));
    EXPECT_LT(A.At(550, 40)[2], 200);
    // The blue rectangle is opaque, so the exact colour shows that it covers the scene completely.
    EXPECT_EQ(B.At(550, 40)[2], 255);
    EXPECT_EQ(B.At(550, 40)[0], 0);
    // Both show the HUD.
    EXPECT_EQ(A.At(70, 40)[1], 255);
    EXPECT_EQ(B.At(70, 40)[1], 255);

    // A request made after the last frame is written by the flush, from that frame's image.
    const std::string Late = RenderTest::TempPath("late.png");
    // Asks for the UI as well, which makes it comparable byte for byte with the second image.
    Device->RequestScreenshot(Late, true);
    EXPECT_TRUE(Device->FlushScreenshots());
    FImageRGBA8 C;
    ASSERT_TRUE(RenderTest::ReadImage(Late, C));
    EXPECT_EQ(C.Pixels, B.Pixels);
}

TEST(RenderScene, HidingSharedFacesLeavesThePictureUnchanged)
{
    std::string Failure;
    // The last argument turns the hiding of shared faces on; the second device below gets false
    // and draws each face.
    auto Hidden = RenderTest::MakeGLDevice(ViewWidth, ViewHeight, Failure, true);
    if (!Hidden)
    {
        GTEST_SKIP() << "no GL context: " << Failure;
    }
    BuildScene(*Hidden);
    const std::string PathHidden = RenderTest::TempPath("hidden.png");
    RenderFrame(*Hidden, PathHidden, false);
    // Read while the device still exists, since the next step destroys it.
    const int64 FacesHidden = Hidden->GetLastFrameStats().FacesDrawn;
    // Frees the first device before the second is made, so the two GL contexts never exist side by
    // side.
    Hidden.reset();

    auto All = RenderTest::MakeGLDevice(ViewWidth, ViewHeight, Failure, false);
    // A context could be created a moment ago, so failing now is an error and no longer a reason
    // to skip.
    ASSERT_TRUE(All) << Failure;
    BuildScene(*All);
    const std::string PathAll = RenderTest::TempPath("all.png");
    RenderFrame(*All, PathAll, false);
    const int64 FacesAll = All->GetLastFrameStats().FacesDrawn;

    FImageRGBA8 A, B;
    ASSERT_TRUE(RenderTest::ReadImage(PathHidden, A));
    ASSERT_TRUE(RenderTest::ReadImage(PathAll, B));
    // Merged rectangles interpolate a little differently from single faces: a level at most.
    ASSERT_EQ(A.Pixels.size(), B.Pixels.size());
    int Differing = 0, Largest = 0;
    for (size_t I = 0; I < A.Pixels.size(); I += 4)
    {
        int D = 0;
        for (size_t C = 0; C < 3; ++C)
        {
            // The difference of a pixel is that of its worst colour channel; alpha is not
            // compared.
            D = std::max(D, std::abs(int(A.Pixels[I + C]) - int(B.Pixels[I + C])));
        }
        Differing += D > 0;
        Largest = std::max(Largest, D);
    }
    EXPECT_LE(Largest, 2);
    // Fewer than one pixel in a thousand may differ: 640 * 360 gives 230400 pixels, so the count
    // must stay below 230.
    EXPECT_LT(Differing, static_cast<int>(A.Pixels.size() / 4 / 1000));
    // The wall alone has 640 cubes with 3840 faces, of which 784 lie on its outside, so drawing
    // less than a third is within reach.
    EXPECT_LT(FacesHidden * 3, FacesAll);
}

// Places several primitives that must not be drawn right in front of the camera and expects a
// black image, then changes the viewer so that one of them appears.
TEST(RenderScene, DegenerateAndHiddenPrimitivesDrawNothing)
{
    ZD_REQUIRE_GL(Device, 160, 120);
    FRenderEnvironment Dark;
    Dark.AmbientSky = Dark.AmbientGround = Dark.Background = FLinearColor(0, 0, 0, 1);
    Device->SetEnvironment(Dark);
    const FMaterialFileData Glow = RenderTest::LoadContentMaterial("/Game/Materials/M_Zandrel.M_Zandrel");
    const FRenderMaterialId Id = Device->RegisterMaterial("M_Zandrel", Glow);
    // Bright white, so even a sliver of a wrongly drawn cube would stand out from the black
    // background.
    const RenderTest::FMaterialBlock White = RenderTest::Parameters(Glow, FLinearColor(1, 1, 1, 1), 10.0f, 5.0f);

    // Zero and NaN scales, a hidden cube, an owner-only cube seen by someone else, instances
    // squashed flat: none of them may leave a mark.
    auto Cube = [&](const FTransform& T) {
        const FRenderPrimitiveId P = Device->CreatePrimitive(false);
        Device->SetPrimitiveMaterial(P, Id, White.Values);
        Device->SetPrimitiveTransform(P, T);
        return P;
    };
    // A scale of 0 along X leaves a square without thickness, facing the camera where it would be
    // easiest to see.
    Cube(FTransform(FQuat::Identity, FVector(300, 0, 0), FVector(0, 1, 1)));
    Cube(FTransform(FQuat::Identity, FVector(300, 0, 0), FVector(NAN, 1, 1)));
    FRenderPrimitiveFlags Hidden;
    Hidden.bVisible = false;
    Device->SetPrimitiveFlags(Cube(RenderTest::Box(FVector(300, 0, 0), FVector(50, 50, 50))), Hidden);
    FRenderPrimitiveFlags OwnerOnly;
    OwnerOnly.bOnlyOwnerSee = true;
    // The cube belongs to viewer 7 while the first frame is seen by viewer 3.
    OwnerOnly.OwnerId = 7;
    const FRenderPrimitiveId Mine = Cube(RenderTest::Box(FVector(300, 0, 0), FVector(50, 50, 50)));
    Device->SetPrimitiveFlags(Mine, OwnerOnly);
    const FRenderPrimitiveId Flat = Device->CreatePrimitive(true);
    Device->SetPrimitiveMaterial(Flat, Id, White.Values);
    const FTransform Squashed[2] = {FTransform(FQuat::Identity, FVector(300, 0, 0), FVector(1, 1, 0)),
                                    FTransform(FQuat::Identity, FVector(300, 20, 0), FVector(0, 0, 0))};
    // No custom data: a null pointer together with 0 floats per instance.
    Device->SetPrimitiveInstances(Flat, Squashed, 2, nullptr, 0);

    FRenderView View;
    View.ViewerId = 3;
    const std::string Path = RenderTest::TempPath("nothing.png");
    Device->RequestScreenshot(Path, false);
    Device->BeginFrame(View, RenderTest::PlainPost());
    Device->RenderScene();
    Device->EndFrame();
    FImageRGBA8 Image;
    ASSERT_TRUE(RenderTest::ReadImage(Path, Image));
    int Lit = 0;
    for (size_t I = 0; I < Image.Pixels.size(); I += 4)
    {
        // A pixel counts as lit when one channel exceeds 8, which tolerates slight deviations from
        // pure black.
        Lit += Image.Pixels[I] > 8 || Image.Pixels[I + 1] > 8 || Image.Pixels[I + 2] > 8;
    }
    EXPECT_EQ(Lit, 0);

    // The owner sees its own cube.
    View.ViewerId = 7;
    Device->RequestScreenshot(Path, false);
    Device->BeginFrame(View, RenderTest::PlainPost());
    Device->RenderScene();
    Device->EndFrame();
    ASSERT_TRUE(RenderTest::ReadImage(Path, Image));
    // Pixel (80, 60) is the middle of the image, where the cube stands. This also shows that the
    // black image before was not due to a scene that can't be drawn at all.
    EXPECT_GT(Image.At(80, 60)[0], 100);
}

// Renders a floor twice from the same spot, with and without the shadow of a slab behind the
// camera, and compares the brightness in the middle. Culling casters by the camera's view would
// make both images equal.
TEST(RenderScene, CastersOutsideTheViewStillCastShadows)
{
    ZD_REQUIRE_GL(Device, 160, 120);
    const FMaterialFileData Basic = RenderTest::LoadContentMaterial("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");
    const FRenderMaterialId BasicId = Device->RegisterMaterial("Basic", Basic);
    float Params[MaxMaterialParameterFloats];
    Basic.FillDefaults(Params);
    const FRenderPrimitiveId Floor = Device->CreatePrimitive(false);
    Device->SetPrimitiveMaterial(Floor, BasicId, Params);
    Device->SetPrimitiveTransform(Floor, RenderTest::Box(FVector(0, 0, -10), FVector(2000, 2000, 20)));

    // A slab of cubes above the camera, between it and the light: out of view, over the floor it shades.
    std::vector<FTransform> Slab;
    for (int Y = -2; Y <= 2; ++Y)
    {
        for (int X = -2; X <= 2; ++X)
        {
            // 25 cubes form a slab of 100 x 100 between z 240 and 260. Seen from the light at z
            // 400, its lower edge throws a shadow reaching 50 * 400 / 160 = 125 units from the
            // centre, well past the spot that is measured.
            Slab.push_back(RenderTest::Box(FVector(X * 20.0, Y * 20.0, 250), FVector(20, 20, 20)));
        }
    }
    const FRenderPrimitiveId Caster = Device->CreatePrimitive(true);
    Device->SetPrimitiveMaterial(Caster, BasicId, Params);
    Device->SetPrimitiveInstances(Caster, Slab.data(), static_cast<int32>(Slab.size()), nullptr, 0);
    FRenderPointLight Light;
    Light.Position = FVector(0, 0, 400);
    Light.Intensity = 40.0f;
    Light.AttenuationRadius = 2000.0f;
    Light.bCastShadow = true;
    Device->SetLight(Device->CreateLight(), Light);

    FRenderView View;
    View.Location = FVector(0, 0, 150);
    // Looks straight down from z 150, so the slab at 240 and above lies entirely behind the
    // camera.
    View.Rotation = FRotator(-90, 0, 0);
    // Renders one frame and returns the red value of the middle pixel. An image that couldn't be
    // read fails the test and gives 0, so the pixel lookup never touches an empty buffer.
    auto CentreBrightness = [&](const char* Name) {
        const std::string Path = RenderTest::TempPath(Name);
        Device->RequestScreenshot(Path, false);
        Device->BeginFrame(View, RenderTest::PlainPost());
        Device->RenderScene();
        Device->EndFrame();
        FImageRGBA8 Image;
        EXPECT_TRUE(RenderTest::ReadImage(Path, Image));
        return Image.Pixels.empty() ? 0 : int(Image.At(80, 60)[0]);
    };
    const int Shadowed = CentreBrightness("shadowed.png");
    FRenderPrimitiveFlags NoShadow;
    NoShadow.bCastShadow = false;
    // Changes nothing but the slab's shadow flag between the two frames, so the difference in
    // brightness comes from its shadow.
    Device->SetPrimitiveFlags(Caster, NoShadow);
    const int Lit = CentreBrightness("lit.png");
    // Makes sure the light reaches the floor at all; otherwise two dark images would say nothing
    // about shadows.
    EXPECT_GT(Lit, 120);
    // At a lit value of 150, for example, the shadowed one must stay below 50.
    EXPECT_LT(Shadowed * 3, Lit);
}
