/*
 * Holds a mesh reference and overrides the primitive's material count and collision shape queries.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "StaticMeshComponent.generated.h"

class UStaticMesh;

// Draws a static mesh; collides as the mesh's scaled bounding box.
UCLASS()
class ENGINE_API UStaticMeshComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    UStaticMeshComponent();

    // The field is protected, so outside code changes the mesh through this call, which subclasses
    // can override.
    virtual bool SetStaticMesh(UStaticMesh* NewMesh);
    UStaticMesh* GetStaticMesh() const { return StaticMesh; }

    int32 GetNumMaterials() const override;
    bool GetCollisionShape(FCollisionShape& OutShape) const override;

protected:
    UPROPERTY()
    TObjectPtr<UStaticMesh> StaticMesh;
};
