/*
 * Resolves named vector and scalar material parameters and lets an instance override them at
 * runtime. UMaterial reads its own maps, while a dynamic instance looks in its override maps first
 * and then asks its parent, so a chain of instances answers with the nearest override. The getters
 * report success through their return value and write OutValue only then; the base interface
 * versions find nothing. The setters run a lookup through the parent before they store a value.
 */
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"

bool UMaterialInterface::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    return false;
}

bool UMaterialInterface::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    return false;
}

bool UMaterial::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    if (const FLinearColor* Value = VectorParameters.Find(ParameterName))
    {
        OutValue = *Value;
        return true;
    }
    return false;
}

bool UMaterial::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    if (const float* Value = ScalarParameters.Find(ParameterName))
    {
        OutValue = *Value;
        return true;
    }
    return false;
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
                                                           FName Name)
{
    UMaterialInstanceDynamic* Instance =
        NewObject<UMaterialInstanceDynamic>(InOuter ? InOuter : GetTransientPackage(), Name);
    Instance->Parent = ParentMaterial;
    return Instance;
}

UMaterial* UMaterialInstanceDynamic::GetMaterial()
{
    return Parent ? Parent->GetMaterial() : nullptr;
}

const UMaterial* UMaterialInstanceDynamic::GetMaterial() const
{
    // The cast makes this call the const overload, whatever constness Parent.Get() returns.
    return Parent ? static_cast<const UMaterialInterface*>(Parent.Get())->GetMaterial() : nullptr;
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
    FLinearColor Existing;
    // An override needs a name that the parent already resolves. With an unknown name or no
    // parent, the overrides and ParameterRevision stay as they were; Existing serves only this
    // check.
    if (!Parent || !Parent->GetVectorParameterValue(ParameterName, Existing))
    {
        return;
    }
    VectorOverrides.Add(ParameterName, Value);
    // Rises with an accepted set even when the new value equals the old one.
    ++ParameterRevision;
}

void UMaterialInstanceDynamic::SetScalarParameterValue(FName ParameterName, float Value)
{
    float Existing = 0.0f;
    if (!Parent || !Parent->GetScalarParameterValue(ParameterName, Existing))
    {
        return;
    }
    ScalarOverrides.Add(ParameterName, Value);
    ++ParameterRevision;
}

bool UMaterialInstanceDynamic::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    if (const FLinearColor* Value = VectorOverrides.Find(ParameterName))
    {
        OutValue = *Value;
        return true;
    }
    return Parent && Parent->GetVectorParameterValue(ParameterName, OutValue);
}

bool UMaterialInstanceDynamic::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    if (const float* Value = ScalarOverrides.Find(ParameterName))
    {
        OutValue = *Value;
        return true;
    }
    return Parent && Parent->GetScalarParameterValue(ParameterName, OutValue);
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName) const
{
    // The getter leaves Value alone when it finds nothing, so an unknown name returns black.
    FLinearColor Value = FLinearColor::Black;
    GetVectorParameterValue(ParameterName, Value);
    return Value;
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(FName ParameterName) const
{
    float Value = 0.0f;
    GetScalarParameterValue(ParameterName, Value);
    return Value;
}
