#include "Kismet/KismetSystemLibrary.h"

#include "Engine/Engine.h"

void UKismetSystemLibrary::QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer,
                                    EQuitPreference QuitPreference, bool bIgnorePlatformRestrictions)
{
    // Backgrounding has no meaning on the desktop: both preferences quit.
    if (GEngine)
    {
        GEngine->RequestQuit();
    }
}
