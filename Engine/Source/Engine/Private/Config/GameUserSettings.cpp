/*
 * Keeps one settings object per engine, fills it from the engine ini and pushes it to the game
 * through a hook. GetGameUserSettings creates the object on first use and starts again when
 * GEngine has changed. Setters only change the working values; ApplyResolutionSettings then takes
 * in command line overrides, copies size and window mode into the LastConfirmed fields and calls
 * the hook. ApplySettings does the same and saves afterwards.
 */
#include "GameFramework/GameUserSettings.h"

#include "Engine/Engine.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"

namespace
{
const TCHAR* const SettingsSection = TEXT("/Script/Engine.GameUserSettings");

struct FSettingsState
{
    // Weak, so this handle does not keep the object alive; the root set does that.
    TWeakObjectPtr<UGameUserSettings> Settings;
    TWeakObjectPtr<UEngine> Owner;
    UGameUserSettings::FApplyHook ApplyHook;
};

FSettingsState& State()
{
    static FSettingsState Instance;
    return Instance;
}
}

UGameUserSettings::UGameUserSettings()
{
}

UGameUserSettings* UGameUserSettings::GetGameUserSettings()
{
    FSettingsState& Current = State();
    if (!GEngine)
    {
        return nullptr;
    }
    // On the very first call Owner is empty, so this branch runs too and the reset finds nothing
    // to release.
    if (Current.Owner.Get() != GEngine)
    {
        ResetForNewEngine();
    }
    if (!Current.Settings.IsValid())
    {
        // Rooted: nothing reflected refers to it, and it must outlive every level's sweep.
        UGameUserSettings* Settings = NewObject<UGameUserSettings>(GEngine);
        Settings->AddToRoot();
        // Loaded before it is stored in the shared state, so callers receive an object that
        // already has its values.
        Settings->LoadSettings();
        Current.Settings = Settings;
        Current.Owner = GEngine;
    }
    return Current.Settings.Get();
}

// Unrooting lets garbage collection take the old object. ApplyHook is left alone, so a registered
// hook carries over to the next engine.
void UGameUserSettings::ResetForNewEngine()
{
    FSettingsState& Current = State();
    if (UGameUserSettings* Settings = Current.Settings.Get())
    {
        Settings->RemoveFromRoot();
    }
    Current.Settings.Reset();
    Current.Owner.Reset();
}

void UGameUserSettings::SetApplyHook(FApplyHook Hook)
{
    State().ApplyHook = MoveTemp(Hook);
}

void UGameUserSettings::SetOverallScalabilityLevel(int32 Value)
{
    OverallScalabilityLevel = FMath::Clamp(Value, 0, 3);
}

void UGameUserSettings::SetScreenResolution(FIntPoint Resolution)
{
    // Both axes must be positive or neither changes: (1920, 0) leaves the old size intact.
    if (Resolution.X > 0 && Resolution.Y > 0)
    {
        ResolutionSizeX = Resolution.X;
        ResolutionSizeY = Resolution.Y;
    }
}

void UGameUserSettings::SetToDefaults()
{
    ResolutionSizeX = LastConfirmedResolutionSizeX = 1280;
    ResolutionSizeY = LastConfirmedResolutionSizeY = 720;
    bUseVSync = true;
    OverallScalabilityLevel = 3;
    FullscreenMode = LastConfirmedFullscreenMode = EWindowMode::Windowed;
}

void UGameUserSettings::LoadSettings(bool bForceReload)
{
    // Defaults go in first, so a missing or rejected ini entry simply keeps its default.
    SetToDefaults();
    if (!GConfig)
    {
        return;
    }
    int32 Value = 0;
    // Each axis is read on its own: an ini holding only ResolutionSizeX=1920 yields 1920 by 720.
    if (GConfig->GetInt(SettingsSection, TEXT("ResolutionSizeX"), Value, GEngineIni) && Value > 0)
    {
        ResolutionSizeX = LastConfirmedResolutionSizeX = Value;
    }
    if (GConfig->GetInt(SettingsSection, TEXT("ResolutionSizeY"), Value, GEngineIni) && Value > 0)
    {
        ResolutionSizeY = LastConfirmedResolutionSizeY = Value;
    }
    if (GConfig->GetInt(SettingsSection, TEXT("FullscreenMode"), Value, GEngineIni) && Value >= 0 && Value <= 2)
    {
        FullscreenMode = LastConfirmedFullscreenMode = EWindowMode::Type(Value);
    }
    if (GConfig->GetInt(SettingsSection, TEXT("OverallScalabilityLevel"), Value, GEngineIni))
    {
        // Out-of-range levels are clamped rather than rejected, so 7 becomes 3 and -1 becomes 0.
        SetOverallScalabilityLevel(Value);
    }
    bool bVSync = true;
    if (GConfig->GetBool(SettingsSection, TEXT("bUseVSync"), bVSync, GEngineIni))
    {
        bUseVSync = bVSync;
    }
}

void UGameUserSettings::ApplyCommandLineOverrides()
{
    const TCHAR* CommandLine = FCommandLine::Get();
    int32 Size = 0;
    if (FParse::Value(CommandLine, TEXT("ResX="), Size) && Size > 0)
    {
        ResolutionSizeX = Size;
    }
    if (FParse::Value(CommandLine, TEXT("ResY="), Size) && Size > 0)
    {
        ResolutionSizeY = Size;
    }
    // Windowed is tested first and wins when both switches are present.
    if (FParse::Param(CommandLine, TEXT("windowed")))
    {
        FullscreenMode = EWindowMode::Windowed;
    }
    else if (FParse::Param(CommandLine, TEXT("fullscreen")))
    {
        FullscreenMode = EWindowMode::WindowedFullscreen;
    }
}

void UGameUserSettings::CallApplyHook()
{
    if (State().ApplyHook)
    {
        State().ApplyHook(*this);
    }
}

void UGameUserSettings::ApplyResolutionSettings(bool bCheckForCommandLineOverrides)
{
    if (bCheckForCommandLineOverrides)
    {
        ApplyCommandLineOverrides();
    }
    // Runs after the overrides, so the confirmed values include whatever the command line forced.
    LastConfirmedResolutionSizeX = ResolutionSizeX;
    LastConfirmedResolutionSizeY = ResolutionSizeY;
    LastConfirmedFullscreenMode = FullscreenMode;
    CallApplyHook();
}

void UGameUserSettings::ApplyNonResolutionSettings()
{
    // Uses the same hook as the resolution path, which gets the whole object and is not told which
    // part changed.
    CallApplyHook();
}

void UGameUserSettings::ApplySettings(bool bCheckForCommandLineOverrides)
{
    ApplyResolutionSettings(bCheckForCommandLineOverrides);
    SaveSettings();
}
