// What the first level is, by command-line switch and by the run state the game instance carries.
#include "GameFlowTestKit.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Camera/CameraActor.h"
#include "Components/AudioComponent.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "Kismet/GameplayStatics.h"
#include "Zandrel.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDHUD.h"
#include "ZDLevel.h"
#include "ZDMenu.h"
#include "ZDCharacter.h"

#include <gtest/gtest.h>

namespace
{
const FZDBanner* FindBanner(const AZDGameMode& Mode, bool bBig)
{
    for (const FZDBanner& Banner : Mode.Banners)
    {
        if (Banner.bBig == bBig)
        {
            return &Banner;
        }
    }
    return nullptr;
}

APostProcessVolume* FindPostProcess(UWorld* World)
{
    for (TActorIterator<APostProcessVolume> It(World); It; ++It)
    {
        return *It;
    }
    return nullptr;
}
}

TEST(GameFlowStartup, SwitchesChooseTitleFloorOrLookTest)
{
    const struct
    {
        const TCHAR* Switches;
        bool bTitle;
        bool bLookTest;
        const TCHAR* BigBanner; // null: no banner at all
        int32 LookShotIndex;
    } Cases[] = {
        {TEXT(""), true, false, nullptr, -1},
        {TEXT("-autotest"), false, false, TEXT("FLOOR 1: COOLING DECK"), -1},
        {TEXT("-lookshots"), false, false, TEXT("FLOOR 1: COOLING DECK"), 0},
        {TEXT("-looktest"), false, true, TEXT("SECTOR 1"), -1},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(FString(Case.Switches).ToUtf8());
        FGameFlowRun Run(Case.Switches);
        ASSERT_TRUE(Run.Start()) << Run.Harness.GetError().ToUtf8();
        Run.StepFrames(3);
        AZDGameMode* Mode = Run.Mode();
        UZDGameInstance* Instance = Run.Instance();
        ASSERT_TRUE(Mode && Instance);

        EXPECT_EQ(Mode->bTitleMenu, Case.bTitle);
        EXPECT_EQ(Mode->bLookTest, Case.bLookTest);
        EXPECT_EQ(Mode->bFloorOne, !Case.bLookTest);
        EXPECT_EQ(Mode->Sector, 1);
        EXPECT_EQ(Mode->LookShotIndex, Case.LookShotIndex);
        EXPECT_EQ(Mode->Menu.IsValid(), Case.bTitle);
        EXPECT_EQ(UGameplayStatics::IsGamePaused(Mode), Case.bTitle);
        if (Case.bTitle)
        {
            EXPECT_TRUE(Mode->Menu->bTitleMode);
            // No floor banner under the title (the floor's first room may name itself).
            EXPECT_EQ(FindBanner(*Mode, true), nullptr);
            EXPECT_EQ(Run.PlaysOf(TEXT("SFX_WeaponSwap")).size(), 1u);
        }
        else
        {
            const FZDBanner* Banner = FindBanner(*Mode, true);
            ASSERT_NE(Banner, nullptr);
            EXPECT_EQ(Banner->Text, Case.BigBanner);
            EXPECT_EQ(Banner->Duration, 2.5f);
            EXPECT_EQ(Banner->Color, ZDColors::Cyan);
        }
        // No switch shows the intro: the title holds it back, the test switches skip it.
        EXPECT_LT(Mode->IntroTimer, 0.0f);
        EXPECT_EQ(Mode->GetIntroCamera(), nullptr);

        ASSERT_NE(Mode->GetLevel(), nullptr);
        EXPECT_EQ(AZDLevel::FindLevel(Mode->GetWorld()), Mode->GetLevel());
        ASSERT_NE(Mode->GetStart(), nullptr);
        EXPECT_EQ(Mode->GetStart()->GetActorLocation(), Mode->GetLevel()->StartPoint);
        EXPECT_TRUE(Mode->GetStart()->GetActorRotation().Equals(FRotator(0.0, 90.0, 0.0), 1e-3));

        // A fresh process's run: story floor, nothing carried, the title shown.
        EXPECT_EQ(Instance->Sector, 1);
        EXPECT_EQ(Instance->Score, 0);
        EXPECT_EQ(Instance->Health, 100.0f);
        EXPECT_EQ(Instance->OwnedWeapons, 0);
        EXPECT_EQ(Instance->Ammo, TArray<int32>({0, 0, 0, 0, 0}));
        EXPECT_FALSE(Instance->bResume);
        EXPECT_FALSE(Instance->bIntroSeen);
        ASSERT_NE(Instance->Settings, nullptr);
        EXPECT_EQ(Instance->Settings->Bindings.Num(), int32(EZDAction::Count));
    }
}

TEST(GameFlowStartup, ResumedSectorPlaysAtOnceWithTheCarriedScore)
{
    FGameFlowRun Run;
    ASSERT_TRUE(Run.Start()) << Run.Harness.GetError().ToUtf8();
    Run.StepFrames(2);
    UZDGameInstance* Instance = Run.Instance();
    ASSERT_TRUE(Instance && Run.Mode());
    // The title level is the story floor, which switches the solid look on for the process.
    EXPECT_TRUE(GSolidVoxelLook);

    Instance->Sector = 3;
    Instance->Score = 1234;
    Instance->bResume = true;
    ASSERT_TRUE(Run.ReloadBy([&Run] { UGameplayStatics::OpenLevel(Run.Mode(), TEXT("Main")); }));
    Run.StepFrames(2);

    AZDGameMode* Mode = Run.Mode();
    EXPECT_FALSE(Mode->bTitleMenu);
    EXPECT_FALSE(Mode->bFloorOne);
    EXPECT_EQ(Mode->Sector, 3);
    EXPECT_EQ(Mode->Score, 1234);
    EXPECT_FALSE(Mode->Menu.IsValid());
    EXPECT_FALSE(UGameplayStatics::IsGamePaused(Mode));
    const FZDBanner* Banner = FindBanner(*Mode, true);
    ASSERT_NE(Banner, nullptr);
    EXPECT_EQ(Banner->Text, TEXT("SECTOR 3"));
    EXPECT_LT(Mode->IntroTimer, 0.0f);

    // Still the solid look after the story floor: bloom 0.5, and the rest of the fixed look.
    APostProcessVolume* PostProcess = FindPostProcess(Mode->GetWorld());
    ASSERT_NE(PostProcess, nullptr);
    EXPECT_TRUE(PostProcess->bUnbound);
    EXPECT_TRUE(PostProcess->Settings.bOverride_BloomIntensity);
    EXPECT_EQ(PostProcess->Settings.BloomIntensity, 0.5f);
    EXPECT_EQ(PostProcess->Settings.BloomThreshold, 0.7f);
    EXPECT_EQ(PostProcess->Settings.AutoExposureMethod, AEM_Manual);
    EXPECT_TRUE(PostProcess->Settings.bOverride_MotionBlurAmount);
    EXPECT_EQ(PostProcess->Settings.MotionBlurAmount, 0.0f);

    // The default pawn and HUD are the game's.
    EXPECT_NE(Cast<AZDCharacter>(Run.Harness.GetPlayerPawn()), nullptr);
    ASSERT_NE(Run.Harness.GetPlayerController(), nullptr);
    EXPECT_NE(Cast<AZDHUD>(Run.Harness.GetPlayerController()->GetHUD()), nullptr);

    // Music: a UI sound at 0.5 x master x music volume.
    UAudioComponent* Music = Mode->GetMusic();
    ASSERT_NE(Music, nullptr);
    EXPECT_TRUE(Music->bIsUISound);
    EXPECT_FLOAT_EQ(Music->VolumeMultiplier, 0.5f * 1.0f * 0.6f);
    Instance->Settings->MusicVolume = 0.2f;
    Run.StepFrames(1);
    EXPECT_FLOAT_EQ(Music->VolumeMultiplier, 0.5f * 0.2f);
}
