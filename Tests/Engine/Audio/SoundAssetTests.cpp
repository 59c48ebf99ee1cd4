// Sound assets by object path, the content folders they come from, misses, and the device
// the engine's audio start-up picks.
#include "AudioTestFixture.h"

#include "Components/AudioComponent.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/LaunchOptions.h"
#include "Misc/Paths.h"
#include "Sound/SoundWave.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using AudioTest::FAudioFixture;

namespace
{
class SoundAssets : public FAudioFixture
{
};

// A folder of its own, removed with the object.
class FTempDir
{
public:
    // The tag and the process id keep tests and parallel runs apart. Anything left behind by an
    // earlier process with the same id is deleted before the folder is made anew.
    explicit FTempDir(const char* Tag)
        : Path(std::filesystem::temp_directory_path() / (std::string("zd_engine_audio_") + Tag + "_" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~FTempDir()
    {
        // The error_code overload reports a failure without throwing, which a destructor must not
        // do.
        std::error_code Ignored;
        std::filesystem::remove_all(Path, Ignored);
    }
    // Ends with a slash because callers append relative paths by plain concatenation.
    FString Dir() const { return FString(Path.string()) + TEXT("/"); }
    // Copies a synthesised sound to <dir>/<Relative>.
    void CopySound(const char* GeneratedName, const std::string& Relative) const
    {
        const std::filesystem::path Target = Path / Relative;
        // copy_file does not create folders, so the parents of the target have to exist first.
        std::filesystem::create_directories(Target.parent_path());
        std::filesystem::copy_file(GeneratedSoundFile(GeneratedName), Target, std::filesystem::copy_options::overwrite_existing);
    }
    void WriteFile(const std::string& Relative, const std::string& Bytes) const
    {
        const std::filesystem::path Target = Path / Relative;
        std::filesystem::create_directories(Target.parent_path());
        std::ofstream(Target, std::ios::binary) << Bytes;
    }
    static std::string GeneratedSoundFile(const char* Name)
    {
        // The build's folder, whatever the test points the engine at.
        return std::string(ZD_GENERATED_CONTENT_DIR) + "Audio/" + Name + ".wav";
    }

private:
    std::filesystem::path Path;
};

// An object path names the package and then the object inside it, here both alike: SFX_Pop becomes
// /Game/Audio/SFX_Pop.SFX_Pop.
FString GamePath(const TCHAR* Name)
{
    return FString::Printf(TEXT("/Game/Audio/%s.%s"), Name, Name);
}

USoundWave* LoadWave(const FString& ObjectPath)
{
    return LoadObject<USoundWave>(nullptr, *ObjectPath, nullptr, LOAD_NoWarn | LOAD_Quiet);
}

// Splits the comma-separated list from the build in one pass. The terminating zero acts as a last
// comma, so the final name is kept, and empty pieces are dropped: "A,,B" yields A and B.
std::vector<FString> GameSoundNames()
{
    std::vector<FString> Names;
    std::string Current;
    for (const char* Cursor = ZD_GAME_SOUND_NAMES;; ++Cursor)
    {
        if (*Cursor == ',' || *Cursor == '\0')
        {
            if (!Current.empty())
            {
                Names.push_back(FString(Current));
            }
            Current.clear();
            if (*Cursor == '\0')
            {
                return Names;
            }
            continue;
        }
        Current += *Cursor;
    }
}
}

TEST_F(SoundAssets, EveryGameSoundLoadsByObjectPathAndMusicLoops)
{
    const std::vector<FString> Names = GameSoundNames();
    // Guards against an empty or shortened list, with which the loop below would pass without
    // having checked every sound. Adding or removing a game sound means changing this number too.
    ASSERT_EQ(Names.size(), 42u);
    for (const FString& Name : Names)
    {
        SCOPED_TRACE(Name.ToUtf8());
        USoundWave* Wave = LoadWave(GamePath(*Name));
        ASSERT_NE(Wave, nullptr);
        EXPECT_EQ(Wave->GetName(), Name);
        EXPECT_EQ(Wave->SourceFilePath, FPaths::GeneratedContentDir() + TEXT("Audio/") + Name + TEXT(".wav"));
        // The lookup that only finds the file and the loader that reads it must agree on the same
        // path.
        EXPECT_EQ(FEngineAudio::FindSoundFile(GamePath(*Name)), Wave->SourceFilePath);
        EXPECT_GT(Wave->GetDuration(), 0.0f);
        EXPECT_EQ(Wave->IsLooping(), Name == FString(TEXT("MUS_Loop")));
        // Asked as the base class, the same object.
        EXPECT_EQ(AudioTest::LoadSound(Name), Wave);
    }
}

TEST_F(SoundAssets, MissingSoundIsNullSilentlyAndRememberedAsMissing)
{
    FTempDir Generated("generated");
    // Switched after set-up has loaded its own sounds, so from here on the engine looks in an
    // empty folder.
    FPaths::SetGeneratedContentDir(Generated.Dir());

    // Both streams stay captured through the two frames as well, so a message printed later than
    // the call itself would still be caught. Each of the three calls has to accept a null sound:
    // no play is recorded and no component comes back.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    USoundBase* Missing = AudioTest::LoadSound(TEXT("SFX_Missing"));
    UGameplayStatics::PlaySound2D(World(), Missing, 1.f, 1.f, 0.f, nullptr, nullptr, true);
    UGameplayStatics::PlaySoundAtLocation(World(), Missing, FVector::ZeroVector, FRotator::ZeroRotator, 1.f, 1.f, 0.f,
                                          AudioTest::MakeGameAttenuation(), nullptr, nullptr, nullptr);
    UAudioComponent* Component = UGameplayStatics::SpawnSound2D(World(), Missing, 0.5f, 1.f, 0.f, nullptr, false, false);
    Harness.StepFrames(2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Missing, nullptr);
    EXPECT_EQ(Component, nullptr);
    EXPECT_TRUE(Audio->GetPlays().empty());

    // The miss is remembered: a file appearing later is not looked for again, while a name
    // never asked for is found in the same folder.
    Generated.CopySound("SFX_Pop", "Audio/SFX_Missing.wav");
    Generated.CopySound("SFX_Pop", "Audio/SFX_Fresh.wav");
    EXPECT_EQ(AudioTest::LoadSound(TEXT("SFX_Missing")), nullptr);
    USoundWave* Fresh = LoadWave(GamePath(TEXT("SFX_Fresh")));
    ASSERT_NE(Fresh, nullptr);
    EXPECT_EQ(Fresh->SourceFilePath, Generated.Dir() + TEXT("Audio/SFX_Fresh.wav"));
    UGameplayStatics::PlaySound2D(World(), Fresh);
    // The recorded name is that of the asset, although the bytes in the file are a copy of
    // SFX_Pop.
    EXPECT_EQ(LastPlay().Name, FString(TEXT("SFX_Fresh")));
}

TEST(SoundAssetPaths, GeneratedContentComesFirstThenProjectContent)
{
    FTempDir Generated("gen");
    FTempDir Project("project");
    FPaths::SetGeneratedContentDir(Generated.Dir());
    // The project folder reaches the engine through the environment; the final 1 replaces a value
    // that is already set.
    ASSERT_EQ(setenv("ZD_PROJECT_DIR", Project.Dir().ToUtf8().c_str(), 1), 0);
    // No harness runs in this test, so the loaders are registered by hand once both folders are in
    // place.
    FEngineAudio::RegisterSoundLoaders();

    Generated.CopySound("SFX_Pop", "Audio/SFX_Both.wav");
    Project.CopySound("SFX_Boing", "Content/Audio/SFX_Both.wav");
    Project.CopySound("SFX_Boing", "Content/Audio/SFX_ProjectOnly.wav");
    // A generated file that is not a wave loses to the project's good one.
    Generated.WriteFile("Audio/SFX_Broken.wav", "RIFF....WAVEjunk");
    Project.CopySound("SFX_Boing", "Content/Audio/SFX_Broken.wav");
    // Unlike SFX_Broken, this name has no project copy to fall back on, so it has to end as null.
    Generated.WriteFile("Audio/SFX_Garbage.wav", "not a wave at all");

    const USoundWave* Both = LoadWave(GamePath(TEXT("SFX_Both")));
    ASSERT_NE(Both, nullptr);
    EXPECT_EQ(Both->SourceFilePath, Generated.Dir() + TEXT("Audio/SFX_Both.wav"));
    const USoundWave* ProjectOnly = LoadWave(GamePath(TEXT("SFX_ProjectOnly")));
    ASSERT_NE(ProjectOnly, nullptr);
    EXPECT_EQ(ProjectOnly->SourceFilePath, Project.Dir() + TEXT("Content/Audio/SFX_ProjectOnly.wav"));
    const USoundWave* Broken = LoadWave(GamePath(TEXT("SFX_Broken")));
    ASSERT_NE(Broken, nullptr);
    EXPECT_EQ(Broken->SourceFilePath, Project.Dir() + TEXT("Content/Audio/SFX_Broken.wav"));
    EXPECT_EQ(LoadWave(GamePath(TEXT("SFX_Garbage"))), nullptr);
    // An environment variable outlives the test body, so later tests in this process would
    // otherwise still be pointed at a folder that is about to be removed.
    unsetenv("ZD_PROJECT_DIR");
}

TEST(SoundAssetPaths, OnlyPlainGameAssetPathsNameFiles)
{
    FTempDir Generated("plain");
    FPaths::SetGeneratedContentDir(Generated.Dir());
    FEngineAudio::RegisterSoundLoaders();
    Generated.CopySound("SFX_Pop", "Audio/SFX_Pop.wav");
    Generated.CopySound("SFX_Pop", "SFX_Top.wav");
    // The file exists under exactly the name asked for below, so refusing the space cannot be put
    // down to a missing file.
    Generated.CopySound("SFX_Pop", "Audio/SFX Pop.wav");

    // Each of these would reach an existing file if the path were pasted into a file name.
    const TCHAR* const Refused[] = {
        TEXT("/Game/Sub/../Audio/SFX_Pop.SFX_Pop"),
        TEXT("/Game/Audio/../SFX_Top.SFX_Top"),
        TEXT("/Game//Audio/SFX_Pop.SFX_Pop"),
        TEXT("/Game/Audio/SFX Pop.SFX Pop"),
        TEXT("/Game/Audio/SFX_Pop.SFX_Other"),
        TEXT("/Engine/Audio/SFX_Pop.SFX_Pop"),
        TEXT("/Game/Audio\\SFX_Pop.SFX_Pop"),
    };
    for (const TCHAR* Path : Refused)
    {
        SCOPED_TRACE(FString(Path).ToUtf8());
        // The lookup and the loader are tried separately, since a path refused by one could still
        // slip through the other.
        EXPECT_TRUE(FEngineAudio::FindSoundFile(Path).IsEmpty());
        EXPECT_EQ(LoadWave(Path), nullptr);
    }
    // The accepted paths show that the folder and its files are reachable, so the refusals above
    // come from the form of each path. SFX_Top loads directly under /Game, which leaves the dots
    // as the reason its other spelling fails.
    EXPECT_EQ(FEngineAudio::FindSoundFile(TEXT("/Game/Audio/SFX_Pop.SFX_Pop")), Generated.Dir() + TEXT("Audio/SFX_Pop.wav"));
    EXPECT_NE(LoadWave(TEXT("/Game/Audio/SFX_Pop.SFX_Pop")), nullptr);
    EXPECT_NE(LoadWave(TEXT("/Game/SFX_Top.SFX_Top")), nullptr);
}

TEST_F(SoundAssets, LoadedSoundsPlayOnAReplacedDevice)
{
    UGameplayStatics::PlaySound2D(World(), Pop);
    EXPECT_EQ(LastPlay().Name, FString(TEXT("SFX_Pop")));
    UAudioComponent* OldMusic = UGameplayStatics::SpawnSound2D(World(), Music, 0.5f, 1.f, 0.f, nullptr, false, false);
    ASSERT_TRUE(OldMusic->IsPlaying());

    // The fixture's pointer has to be replaced at once, because LastPlay and StateOf read through
    // it.
    Audio = FEngineAudio::InstallRecordingDevice();
    // The old device's voice is gone, not mistaken for one of the new device.
    EXPECT_FALSE(OldMusic->IsPlaying());
    UGameplayStatics::PlaySound2D(World(), Pop, 0.3f);
    // One play, not three: the new device starts with an empty list, and the two earlier plays
    // went to the old device.
    ASSERT_EQ(Audio->GetPlays().size(), 1u);
    EXPECT_EQ(LastPlay().Name, FString(TEXT("SFX_Pop")));
    EXPECT_FLOAT_EQ(LastPlay().Volume, 0.3f);
    Harness.StepFrames(2);
    // Neither the end of the old music nor the two frames may show up as a stop on the new device.
    EXPECT_TRUE(Audio->GetStops().empty());
}

TEST(AudioStartup, BackendChoiceFollowsTheSwitches)
{
    struct FCase
    {
        bool bNullRHI;
        const TCHAR* CommandLine;
        EAudioBackend Expected;
    };
    // -nosound wins over everything else, and -audio lifts the null choice of a headless run.
    // Switches match as whole words and in either case, so -AUDIO counts as -audio while -audiolog
    // does not.
    const FCase Cases[] = {
        {false, TEXT(""), EAudioBackend::Default},
        {true, TEXT("-nullrhi"), EAudioBackend::Null},
        {true, TEXT("-nullrhi -audio"), EAudioBackend::Default},
        {true, TEXT("-nullrhi -AUDIO"), EAudioBackend::Default},
        {true, TEXT("-nullrhi -audiolog"), EAudioBackend::Null},
        {false, TEXT("-nosound"), EAudioBackend::Null},
        {true, TEXT("-nullrhi -audio -nosound"), EAudioBackend::Null},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(FString(Case.CommandLine).ToUtf8());
        FLaunchOptions Options;
        // Set by hand because nothing here parses the text into the options; the command line is
        // passed on separately.
        Options.bNullRHI = Case.bNullRHI;
        EXPECT_EQ(FEngineAudio::ChooseBackend(Options, Case.CommandLine), Case.Expected);
    }
    // A null command line has to behave like an empty one.
    EXPECT_EQ(FEngineAudio::ChooseBackend(FLaunchOptions(), nullptr), EAudioBackend::Default);
}

TEST(AudioStartup, HeadlessEnginePlaysOnTheNullDeviceAndKeepsAnInstalledOne)
{
    {
        // The inner scope destroys this harness before the second one is built, as only one may
        // exist at a time.
        FEngineTestHarness Harness;
        ASSERT_TRUE(Harness.IsReady());
        ASSERT_NE(FEngineAudio::GetDevice(), nullptr);
        EXPECT_STREQ(FEngineAudio::GetDevice()->GetBackendName(), "Null");
        EXPECT_EQ(FEngineAudio::GetRecordingAudioDevice(), nullptr);
        ASSERT_TRUE(Harness.StartMap(TEXT("Main")));
        Harness.StepFrames(1);
        Harness.Shutdown();
        // Shutting down the engine also gives up the device, so the install below starts from
        // none.
        EXPECT_EQ(FEngineAudio::GetDevice(), nullptr);
    }
    // Installed before the engine starts, so start-up finds a device already there and has to keep
    // it instead of choosing the null one for a headless run.
    FRecordingAudioDevice* Recording = FEngineAudio::InstallRecordingDevice();
    FEngineTestHarness Harness;
    ASSERT_TRUE(Harness.StartMap(TEXT("Main")));
    EXPECT_EQ(FEngineAudio::GetRecordingAudioDevice(), Recording);
    UGameplayStatics::PlaySound2D(Harness.GetWorld(), AudioTest::LoadSound(TEXT("SFX_Pop")));
    Harness.StepFrames(1);
    EXPECT_EQ(Recording->GetPlaysOf(TEXT("SFX_Pop")).size(), 1u);
}
