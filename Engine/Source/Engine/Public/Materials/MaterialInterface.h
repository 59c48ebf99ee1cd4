#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

class UMaterial;

// Names a material parameter (the engine's hashed form; here just the name).
struct FHashedMaterialParameterInfo
{
    FHashedMaterialParameterInfo() = default;
    FHashedMaterialParameterInfo(FName InName) : Name(InName) {}
    FHashedMaterialParameterInfo(const TCHAR* InName) : Name(InName) {}
    FName Name;
};

// Something a primitive can draw with: a material asset or an instance of one.
UCLASS(Abstract)
class ENGINE_API UMaterialInterface : public UObject
{
    GENERATED_BODY()

public:
    virtual UMaterial* GetMaterial() { return nullptr; }
    virtual const UMaterial* GetMaterial() const { return nullptr; }

    // Parameter lookup through the instance chain; false when the material lacks the parameter.
    virtual bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const;
    virtual bool GetScalarParameterValue(FName ParameterName, float& OutValue) const;
};
