/*
 * Creates and registers the input component for an actor, using a class that can be replaced
 * globally.
 */
#include "Components/InputComponent.h"
#include "GameFramework/Actor.h"

UClass* UInputComponent::DefaultInputComponentClass = nullptr;

UInputComponent::UInputComponent()
{
    bAutoActivate = true;
}

UInputComponent* CreatePlayerInputComponentObject(AActor* Owner)
{
    if (!Owner)
    {
        return nullptr;
    }
    // DefaultInputComponentClass replaces the stock class when set; it affects only components
    // created afterwards.
    UClass* Class = UInputComponent::DefaultInputComponentClass ? UInputComponent::DefaultInputComponentClass
                                                                : UInputComponent::StaticClass();
    UInputComponent* Component = NewObject<UInputComponent>(Owner, Class, FName(TEXT("PawnInputComponent0")));
    Component->RegisterComponent();
    return Component;
}
