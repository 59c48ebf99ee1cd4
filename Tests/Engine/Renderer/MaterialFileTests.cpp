/*
 * Checks material files from text to parameter block: parsing, the layout of parameters in a float
 * array, overriding them by name, and turning object paths into file names. The first test loads
 * the content files the game relies on, so renaming a parameter there fails here. The rest work on
 * strings in memory and need neither files nor a device.
 */
#include <gtest/gtest.h>

#include "RenderTestUtils.h"
#include "Renderer/MaterialFile.h"
#include "Renderer/RenderDevice.h"

TEST(MaterialFile, GameMaterialsExposeTheParametersTheGameSets)
{
    struct FCase
    {
        const char* Path;
        const char* Shader;
        // Names that must exist in the file; additional parameters don't fail the test.
        std::vector<std::string> Parameters;
    };
    const FCase Cases[] = {
        {"/Game/Materials/M_Zandrel.M_Zandrel", "VoxelGlow", {"Color", "EdgeGlow", "FillGlow"}},
        {"/Game/Materials/M_VoxelSolid.M_VoxelSolid", "VoxelSolid", {}},
        {"/Game/Materials/M_ZandGrid.M_ZandGrid", "Grid", {"Color"}},
        {"/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial", "BasicShape", {"Color"}},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Path);
        const FMaterialFileData Data = RenderTest::LoadContentMaterial(C.Path);
        EXPECT_EQ(Data.ShaderName, C.Shader);
        for (const std::string& Name : C.Parameters)
        {
            EXPECT_NE(Data.FindParameter(Name), nullptr) << Name;
        }
    }
    // Lone glowing cubes carry no custom data and count as outline cubes.
    EXPECT_EQ(RenderTest::LoadContentMaterial("/Game/Materials/M_Zandrel.M_Zandrel").CustomDefaults[0], 1.0f);
}

TEST(MaterialFile, ParametersAreLaidOutVectorsFirstAndOverridesIgnoreUnknownNames)
{
    FMaterialFileData Data;
    std::string Error;
    // The scalar comes before the vector on purpose, since the layout must not follow the order of
    // the text. A # starts a comment that runs to the end of the line.
    ASSERT_TRUE(ParseMaterialText("shader VoxelGlow\nscalar EdgeGlow 6\nvector Color 0.1 0.2 0.3 1 # tint\n"
                                  "scalar FillGlow 0.5\ncustom 2 7\n",
                                  Data, Error))
        << Error;
    // Offsets count floats: the vector takes 0 to 3 and the scalars follow in the order of the
    // text, at 4 and 5. Lookup ignores case, as the lower-case name shows.
    EXPECT_EQ(Data.FindParameter("Color")->Offset, 0);
    EXPECT_EQ(Data.FindParameter("EdgeGlow")->Offset, 4);
    EXPECT_EQ(Data.FindParameter("fillglow")->Offset, 5);
    EXPECT_EQ(Data.CustomDefaults[2], 7.0f);

    float Block[MaxMaterialParameterFloats];
    Data.FillDefaults(Block);
    EXPECT_EQ(Block[2], 0.3f);
    EXPECT_EQ(Block[4], 6.0f);
    const float Glow = 2.5f;
    EXPECT_TRUE(SetMaterialParameter(Data, Block, "FillGlow", &Glow, 1));
    EXPECT_EQ(Block[5], 2.5f);
    // A copy of the block, to prove that a refused name writes nothing at all.
    float Before[MaxMaterialParameterFloats];
    std::copy(Block, Block + MaxMaterialParameterFloats, Before);
    EXPECT_FALSE(SetMaterialParameter(Data, Block, "Opacity", &Glow, 1));
    EXPECT_TRUE(std::equal(Block, Block + MaxMaterialParameterFloats, Before));
}

TEST(MaterialFile, MalformedTextIsRejectedWithItsLine)
{
    struct FCase
    {
        const char* Text;
        const char* Message;
    };
    // Messages count lines from 1 and are matched as a part of the full error. A missing shader
    // has no line to point at, so that case names none.
    const FCase Cases[] = {
        {"vector Color 1 1 1 1\n", "no shader"},
        {"shader A\nvector Color 1 1 1\n", "line 2"},
        {"shader A\nscalar Glow lots\n", "line 2: bad number"},
        {"shader A\nscalar G 1\nscalar G 2\n", "line 3: parameter 'G' defined twice"},
        {"shader A\ncustom 4 1\n", "line 2"},
        {"shader A\ntexture T x\n", "line 2: unknown keyword"},
        {"shader ../evil\n", "line 1"},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Text);
        FMaterialFileData Data;
        std::string Error;
        EXPECT_FALSE(ParseMaterialText(C.Text, Data, Error));
        EXPECT_NE(Error.find(C.Message), std::string::npos) << Error;
    }
}

TEST(MaterialFile, ObjectPathsMapToFilesUnderContentOnly)
{
    // The part after the dot is dropped. /Game stands for the content root itself, while /Engine
    // stays as a folder below it.
    EXPECT_EQ(MaterialObjectPathToFile("/Game/Materials/M_Zandrel.M_Zandrel", "/c"), "/c/Materials/M_Zandrel.mat");
    EXPECT_EQ(MaterialObjectPathToFile("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial", "/c"),
              "/c/Engine/BasicShapes/BasicShapeMaterial.mat");
    // Climbing out with "..", an unknown root and a path without a material name must each yield
    // no file.
    EXPECT_EQ(MaterialObjectPathToFile("/Game/../../etc/passwd", "/c"), "");
    EXPECT_EQ(MaterialObjectPathToFile("/Other/M.M", "/c"), "");
    EXPECT_EQ(MaterialObjectPathToFile("/Game/", "/c"), "");
}
