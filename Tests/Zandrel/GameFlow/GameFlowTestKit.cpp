/*
 * Runs the game without a window for the tests, steps it in fixed frames and gives access to its
 * mode, instance and recorded sounds. Construction sets up the harness and the recording device,
 * and Start must then succeed before anything else is used. ResumeInSector builds on Start: it
 * writes the run state into the game instance, which outlives a level change, and then has
 * ReloadBy open the level. Both ways of waiting for a reload watch for the old game mode to die
 * and a new one to appear.
 */
#include "GameFlowTestKit.h"

#include "Audio/EngineAudio.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "Containers/Ticker.h"
#include "EngineUtils.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "ZDEnemy.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"

FEngineTestHarnessOptions MakeGameFlowOptions(const FString& ExtraCommandLine)
{
    FEngineTestHarnessOptions Options;
    // StepUntilNewMode converts seconds to frames with the same 60, so the two must change
    // together.
    Options.FixedStepHz = 60.0;
    Options.ExtraCommandLine = ExtraCommandLine;
    return Options;
}

FGameFlowRun::FGameFlowRun(const FString& ExtraCommandLine) : Harness(MakeGameFlowOptions(ExtraCommandLine))
{
    AudioDevice = FEngineAudio::InstallRecordingDevice();
}

bool FGameFlowRun::Start()
{
    if (!Harness.IsReady() ||
        !Harness.StartMap(TEXT("Main"), AZDGameMode::StaticClass(), UZDGameInstance::StaticClass()))
    {
        return false;
    }
    // The story floor's workers would bark, fight and fill the voice slots; the flow runs without them.
    for (TActorIterator<AZDEnemy> It(Harness.GetWorld()); It; ++It)
    {
        It->Destroy();
    }
    return true;
}

AZDGameMode* FGameFlowRun::Mode() const
{
    return Harness.GetGameMode<AZDGameMode>();
}

UZDGameInstance* FGameFlowRun::Instance() const
{
    return Cast<UZDGameInstance>(Harness.GetGameInstance());
}

std::vector<FAudioPlayRecord> FGameFlowRun::PlaysOf(const TCHAR* Name) const
{
    return AudioDevice ? AudioDevice->GetPlaysOf(Name) : std::vector<FAudioPlayRecord>();
}

namespace
{
// The weak pointer turns invalid when the old mode is destroyed, which stays reliable even if the
// new one gets the same address. OutSeconds may be null and is written only on success.
bool StepUntilNewMode(FGameFlowRun& Run, const TWeakObjectPtr<AZDGameMode>& Before, double MaxSeconds,
                      double* OutSeconds)
{
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one.
    const int32 MaxFrames = int32(MaxSeconds * 60.0 + 0.5);
    for (int32 Frame = 1; Frame <= MaxFrames; ++Frame)
    {
        if (Run.StepFrames(1) == 0)
        {
            return false;
        }
        if (!Before.IsValid() && Run.Mode())
        {
            if (OutSeconds)
            {
                *OutSeconds = double(Frame) / 60.0;
            }
            return true;
        }
    }
    return false;
}
}

bool FGameFlowRun::StepUntilReload(double MaxSeconds, double* OutSeconds)
{
    // The current mode is remembered at the time of the call, so the reload must still lie ahead.
    return StepUntilNewMode(*this, TWeakObjectPtr<AZDGameMode>(Mode()), MaxSeconds, OutSeconds);
}

bool FGameFlowRun::ReloadBy(TFunction<void()> Action, double MaxSeconds)
{
    // Taken before the action is queued, so that a reload it causes cannot be missed.
    const TWeakObjectPtr<AZDGameMode> Before(Mode());
    FTSTicker::GetCoreTicker().AddTicker(TEXT("GameFlowTestAction"), 0.0f, [Action](float)
    {
        Action();
        // Returning false removes the ticker, so the action runs once.
        return false;
    });
    return StepUntilNewMode(*this, Before, MaxSeconds, nullptr);
}

bool FGameFlowRun::ResumeInSector(int32 Sector, int32 Score)
{
    if (!Start() || StepFrames(2) != 2 || !Instance())
    {
        return false;
    }
    // The run state must be in place before the level opens, because the new level starts from it.
    UZDGameInstance* RunState = Instance();
    RunState->Sector = Sector;
    RunState->Score = Score;
    RunState->bResume = true;
    RunState->bIntroSeen = true;
    return ReloadBy([this] { UGameplayStatics::OpenLevel(Mode(), TEXT("Main")); });
}

FString FGameFlowRun::SlotFile(const TCHAR* Slot) const
{
    return Harness.GetSavedDir() + TEXT("SaveGames/") + Slot + TEXT(".sav");
}
