#pragma once

// Material files: small text files naming a shader program and its parameters with defaults.
//
//   # comment
//   shader VoxelGlow              the fragment program Engine/Shaders/<name>.frag
//   vector Color 0.5 0.5 0.5 1    a vector parameter (linear RGBA)
//   scalar EdgeGlow 6             a scalar parameter
//   custom 0 1                    default of per-instance custom float 0 for draws that carry none
//
// Parameters are laid out in a block of float4 slots: vectors first, one slot each, in file
// order, then scalars packed four to a slot. Shaders read them by name.
#include <string>
#include <vector>

constexpr int MaxMaterialParameterSlots = 8;
constexpr int MaxMaterialParameterFloats = MaxMaterialParameterSlots * 4;
// Materials see the first four custom-data floats of a draw.
constexpr int MaxMaterialCustomFloats = 4;

struct FMaterialParameterDesc
{
    std::string Name;
    bool bVector = false;
    float Default[4] = {0, 0, 0, 0};
    // Offset of the value in the float block (a vector takes four floats from here).
    int Offset = 0;
};

struct FMaterialFileData
{
    std::string ShaderName;
    std::vector<FMaterialParameterDesc> Parameters;
    float CustomDefaults[MaxMaterialCustomFloats] = {0, 0, 0, 0};

    // The parameter called Name (case-insensitive, like the engine's names) or null.
    const FMaterialParameterDesc* FindParameter(const std::string& Name) const;
    // The defaults laid out as the shader reads them.
    void FillDefaults(float OutBlock[MaxMaterialParameterFloats]) const;
};

// Writes one parameter into a block laid out for Data; false (nothing written) when the
// material lacks it. Count is 4 for vectors and 1 for scalars; a scalar given for a vector
// fills its first lane.
bool SetMaterialParameter(const FMaterialFileData& Data, float Block[MaxMaterialParameterFloats], const std::string& Name,
                          const float* Value, int Count);

// Parses material text; false with a "line N: ..." message on malformed input.
bool ParseMaterialText(const std::string& Text, FMaterialFileData& Out, std::string& OutError);
// Reads and parses a material file.
bool LoadMaterialFile(const std::string& Path, FMaterialFileData& Out, std::string& OutError);
// The built-in fallback material (plain lit grey), used when a file is missing.
FMaterialFileData MakeBasicShapeMaterial();
