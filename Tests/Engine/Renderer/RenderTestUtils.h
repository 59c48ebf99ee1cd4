/*
 * Supplies what the renderer tests share: an offscreen GL device, per-test output paths, material
 * parameter blocks, box transforms and image reading with readable pixel text. A test normally
 * starts with the macro at the end, which makes the device or skips the test with the failure
 * text. It then builds its scene from the helpers, renders to a file, reads that back and compares
 * pixels. Failures inside the file helpers are recorded without ending the test, so callers still
 * get a return value.
 */
#pragma once

// Shared pieces of the renderer tests: a headless GL device (or a skip), scene helpers, pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Renderer/PngFile.h"
#include "Renderer/RenderDevice.h"

namespace RenderTest
{
// A GL device on the offscreen driver, or null after GTEST_SKIP-worthy failure (Reason set).
inline std::unique_ptr<IRenderDevice> MakeGLDevice(int Width, int Height, std::string& Reason, bool bHideSharedFaces = true)
{
    FRenderDeviceDesc Desc;
    Desc.Width = Width;
    Desc.Height = Height;
    Desc.bVSync = false;
    Desc.bHideSharedFaces = bHideSharedFaces;
    return CreateGLRenderDevice(Desc, Reason);
}

inline std::string TempPath(const std::string& Name)
{
    const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
    // The directory carries the running test's name, so this must be called from inside a test.
    // Equally named tests of different suites share one directory.
    const std::filesystem::path Dir =
        std::filesystem::path(testing::TempDir()) / (std::string("RendererTests_") + Info->name());
    std::filesystem::create_directories(Dir);
    return (Dir / Name).string();
}

inline FMaterialFileData LoadContentMaterial(const std::string& ObjectPath)
{
    FMaterialFileData Data;
    std::string Error;
    const std::string File = MaterialObjectPathToFile(ObjectPath, DefaultContentDirectory());
    // EXPECT rather than ASSERT, since a helper with a return value cannot use ASSERT. On failure
    // the caller gets Data as the loader left it.
    EXPECT_TRUE(LoadMaterialFile(File, Data, Error)) << Error;
    return Data;
}

// A static cube with a material and parameter overrides.
struct FMaterialBlock
{
    float Values[MaxMaterialParameterFloats] = {};
};

inline FMaterialBlock Parameters(const FMaterialFileData& Data, const FLinearColor& Color, float EdgeGlow, float FillGlow)
{
    FMaterialBlock B;
    // The defaults go in first; filling them later would overwrite the three overrides.
    Data.FillDefaults(B.Values);
    const float C[4] = {Color.R, Color.G, Color.B, Color.A};
    SetMaterialParameter(Data, B.Values, "Color", C, 4);
    SetMaterialParameter(Data, B.Values, "EdgeGlow", &EdgeGlow, 1);
    SetMaterialParameter(Data, B.Values, "FillGlow", &FillGlow, 1);
    return B;
}

inline FTransform Box(const FVector& Centre, const FVector& Size)
{
    // Size is in world units and the scale is relative to a mesh 100 units wide: a Size of (200,
    // 50, 100) becomes a scale of (2, 0.5, 1).
    return FTransform(FQuat::Identity, Centre, Size / 100.0);
}

inline FRenderPostProcess PlainPost()
{
    FRenderPostProcess P;
    P.BloomIntensity = 0.0f;
    P.VignetteIntensity = 0.0f;
    P.SceneFringeIntensity = 0.0f;
    return P;
}

inline bool ReadImage(const std::string& Path, FImageRGBA8& Out)
{
    std::string Error;
    const bool bOk = ReadPng(Path, Out, Error);
    EXPECT_TRUE(bOk) << Error;
    return bOk;
}

inline std::string PixelText(const FImageRGBA8& Image, int X, int Y)
{
    const uint8_t* P = Image.At(X, Y);
    return "(" + std::to_string(P[0]) + ", " + std::to_string(P[1]) + ", " + std::to_string(P[2]) + ") at " +
           std::to_string(X) + "," + std::to_string(Y);
}
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which
// must be the test body. It declares GLFailure in the caller's scope, so it can be used once per
// scope.
#define ZD_REQUIRE_GL(Device, W, H)                                                      \
    std::string GLFailure;                                                               \
    std::unique_ptr<IRenderDevice> Device = RenderTest::MakeGLDevice(W, H, GLFailure);   \
    if (!Device)                                                                         \
    {                                                                                    \
        GTEST_SKIP() << "no GL context: " << GLFailure;                                  \
    }
