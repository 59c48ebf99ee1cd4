#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetSystemLibrary.generated.h"

class APlayerController;

UCLASS()
class ENGINE_API UKismetSystemLibrary : public UBlueprintFunctionLibrary
{
    GENERATED_BODY()

public:
    // Ends the process after the current frame is rendered and its screenshots written.
    static void QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer,
                         EQuitPreference QuitPreference, bool bIgnorePlatformRestrictions);
};
