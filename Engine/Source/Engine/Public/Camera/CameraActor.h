/*
 * An actor that holds one camera component as a reflected property and hands it out through a
 * getter.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "CameraActor.generated.h"

class UCameraComponent;

UCLASS()
class ENGINE_API ACameraActor : public AActor
{
    GENERATED_BODY()

public:
    ACameraActor();

    UCameraComponent* GetCameraComponent() const { return CameraComponent; }

private:
    UPROPERTY()
    TObjectPtr<UCameraComponent> CameraComponent;
};
