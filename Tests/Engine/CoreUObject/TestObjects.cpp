/*
 * Constructors that create nested default subobjects (ATestActor makes two components, each with
 * its own Sub) or record the outer while construction is still running.
 */
#include "TestObjects.h"

UTestComponent::UTestComponent()
{
    OuterDuringConstruction = GetOuter();
    Sub = CreateDefaultSubobject<UTestSubComponent>(TEXT("Sub"));
}

ATestActor::ATestActor()
{
    Root = CreateDefaultSubobject<UTestComponent>(TEXT("Root"));
    Secret = CreateDefaultSubobject<UTestComponent>(TEXT("Secret"));
}

UTestWithInitializer::UTestWithInitializer(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    SeenOuter = ObjectInitializer.GetOuter();
}
