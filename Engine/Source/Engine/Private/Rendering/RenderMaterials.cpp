/*
 * Loads material files and the basic cube mesh as objects, and turns a material into a device id
 * plus a block of parameter values. The loaders create objects on request and keep each file's
 * parsed data aside under its object path. FMaterialCache::Resolve finds the base material,
 * registers it with the device on first use, fills the block with defaults and lays the instance
 * overrides over them. A material made in code is written out as text and parsed, so both kinds
 * end up as the same data.
 */
#include "Rendering/RenderMaterials.h"

#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/Paths.h"
#include "Renderer/RenderDevice.h"
#include "UObject/Package.h"

#include <cstdio>

namespace ZDRendering
{
namespace
{
const TCHAR* const CubePath = TEXT("/Engine/BasicShapes/Cube.Cube");

// What each material file said, by object path: the device needs the parameter layout and
// the custom-float defaults, which the UMaterial object does not carry.
std::unordered_map<std::string, FMaterialFileData>& LoadedMaterialData()
{
    static std::unordered_map<std::string, FMaterialFileData> Data;
    return Data;
}

// "/Root/Folder/Name.Name" -> package "/Root/Folder/Name" and object "Name"; false for any other shape.
bool SplitObjectPath(const FString& ObjectPath, FString& OutPackage, FString& OutName)
{
    int32 Dot = INDEX_NONE, Slash = INDEX_NONE;
    // For "/Engine/BasicShapes/Cube.Cube" the last slash is at 19 and the last dot at 24. A dot
    // before the last slash belongs to a folder name, so the path has no object part.
    if (!ObjectPath.FindLastChar(u'.', Dot) || !ObjectPath.FindLastChar(u'/', Slash) || Dot < Slash)
    {
        return false;
    }
    OutPackage = ObjectPath.Left(Dot);
    OutName = ObjectPath.Mid(Dot + 1);
    return !OutName.IsEmpty() && OutPackage.Mid(Slash + 1) == OutName;
}

UObject* LoadCubeMesh(const FString& ObjectPath)
{
    if (ObjectPath != CubePath)
    {
        return nullptr;
    }
    FString PackageName, ObjectName;
    SplitObjectPath(ObjectPath, PackageName, ObjectName);
    UStaticMesh* Mesh = NewObject<UStaticMesh>(CreatePackage(*PackageName), FName(*ObjectName));
    Mesh->GeometryName = FName(TEXT("Cube"));
    // A cube of 100 units a side, centred on the origin.
    Mesh->Bounds = FBox(FVector(-50.0, -50.0, -50.0), FVector(50.0, 50.0, 50.0));
    return Mesh;
}

UObject* LoadMaterial(const FString& ObjectPath)
{
    FString PackageName, ObjectName;
    if (!SplitObjectPath(ObjectPath, PackageName, ObjectName))
    {
        return nullptr;
    }
    // The mapping refuses paths outside /Game and /Engine and any "..".
    const std::string File = MaterialObjectPathToFile(ObjectPath.ToUtf8(), FPaths::ProjectContentDir().ToUtf8());
    // A missing file returns null without a message, while a file that exists but fails to load is
    // reported below.
    if (File.empty() || !FPaths::FileExists(FString(File.c_str())))
    {
        return nullptr;
    }
    FMaterialFileData Data;
    std::string Error;
    if (!LoadMaterialFile(File, Data, Error))
    {
        std::fprintf(stderr, "Zandrel: material %s: %s\n", File.c_str(), Error.c_str());
        return nullptr;
    }
    UMaterial* Material = NewObject<UMaterial>(CreatePackage(*PackageName), FName(*ObjectName));
    Material->ShaderName = FName(Data.ShaderName.c_str());
    for (const FMaterialParameterDesc& Parameter : Data.Parameters)
    {
        const FName Name(Parameter.Name.c_str());
        if (Parameter.bVector)
        {
            Material->VectorParameters.Add(Name, FLinearColor(Parameter.Default[0], Parameter.Default[1],
                                                              Parameter.Default[2], Parameter.Default[3]));
        }
        else
        {
            Material->ScalarParameters.Add(Name, Parameter.Default[0]);
        }
    }
    // Moving empties Data, so this must come after the loop over its parameters. The key is the
    // object's path name, the same one FindOrRegister looks up.
    LoadedMaterialData()[Material->GetPathName().ToUtf8()] = MoveTemp(Data);
    return Material;
}

// A material made in code (no file): its shader and parameters as the object has them.
FMaterialFileData DescribeMaterialObject(const UMaterial& Material)
{
    std::string Text = "shader " + (Material.ShaderName.IsNone() ? std::string("BasicShape") : Material.ShaderName.ToString().ToUtf8()) + "\n";
    char Line[256];
    for (const auto& Pair : Material.VectorParameters)
    {
        // Nine significant digits are enough to bring a float back exactly: 0.1 is written as
        // 0.100000001 and parses to the same value.
        std::snprintf(Line, sizeof(Line), "vector %s %.9g %.9g %.9g %.9g\n", Pair.Key.ToString().ToUtf8().c_str(),
                      Pair.Value.R, Pair.Value.G, Pair.Value.B, Pair.Value.A);
        Text += Line;
    }
    for (const auto& Pair : Material.ScalarParameters)
    {
        std::snprintf(Line, sizeof(Line), "scalar %s %.9g\n", Pair.Key.ToString().ToUtf8().c_str(), Pair.Value);
        Text += Line;
    }
    FMaterialFileData Data;
    std::string Error;
    if (!ParseMaterialText(Text, Data, Error))
    {
        std::fprintf(stderr, "Zandrel: material %s: %s\n", Material.GetPathName().ToUtf8().c_str(), Error.c_str());
        // Text that does not parse falls back to the basic shape, so the caller gets usable data
        // either way.
        return MakeBasicShapeMaterial();
    }
    return Data;
}

void ApplyOverrides(const FMaterialFileData& Data, const UMaterialInstanceDynamic& Instance,
                    float Block[MaxMaterialParameterFloats])
{
    for (const auto& Pair : Instance.VectorOverrides)
    {
        const float Value[4] = {Pair.Value.R, Pair.Value.G, Pair.Value.B, Pair.Value.A};
        SetMaterialParameter(Data, Block, Pair.Key.ToString().ToUtf8(), Value, 4);
    }
    for (const auto& Pair : Instance.ScalarOverrides)
    {
        SetMaterialParameter(Data, Block, Pair.Key.ToString().ToUtf8(), &Pair.Value, 1);
    }
}

// Recurses up the parents until it meets something that is not a dynamic instance, then applies
// overrides on the way back. If B has parent A, and A sets a scalar to 2 and B sets it to 5, the
// block holds 2 and then 5.
void ApplyChain(const FMaterialFileData& Data, const UMaterialInterface* Material, float Block[MaxMaterialParameterFloats])
{
    // Root first, so the instance nearest the primitive wins.
    const UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Material);
    if (!Instance)
    {
        return;
    }
    ApplyChain(Data, Instance->GetParent(), Block);
    ApplyOverrides(Data, *Instance, Block);
}
}

void RegisterRenderAssetLoaders()
{
    FAssetLoaders::Register(UStaticMesh::StaticClass(), &LoadCubeMesh);
    FAssetLoaders::Register(UMaterial::StaticClass(), &LoadMaterial);
    // A request for the interface class uses the same loader, so callers need not name UMaterial.
    FAssetLoaders::Register(UMaterialInterface::StaticClass(), &LoadMaterial);
}

const FMaterialCache::FEntry& FMaterialCache::FindOrRegister(IRenderDevice& Device, const UMaterial* Material)
{
    auto Found = Entries.find(Material);
    // The key is a bare address, which a new material may reuse after the old one is gone. The
    // entry counts only if its object is still this material; otherwise it is rebuilt and
    // overwritten.
    if (Found != Entries.end() && Found->second.Object.Get() == Material)
    {
        return Found->second;
    }
    FEntry Entry;
    Entry.Object = const_cast<UMaterial*>(Material);
    const std::string Path = Material->GetPathName().ToUtf8();
    const auto FromFile = LoadedMaterialData().find(Path);
    // The entry takes a copy, so parameters changed later on the base object do not show until the
    // entry is rebuilt.
    Entry.Data = FromFile != LoadedMaterialData().end() ? FromFile->second : DescribeMaterialObject(*Material);
    Entry.Id = Device.RegisterMaterial(Path, Entry.Data);
    return Entries[Material] = MoveTemp(Entry);
}

FRenderMaterialId FMaterialCache::Resolve(IRenderDevice& Device, const UMaterialInterface* Material,
                                          float OutParameters[MaxMaterialParameterFloats])
{
    const UMaterial* Base = Material ? Material->GetMaterial() : nullptr;
    // No material, or one with no base, gives id 0 and the basic shape's defaults, so
    // OutParameters is filled on every path.
    if (!Base)
    {
        static const FMaterialFileData Basic = MakeBasicShapeMaterial();
        Basic.FillDefaults(OutParameters);
        return 0;
    }
    const FEntry& Entry = FindOrRegister(Device, Base);
    // Defaults go in first, since ApplyChain writes only the parameters that instances override.
    Entry.Data.FillDefaults(OutParameters);
    ApplyChain(Entry.Data, Material, OutParameters);
    return Entry.Id;
}
}
