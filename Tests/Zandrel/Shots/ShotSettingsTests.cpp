// A shot under the game's own game instance: the screen-shake setting gates the shot's shake.
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Harness/EngineTestHarness.h"
#include "ZDCharacter.h"
#include "ZDGameInstance.h"
#include "ZDWeapons.h"

#include <gtest/gtest.h>

// Both settings run in one map, with a new shooter for each pass so that no shake or kick carries
// over. The setting is written before the shot because firing is what reads it.
TEST(FShotSettings, ScreenShakeOffKeepsTheCameraStillButNotTheGun)
{
    FEngineTestHarness Harness;
    ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
    ASSERT_TRUE(Harness.StartMap(TEXT("Main"), nullptr, UZDGameInstance::StaticClass()));
    UZDGameInstance* Instance = Cast<UZDGameInstance>(Harness.GetGameInstance());
    ASSERT_NE(Instance, nullptr);
    ASSERT_NE(Instance->Settings.Get(), nullptr);

    for (const bool bShakeOn : {true, false})
    {
        SCOPED_TRACE(bShakeOn);
        Instance->Settings->bScreenShake = bShakeOn;
        AZDCharacter* Shooter =
            Harness.GetWorld()->SpawnActor<AZDCharacter>(FVector(0.0, 0.0, 92.0), FRotator::ZeroRotator);
        ASSERT_NE(Shooter, nullptr);
        // Bit 0 of the mask stands for weapon 0, the one selected below.
        Shooter->OwnedWeapons = 0b1;
        Shooter->CurrentWeapon = 0;
        Shooter->FireWeapon();
        EXPECT_FLOAT_EQ(Shooter->Shake, bShakeOn ? GetWeaponDef(0).Shake : 0.0f);
        // The kick must be there in both passes, which also proves that the gun fired when the
        // shake is 0.
        EXPECT_FLOAT_EQ(Shooter->GunKick, GetWeaponDef(0).Kick);
        Shooter->Destroy();
    }
}
