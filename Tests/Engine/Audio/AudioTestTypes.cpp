/*
 * Asks for one located and one flat sound before passing the end of play to AActor.
 */
#include "AudioTestTypes.h"

#include "Kismet/GameplayStatics.h"

void AAudioTestEndPlayActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    UGameplayStatics::PlaySoundAtLocation(this, SoundOnEndPlay, GetActorLocation(), FRotator::ZeroRotator);
    UGameplayStatics::PlaySound2D(this, SoundOnEndPlay);
    Super::EndPlay(EndPlayReason);
}
