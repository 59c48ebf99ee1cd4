/*
 * Turns material text into a shader name, a parameter list and custom defaults, then reads and
 * writes float blocks laid out by that list. LoadMaterialFile reads the file and hands its text to
 * ParseMaterialText, which collects parameters line by line and calls AssignOffsets last, once the
 * whole list is known. FillDefaults and SetMaterialParameter rely on those offsets, so they need
 * data that parsed successfully. Errors travel back as text in OutError, gaining a line number in
 * the parser and the path in the loader.
 */
#include "Renderer/MaterialFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>

namespace
{
// strtof stops at the first character it can't use, so requiring End to sit on the terminator
// rejects "1.5x". The empty test is needed because an empty token also ends on its terminator and
// would pass as 0.
bool ParseFloat(const std::string& Token, float& Out)
{
    char* End = nullptr;
    Out = std::strtof(Token.c_str(), &End);
    return End && *End == '\0' && !Token.empty();
}

bool IsIdentifier(const std::string& Name)
{
    // The casts matter because isalpha and isalnum are undefined for negative char values, such as
    // bytes of UTF-8 text.
    if (Name.empty() || !(std::isalpha(static_cast<unsigned char>(Name[0])) || Name[0] == '_'))
    {
        return false;
    }
    for (char C : Name)
    {
        if (!(std::isalnum(static_cast<unsigned char>(C)) || C == '_'))
        {
            return false;
        }
    }
    return true;
}

// Vectors first, one slot each; scalars packed after them.
bool AssignOffsets(FMaterialFileData& Data, std::string& OutError)
{
    // Two passes keep file order within each kind: scalar A, vector B, scalar C gives B offset 0,
    // A offset 4 and C offset 5.
    int Next = 0;
    for (FMaterialParameterDesc& P : Data.Parameters)
    {
        if (P.bVector)
        {
            P.Offset = Next;
            Next += 4;
        }
    }
    for (FMaterialParameterDesc& P : Data.Parameters)
    {
        if (!P.bVector)
        {
            P.Offset = Next++;
        }
    }
    // Eight vectors end at 32 and just fit; one more scalar makes 33 and fails.
    if (Next > MaxMaterialParameterFloats)
    {
        OutError = "too many parameters";
        return false;
    }
    return true;
}
}

// The pointer aims into Parameters, so adding or removing entries can leave it dangling.
const FMaterialParameterDesc* FMaterialFileData::FindParameter(const std::string& Name) const
{
    for (const FMaterialParameterDesc& P : Parameters)
    {
        if (strcasecmp(P.Name.c_str(), Name.c_str()) == 0)
        {
            return &P;
        }
    }
    return nullptr;
}

void FMaterialFileData::FillDefaults(float OutBlock[MaxMaterialParameterFloats]) const
{
    // Clearing the block first gives floats that no parameter owns a defined value.
    for (int I = 0; I < MaxMaterialParameterFloats; ++I)
    {
        OutBlock[I] = 0.0f;
    }
    for (const FMaterialParameterDesc& P : Parameters)
    {
        for (int C = 0; C < (P.bVector ? 4 : 1); ++C)
        {
            OutBlock[P.Offset + C] = P.Default[C];
        }
    }
}

bool SetMaterialParameter(const FMaterialFileData& Data, float Block[MaxMaterialParameterFloats], const std::string& Name,
                          const float* Value, int Count)
{
    const FMaterialParameterDesc* P = Data.FindParameter(Name);
    if (!P || !Value || Count <= 0)
    {
        return false;
    }
    // Clamping to the parameter's own width keeps four values given for a scalar from running into
    // its neighbours. One value given for a vector leaves the other three lanes as they were.
    const int Lanes = std::min(Count, P->bVector ? 4 : 1);
    for (int I = 0; I < Lanes; ++I)
    {
        Block[P->Offset + I] = Value[I];
    }
    return true;
}

// On failure Out keeps whatever was read before the bad line, with offsets not yet assigned, so
// callers must not use it.
bool ParseMaterialText(const std::string& Text, FMaterialFileData& Out, std::string& OutError)
{
    Out = FMaterialFileData();
    std::istringstream Lines(Text);
    std::string Line;
    int LineNumber = 0;
    auto Fail = [&](const std::string& Message) {
        OutError = "line " + std::to_string(LineNumber) + ": " + Message;
        return false;
    };
    while (std::getline(Lines, Line))
    {
        ++LineNumber;
        // A '#' starts a comment even inside a token: "scalar Glow 6#x" still reads as 6.
        const size_t Hash = Line.find('#');
        if (Hash != std::string::npos)
        {
            Line.resize(Hash);
        }
        std::istringstream Tokens(Line);
        std::vector<std::string> T;
        // Extraction splits on any whitespace, which also drops the carriage return of a CRLF
        // line.
        for (std::string Token; Tokens >> Token;)
        {
            T.push_back(Token);
        }
        if (T.empty())
        {
            continue;
        }
        if (T[0] == "shader")
        {
            if (T.size() != 2 || !IsIdentifier(T[1]))
            {
                return Fail("expected 'shader <Name>'");
            }
            // A later shader line replaces an earlier one, whereas a repeated parameter is an
            // error.
            Out.ShaderName = T[1];
        }
        else if (T[0] == "vector" || T[0] == "scalar")
        {
            const bool bVector = T[0] == "vector";
            if (T.size() != (bVector ? 6u : 3u) || !IsIdentifier(T[1]))
            {
                return Fail(bVector ? "expected 'vector <Name> r g b a'" : "expected 'scalar <Name> value'");
            }
            // The lookup ignores case, so "Color" and "color" count as the same parameter.
            if (Out.FindParameter(T[1]))
            {
                return Fail("parameter '" + T[1] + "' defined twice");
            }
            FMaterialParameterDesc P;
            P.Name = T[1];
            P.bVector = bVector;
            for (size_t I = 2; I < T.size(); ++I)
            {
                if (!ParseFloat(T[I], P.Default[I - 2]))
                {
                    return Fail("bad number '" + T[I] + "'");
                }
            }
            Out.Parameters.push_back(P);
        }
        else if (T[0] == "custom")
        {
            float Index = 0, Value = 0;
            // The range tests come before the cast so that a huge index never reaches it. The
            // round trip through int rejects fractions: 1.5 becomes 1 and no longer matches.
            if (T.size() != 3 || !ParseFloat(T[1], Index) || !ParseFloat(T[2], Value) || Index < 0 ||
                Index >= MaxMaterialCustomFloats || Index != static_cast<float>(static_cast<int>(Index)))
            {
                return Fail("expected 'custom <0..3> value'");
            }
            Out.CustomDefaults[static_cast<int>(Index)] = Value;
        }
        else
        {
            return Fail("unknown keyword '" + T[0] + "'");
        }
    }
    if (Out.ShaderName.empty())
    {
        LineNumber = 0;
        return Fail("no shader named");
    }
    return AssignOffsets(Out, OutError);
}

bool LoadMaterialFile(const std::string& Path, FMaterialFileData& Out, std::string& OutError)
{
    std::ifstream File(Path, std::ios::binary);
    if (!File)
    {
        OutError = "cannot open " + Path;
        return false;
    }
    std::ostringstream Text;
    Text << File.rdbuf();
    if (!ParseMaterialText(Text.str(), Out, OutError))
    {
        OutError = Path + ": " + OutError;
        return false;
    }
    return true;
}

FMaterialFileData MakeBasicShapeMaterial()
{
    FMaterialFileData Data;
    std::string Error;
    // The result is ignored because the text is fixed and well formed. Color lands at offset 0.
    ParseMaterialText("shader BasicShape\nvector Color 0.8 0.8 0.8 1\n", Data, Error);
    return Data;
}
