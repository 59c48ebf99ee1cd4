/*
 * Lets many objects share one material while differing in a few parameter values. The values set
 * here live in this object's override maps, and ParameterRevision tells the renderer when its
 * uploaded copy is out of date. The parent can be any material interface, including another
 * instance.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "MaterialInstanceDynamic.generated.h"

class UMaterial;

// A cheap parameter block over a parent material. Setting a parameter the parent material
// lacks is ignored.
UCLASS()
class ENGINE_API UMaterialInstanceDynamic : public UMaterialInterface
{
    GENERATED_BODY()

public:
    static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
                                            FName Name = NAME_None);

    void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
    void SetScalarParameterValue(FName ParameterName, float Value);
    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
    bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;
    // Looks up by the Name of the info alone, so it gives the same answer as the FName overload.
    bool GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue) const
    {
        return GetVectorParameterValue(ParameterInfo.Name, OutValue);
    }
    bool GetScalarParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, float& OutValue) const
    {
        return GetScalarParameterValue(ParameterInfo.Name, OutValue);
    }
    // Returns the value itself, so the caller cannot tell a missing parameter from a real value,
    // as the bool forms allow.
    FLinearColor K2_GetVectorParameterValue(FName ParameterName) const;
    float K2_GetScalarParameterValue(FName ParameterName) const;

    UMaterial* GetMaterial() override;
    const UMaterial* GetMaterial() const override;
    UMaterialInterface* GetParent() const { return Parent; }

    // Bumped on every parameter change so the renderer can re-upload only what changed.
    uint32 ParameterRevision = 0;

    // Change these maps through the setters: a direct write leaves ParameterRevision as it was,
    // and the renderer would keep the old values.
    TMap<FName, FLinearColor> VectorOverrides;
    TMap<FName, float> ScalarOverrides;

private:
    UPROPERTY()
    TObjectPtr<UMaterialInterface> Parent;
};
