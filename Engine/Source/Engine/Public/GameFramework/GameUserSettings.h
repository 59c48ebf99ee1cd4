#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "GenericPlatform/GenericWindow.h"
#include "Templates/Function.h"
#include "GameUserSettings.generated.h"

// The video options of the run: resolution, window mode, vsync and the overall scalability
// level. Setters only record; ApplySettings hands the values to the renderer (through the
// apply hook it installs) and makes them the confirmed ones.
UCLASS()
class ENGINE_API UGameUserSettings : public UObject
{
    GENERATED_BODY()

public:
    UGameUserSettings();

    // The engine's one settings object; null while there is no engine.
    static UGameUserSettings* GetGameUserSettings();

    // 0 (low) .. 3 (epic); other values are clamped.
    void SetOverallScalabilityLevel(int32 Value);
    int32 GetOverallScalabilityLevel() const { return OverallScalabilityLevel; }

    void SetFullscreenMode(EWindowMode::Type InFullscreenMode) { FullscreenMode = InFullscreenMode; }
    EWindowMode::Type GetFullscreenMode() const { return FullscreenMode; }
    EWindowMode::Type GetLastConfirmedFullscreenMode() const { return LastConfirmedFullscreenMode; }

    // Sizes below 1 are ignored.
    void SetScreenResolution(FIntPoint Resolution);
    FIntPoint GetScreenResolution() const { return FIntPoint(ResolutionSizeX, ResolutionSizeY); }
    FIntPoint GetLastConfirmedScreenResolution() const
    {
        return FIntPoint(LastConfirmedResolutionSizeX, LastConfirmedResolutionSizeY);
    }

    void SetVSyncEnabled(bool bEnable) { bUseVSync = bEnable; }
    bool IsVSyncEnabled() const { return bUseVSync; }

    // Applies everything; with bCheckForCommandLineOverrides the -ResX=/-ResY=/-windowed/
    // -fullscreen switches win over the stored values.
    void ApplySettings(bool bCheckForCommandLineOverrides);
    void ApplyResolutionSettings(bool bCheckForCommandLineOverrides);
    void ApplyNonResolutionSettings();
    // Nothing is persisted: the game keeps its own options in its save slot.
    void SaveSettings() {}
    // Reads the [/Script/Engine.GameUserSettings] section of the engine config.
    void LoadSettings(bool bForceReload = false);
    void SetToDefaults();

    // Installed by the renderer glue: called by every Apply with the values to use.
    using FApplyHook = TFunction<void(const UGameUserSettings& Settings)>;
    static void SetApplyHook(FApplyHook Hook);

    // Engine-side: drops the settings object of an engine that is gone (test harness).
    static void ResetForNewEngine();

    int32 ResolutionSizeX = 1280;
    int32 ResolutionSizeY = 720;
    int32 LastConfirmedResolutionSizeX = 1280;
    int32 LastConfirmedResolutionSizeY = 720;
    bool bUseVSync = true;
    int32 OverallScalabilityLevel = 3;
    EWindowMode::Type FullscreenMode = EWindowMode::Windowed;
    EWindowMode::Type LastConfirmedFullscreenMode = EWindowMode::Windowed;

private:
    void ApplyCommandLineOverrides();
    void CallApplyHook();
};
