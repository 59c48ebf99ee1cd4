#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SaveGame.generated.h"

// Base of the records written to save slots. Every reflected property of a subclass is
// stored by name and type (see UGameplayStatics::SaveGameToSlot); transient ones are not.
UCLASS()
class ENGINE_API USaveGame : public UObject
{
    GENERATED_BODY()

public:
    USaveGame() = default;
};
