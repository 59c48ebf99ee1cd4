#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "StaticMeshActor.generated.h"

class UStaticMeshComponent;

// A placed mesh; collides as its scaled box by default.
UCLASS()
class ENGINE_API AStaticMeshActor : public AActor
{
    GENERATED_BODY()

public:
    AStaticMeshActor();

    UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }

private:
    UPROPERTY()
    TObjectPtr<UStaticMeshComponent> StaticMeshComponent;
};
