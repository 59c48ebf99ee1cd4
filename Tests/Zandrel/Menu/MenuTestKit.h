#pragma once

// A headless run of the game with the menu it opens: fixed 60 Hz step, recording audio, the
// game's own game instance and game mode on the "Main" map, and a UI host to paint and click.
#include "CoreMinimal.h"
#include "Framework/Testing/SlateTestHost.h"
#include "Harness/EngineTestHarness.h"
#include "ZDMenu.h"

#include <memory>

class AZDGameMode;
class UZDGameInstance;
class FRecordingAudioDevice;
class STextBlock;

class FMenuRun
{
public:
    FMenuRun();

    // Starts the level and steps until the title menu is up.
    bool Start();

    AZDGameMode* Mode() const;
    UZDGameInstance* Instance() const;
    TSharedPtr<SZDMenu> Menu() const;
    FRecordingAudioDevice* Audio() const { return AudioDevice; }
    int32 ClickSounds() const;

    // Replaces the open menu by one in the given mode, switched to Screen, painted once.
    TSharedPtr<SZDMenu> Open(bool bTitle, EZDMenuScreen Screen);

    void Paint() { Host->Frame(); }
    // Paints, then clicks the centre of the first painted text block containing Text; false
    // when there is none.
    bool ClickText(const FString& Text, const FKey& Button = EKeys::LeftMouseButton);
    // Text of the first text block containing Substring after a paint; empty when none.
    FString TextOf(const FString& Substring);
    // After a paint: the text block on the same row as the block reading exactly Label, to its
    // right, reading exactly Text (any text when Text is empty; the leftmost one then).
    TSharedPtr<STextBlock> RowText(const FString& Label, const FString& Text = FString());
    bool ClickRow(const FString& Label, const FString& Text = FString(), const FKey& Button = EKeys::LeftMouseButton);

    bool SlotExists(const TCHAR* Slot) const;
    void DeleteSlot(const TCHAR* Slot) const;

    FEngineTestHarness Harness;
    std::unique_ptr<FSlateTestHost> Host;

private:
    FRecordingAudioDevice* AudioDevice = nullptr;
};
