/*
 * Holds the process-wide audio device and ties it to the engine's frames, worlds and asset
 * loading. StartAudio registers the sound loaders, installs a device unless there is one, and adds
 * the hook that updates audio each frame, silences a world at teardown and releases the device at
 * shutdown. To start a sound, a component calls GetDeviceForWorld, MakePlayParams, perhaps
 * ApplyAttenuation, and then PlaySound. Each voice carries the generation of the device that made
 * it, so handles from a replaced device are recognised and ignored.
 */
#include "Audio/EngineAudio.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "AudioDevice/WaveFile.h"
#include "Camera/CameraTypes.h"
#include "Components/AudioComponent.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/EngineModuleRegistry.h"
#include "Misc/LaunchOptions.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundWave.h"
#include "UObject/Package.h"

#include <limits>

namespace
{
const TCHAR* const GameMountPoint = TEXT("/Game/");
const TCHAR* const SoundFileExtension = TEXT(".wav");
const TCHAR* const MusicPrefix = TEXT("MUS_");
// A radius no listener leaves: located without fading.
constexpr float UnattenuatedRadius = std::numeric_limits<float>::max();

struct FAudioState
{
    TUniquePtr<IAudioDevice> Device;
    // Zero while no device is installed.
    uint32 Generation = 0;
    // Not reset on shutdown, so a new device doesn't take over the number of an earlier one.
    uint32 NextGeneration = 1;
    FVector ListenerLocation = FVector::ZeroVector;
};

// Never destroyed: objects released at exit may still ask for the device.
FAudioState& State()
{
    static FAudioState* Instance = new FAudioState();
    return *Instance;
}

// Accepts ASCII letters, digits, underscore and hyphen. Dots and empty segments fail, which rules
// out both ".." and doubled slashes.
bool IsPlainPathSegment(const FString& Segment)
{
    if (Segment.IsEmpty())
    {
        return false;
    }
    for (int32 Index = 0; Index < Segment.Len(); ++Index)
    {
        const TCHAR Char = Segment[Index];
        const bool bPlain = (Char >= u'a' && Char <= u'z') || (Char >= u'A' && Char <= u'Z') ||
                            (Char >= u'0' && Char <= u'9') || Char == u'_' || Char == u'-';
        if (!bPlain)
        {
            return false;
        }
    }
    return true;
}

// "/Game/Audio/SFX_Pop.SFX_Pop" -> "Audio/SFX_Pop" and "SFX_Pop". Only plain names: the path
// becomes a file name, so nothing in it may climb out of the content folders.
bool SplitGameAssetPath(const FString& ObjectPath, FString& OutPackagePath, FString& OutRelativePath,
                        FString& OutObjectName)
{
    if (!ObjectPath.StartsWith(GameMountPoint, ESearchCase::CaseSensitive))
    {
        return false;
    }
    int32 Dot = INDEX_NONE;
    int32 Slash = INDEX_NONE;
    // The last dot has to come after the last slash: "/Game/A.B/C" is refused because its dot
    // belongs to a folder.
    if (!ObjectPath.FindLastChar(u'.', Dot) || !ObjectPath.FindLastChar(u'/', Slash) || Dot < Slash)
    {
        return false;
    }
    OutPackagePath = ObjectPath.Left(Dot);
    OutObjectName = ObjectPath.Mid(Dot + 1);
    OutRelativePath = OutPackagePath.Mid(FCString::Strlen(GameMountPoint));
    const FString PackageName = OutPackagePath.Mid(Slash + 1);
    // The object must carry its package's exact name, so "/Game/Audio/SFX_Pop.SFX_Other" is
    // refused.
    if (!IsPlainPathSegment(OutObjectName) || !PackageName.Equals(OutObjectName, ESearchCase::CaseSensitive))
    {
        return false;
    }
    FString Rest = OutRelativePath;
    FString Segment;
    // Checks one folder per pass. For "Audio/UI/Click" it tests "Audio" and then "UI"; the split
    // then fails and leaves "Click" in Rest for the final test.
    while (Rest.Split(TEXT("/"), &Segment, &Rest, ESearchCase::CaseSensitive))
    {
        if (!IsPlainPathSegment(Segment))
        {
            return false;
        }
    }
    return IsPlainPathSegment(Rest);
}

// Generated content first, so the build's synthesised set wins over stray copies.
bool GetSoundFileCandidates(const FString& ObjectPath, FString& OutPackagePath, FString& OutObjectName,
                            FString OutCandidates[2])
{
    FString RelativePath;
    if (!SplitGameAssetPath(ObjectPath, OutPackagePath, RelativePath, OutObjectName))
    {
        return false;
    }
    OutCandidates[0] = FPaths::GeneratedContentDir() + RelativePath + SoundFileExtension;
    OutCandidates[1] = FPaths::ProjectContentDir() + RelativePath + SoundFileExtension;
    return true;
}

// Tries the candidates in order and returns null if none can be loaded. A file that exists but
// can't be read as a wave falls through to the next one, whereas FindSoundFile goes by existence
// alone.
UObject* LoadSoundAsset(const FString& ObjectPath)
{
    FString PackagePath, ObjectName, Candidates[2];
    if (!GetSoundFileCandidates(ObjectPath, PackagePath, ObjectName, Candidates))
    {
        return nullptr;
    }
    for (const FString& File : Candidates)
    {
        FWaveData Wave;
        if (!FPaths::FileExists(File) || !LoadWaveFile(File, Wave))
        {
            continue;
        }
        // Created only after the wave has loaded, so a failed attempt leaves no empty package
        // behind.
        UPackage* Package = CreatePackage(*PackagePath);
        USoundWave* Sound = NewObject<USoundWave>(Package, FName(*ObjectName));
        // Looping follows from the asset's name: "MUS_Theme" loops, while "SFX_Pop" and
        // "mus_theme" do not.
        Sound->bLooping = ObjectName.StartsWith(MusicPrefix, ESearchCase::CaseSensitive);
        Sound->InitFromWave(File, Wave);
        return Sound;
    }
    return nullptr;
}

class FAudioFrameHook final : public IEngineFrameHook
{
public:
    void UpdateAudio(UEngine& Engine, UWorld& World, const FMinimalViewInfo& View, bool bPaused) override
    {
        FEngineAudio::UpdateFrame(View, bPaused, FApp::GetDeltaTime());
    }

    void OnWorldTeardown(UEngine& Engine, UWorld& World) override { FEngineAudio::StopWorldSounds(World); }

    void OnShutdown(UEngine& Engine) override { FEngineAudio::ShutdownDevice(); }
};

FAudioFrameHook GAudioFrameHook;

void StartAudio(UEngine& Engine, const FLaunchOptions& Options)
{
    FEngineAudio::RegisterSoundLoaders();
    // A device installed before the engine started (a test's recording device) stays.
    if (!FEngineAudio::GetDevice())
    {
        FEngineAudio::InstallBackend(FEngineAudio::ChooseBackend(Options, FCommandLine::Get()));
    }
    Engine.AddFrameHook(&GAudioFrameHook);
}

// After UEngine::Shutdown has run the hooks, so the list is not changed while it is walked.
const bool GAudioShutdownRegistered =
    (FEngineModuleRegistry::AddShutdownHook(TEXT("Audio"), [](UEngine& Engine) { Engine.RemoveFrameHook(&GAudioFrameHook); }),
     true);
}

ZD_REGISTER_ENGINE_STARTUP_HOOK(Audio, 300, &StartAudio);

IAudioDevice* FEngineAudio::GetDevice()
{
    return State().Device.Get();
}

// Takes ownership of the device; a null pointer leaves the engine without one. The returned
// pointer is valid until the next install or shutdown.
IAudioDevice* FEngineAudio::InstallDevice(TUniquePtr<IAudioDevice> Device)
{
    FAudioState& Audio = State();
    // The old device goes first: OpenAL allows one device per process.
    Audio.Device.Reset();
    Audio.Device = MoveTemp(Device);
    // After an install, a shutdown and a second install the generation has gone 1, 0, 2. A voice
    // from the first device still says 1 and matches neither later state.
    Audio.Generation = Audio.Device ? Audio.NextGeneration++ : 0;
    Audio.ListenerLocation = FVector::ZeroVector;
    return Audio.Device.Get();
}

IAudioDevice* FEngineAudio::InstallBackend(EAudioBackend Backend, int32 VoiceLimit)
{
    // CreateAudioDevice below runs before InstallDevice is entered, so the old device has to be
    // released here for the two not to exist together.
    ShutdownDevice();
    return InstallDevice(CreateAudioDevice(Backend, VoiceLimit));
}

FRecordingAudioDevice* FEngineAudio::InstallRecordingDevice(int32 VoiceLimit)
{
    TUniquePtr<FRecordingAudioDevice> Device(new FRecordingAudioDevice(VoiceLimit));
    // Taken before the move, which empties Device. The state owns the object from then on.
    FRecordingAudioDevice* Recording = Device.Get();
    InstallDevice(MoveTemp(Device));
    return Recording;
}

FRecordingAudioDevice* FEngineAudio::GetRecordingAudioDevice()
{
    return dynamic_cast<FRecordingAudioDevice*>(GetDevice());
}

void FEngineAudio::ShutdownDevice()
{
    InstallDevice(TUniquePtr<IAudioDevice>());
}

uint32 FEngineAudio::GetDeviceGeneration()
{
    return State().Generation;
}

// Null covers an empty voice, a voice from an earlier device and no device at all, so callers need
// just one test before they use the handle.
IAudioDevice* FEngineAudio::GetDeviceOf(const FEngineAudioVoice& Voice)
{
    return Voice.IsValid() && Voice.Generation == State().Generation ? GetDevice() : nullptr;
}

EAudioBackend FEngineAudio::ChooseBackend(const FLaunchOptions& Options, const TCHAR* CommandLine)
{
    const auto HasSwitch = [CommandLine](const TCHAR* Name) { return CommandLine && FParse::Param(CommandLine, Name); };
    // "nosound" wins over everything. A run without rendering is silent too unless "audio" asks
    // for sound: bNullRHI with "audio" gives Default, and adding "nosound" gives Null again.
    if (HasSwitch(TEXT("nosound")) || (Options.bNullRHI && !HasSwitch(TEXT("audio"))))
    {
        return EAudioBackend::Null;
    }
    return EAudioBackend::Default;
}

void FEngineAudio::RegisterSoundLoaders()
{
    // The same loader serves both classes, so a request for the base class also finds wave files.
    FAssetLoaders::Register(USoundWave::StaticClass(), &LoadSoundAsset);
    FAssetLoaders::Register(USoundBase::StaticClass(), &LoadSoundAsset);
}

FString FEngineAudio::FindSoundFile(const FString& ObjectPath)
{
    FString PackagePath, ObjectName, Candidates[2];
    if (GetSoundFileCandidates(ObjectPath, PackagePath, ObjectName, Candidates))
    {
        for (const FString& File : Candidates)
        {
            if (FPaths::FileExists(File))
            {
                return File;
            }
        }
    }
    return FString();
}

uint32 FEngineAudio::GetWorldSoundGroup(const UWorld* World)
{
    // The added one keeps group 0 free for sounds that belong to no world: a world with ID 7 uses
    // group 8.
    return World ? World->GetUniqueID() + 1 : 0;
}

IAudioDevice* FEngineAudio::GetDeviceForWorld(const UWorld* World)
{
    IAudioDevice* Device = GetDevice();
    // A world that is being torn down gets no device, so its components can't start new sounds. A
    // null world is allowed.
    if (!Device || (World && World->IsTearingDown()))
    {
        return nullptr;
    }
    // The pause may have changed earlier in this frame; a sound started now must see it, and
    // components' UI flags must be applied before it.
    if (World)
    {
        // False limits this to the UI flags. Noticing ended sounds here could destroy components
        // while another one is in the middle of Play.
        UAudioComponent::UpdatePlayingComponents(false);
        Device->SetGamePaused(World->IsPaused());
    }
    return Device;
}

FAudioPlayParams FEngineAudio::MakePlayParams(const USoundBase& Sound, float VolumeMultiplier, float PitchMultiplier,
                                              bool bUISound, uint32 Group)
{
    FAudioPlayParams Params;
    Params.Volume = VolumeMultiplier;
    Params.Pitch = PitchMultiplier;
    Params.bLooping = Sound.IsLooping();
    Params.bUISound = bUISound;
    Params.Group = Group;
    return Params;
}

// Fills in the distance settings and returns the factor that the caller must multiply into later
// volume changes. A spatialised sound hands its location and fading to the device, so its factor
// stays 1. Without spatialisation but with attenuation, the fading is worked out once, here, and
// goes into the volume.
float FEngineAudio::ApplyAttenuation(FAudioPlayParams& Params, const FSoundAttenuationSettings& Settings,
                                     const FVector& Location)
{
    FAudioAttenuation Attenuation;
    Attenuation.InnerRadius = Settings.bAttenuate ? Settings.GetInnerRadius() : UnattenuatedRadius;
    Attenuation.FalloffDistance = Settings.bAttenuate ? Settings.FalloffDistance : 0.0f;
    if (Settings.bSpatialize)
    {
        Params.bLocated = true;
        Params.Location = Location;
        Params.Attenuation = Attenuation;
        return 1.0f;
    }
    if (!Settings.bAttenuate)
    {
        return 1.0f;
    }
    // Uses the listener location from the latest UpdateFrame, or the origin if there has been none
    // since the device was installed. A factor of 0.25 turns a volume of 0.8 into 0.2.
    const float Factor = Attenuation.Evaluate(FVector::Dist(Location, State().ListenerLocation));
    Params.Volume *= Factor;
    return Factor;
}

FEngineAudioVoice FEngineAudio::PlaySound(USoundBase& Sound, const FAudioPlayParams& Params)
{
    IAudioDevice* Device = GetDevice();
    if (!Device)
    {
        return FEngineAudioVoice();
    }
    const FAudioBufferHandle Buffer = Sound.GetAudioBuffer();
    FEngineAudioVoice Voice;
    Voice.Handle = Buffer.IsValid() ? Device->Play(Buffer, Params) : FAudioVoiceHandle();
    // Generation 0 goes with an invalid handle, whether the sound had no buffer or the device gave
    // no voice, so a failed start is an empty voice.
    Voice.Generation = Voice.Handle.IsValid() ? State().Generation : 0;
    return Voice;
}

FVector FEngineAudio::GetListenerLocation()
{
    return State().ListenerLocation;
}

void FEngineAudio::UpdateFrame(const FMinimalViewInfo& View, bool bPaused, double RealDeltaSeconds)
{
    IAudioDevice* Device = GetDevice();
    if (!Device)
    {
        return;
    }
    // Runs before Device->Update so that moved sounds and changed UI flags count in this frame. It
    // also drops ended voices, and here components may be destroyed.
    UAudioComponent::UpdatePlayingComponents();
    Device->SetGamePaused(bPaused);
    // Kept as well as sent to the device, because ApplyAttenuation needs it for sounds that are
    // not spatialised.
    State().ListenerLocation = View.Location;
    Device->SetListener(View.Location, View.Rotation.Vector(), View.Rotation.GetUpVector());
    Device->Update(RealDeltaSeconds);
}

void FEngineAudio::StopWorldSounds(const UWorld& World)
{
    if (IAudioDevice* Device = GetDevice())
    {
        // The components are not told; they find their voices silent at the next UpdateFrame.
        // Sounds in group 0 carry on.
        Device->StopGroup(GetWorldSoundGroup(&World));
    }
}
