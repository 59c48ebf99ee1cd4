#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "Material.generated.h"

// A material asset: a shader program name and its parameters with defaults, loaded from a
// small text file under Content/ (see the renderer's material loader).
UCLASS()
class ENGINE_API UMaterial : public UMaterialInterface
{
    GENERATED_BODY()

public:
    UMaterial* GetMaterial() override { return this; }
    const UMaterial* GetMaterial() const override { return this; }
    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
    bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;

    FName ShaderName;
    TMap<FName, FLinearColor> VectorParameters;
    TMap<FName, float> ScalarParameters;
};
