#pragma once

// Materials as the render device knows them, and the loaders that make the built-in assets.
#include <string>
#include <unordered_map>

#include "CoreMinimal.h"
#include "Renderer/MaterialFile.h"
#include "Renderer/RenderTypes.h"
#include "UObject/WeakObjectPtrTemplates.h"

class IRenderDevice;
class UMaterial;
class UMaterialInterface;

namespace ZDRendering
{
// Registers the asset loaders: the engine cube (UStaticMesh) and materials from their files.
void RegisterRenderAssetLoaders();

// The device's material ids, registered on first use per material object.
class FMaterialCache
{
public:
    // The id and parameter block of Material (null: the basic shape material).
    FRenderMaterialId Resolve(IRenderDevice& Device, const UMaterialInterface* Material,
                              float OutParameters[MaxMaterialParameterFloats]);
    // Forgets every id (the device changed).
    void Reset() { Entries.clear(); }

private:
    struct FEntry
    {
        TWeakObjectPtr<UMaterial> Object;
        FRenderMaterialId Id = 0;
        FMaterialFileData Data;
    };
    const FEntry& FindOrRegister(IRenderDevice& Device, const UMaterial* Material);

    std::unordered_map<const UMaterial*, FEntry> Entries;
};
}
