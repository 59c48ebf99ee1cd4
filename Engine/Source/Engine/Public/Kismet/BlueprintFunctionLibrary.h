#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "BlueprintFunctionLibrary.generated.h"

// Base of the classes that only group static functions (UGameplayStatics, ...).
UCLASS(Abstract)
class ENGINE_API UBlueprintFunctionLibrary : public UObject
{
    GENERATED_BODY()
};
