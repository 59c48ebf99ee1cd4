#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "StaticMesh.generated.h"

class UMaterialInterface;

// A mesh asset. The platform has one built-in mesh, the engine cube (100 units, centred);
// the renderer owns its geometry, this object carries its identity and bounds.
UCLASS()
class ENGINE_API UStaticMesh : public UObject
{
    GENERATED_BODY()

public:
    UStaticMesh();

    FBox GetBoundingBox() const { return Bounds; }

    // Which built-in geometry the renderer draws for this mesh.
    FName GeometryName;
    FBox Bounds;
};
