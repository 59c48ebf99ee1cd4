/*
 * Drives a running game and its Slate menu for tests. The constructor installs the recording audio
 * device, Start loads the map and creates the UI host, and the lookups and clicks then work on
 * what that host has painted. Start has to succeed before Open, ClickText, TextOf or RowText are
 * used, because they reach through Host without checking it. The menu is read from the game mode
 * on each call, so a pointer kept from before Open may belong to a menu that has been replaced.
 */
#include "MenuTestKit.h"

#include "Audio/EngineAudio.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "Kismet/GameplayStatics.h"
#include "Widgets/Text/STextBlock.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"

namespace
{
FEngineTestHarnessOptions MenuOptions()
{
    FEngineTestHarnessOptions Options;
    Options.FixedStepHz = 60.0;
    return Options;
}
}

FMenuRun::FMenuRun() : Harness(MenuOptions())
{
    AudioDevice = FEngineAudio::InstallRecordingDevice();
}

bool FMenuRun::Start()
{
    if (!Harness.IsReady() ||
        !Harness.StartMap(TEXT("Main"), AZDGameMode::StaticClass(), UZDGameInstance::StaticClass()))
    {
        return false;
    }
    // Success is judged by the menu the game mode holds after these two frames and one paint, so a
    // map that loads without a menu still gives false.
    Harness.StepFrames(2);
    Host = std::make_unique<FSlateTestHost>();
    Host->Frame();
    return Menu().IsValid();
}

AZDGameMode* FMenuRun::Mode() const
{
    return Harness.GetGameMode<AZDGameMode>();
}

UZDGameInstance* FMenuRun::Instance() const
{
    return Cast<UZDGameInstance>(Harness.GetGameInstance());
}

TSharedPtr<SZDMenu> FMenuRun::Menu() const
{
    AZDGameMode* GameMode = Mode();
    return GameMode ? GameMode->Menu : nullptr;
}

int32 FMenuRun::ClickSounds() const
{
    // Plays of this sound count whatever started them, so compare the number before and after a
    // click.
    return AudioDevice ? int32(AudioDevice->GetPlaysOf(TEXT("SFX_Pickup")).size()) : 0;
}

TSharedPtr<SZDMenu> FMenuRun::Open(bool bTitle, EZDMenuScreen Screen)
{
    AZDGameMode* GameMode = Mode();
    if (!GameMode)
    {
        return nullptr;
    }
    GameMode->CloseMenu();
    GameMode->ShowMenu(bTitle);
    TSharedPtr<SZDMenu> Opened = GameMode->Menu;
    if (Opened && Screen != Opened->CurrentScreen)
    {
        Opened->ShowScreen(Screen);
    }
    Host->Frame();
    return Opened;
}

bool FMenuRun::ClickText(const FString& Text, const FKey& Button)
{
    Host->Frame();
    const TSharedPtr<STextBlock> Block = Host->FindTextBlock(Text);
    if (!Block)
    {
        return false;
    }
    Host->ClickWidget(*Block, Button);
    return true;
}

FString FMenuRun::TextOf(const FString& Substring)
{
    Host->Frame();
    const TSharedPtr<STextBlock> Block = Host->FindTextBlock(Substring);
    return Block ? Block->GetText().ToString() : FString();
}

bool FMenuRun::SlotExists(const TCHAR* Slot) const
{
    return UGameplayStatics::DoesSaveGameExist(Slot, 0);
}

void FMenuRun::DeleteSlot(const TCHAR* Slot) const
{
    UGameplayStatics::DeleteGameInSlot(Slot, 0);
}

// Both passes over the blocks use the same paint, so the centres compared come from one layout.
TSharedPtr<STextBlock> FMenuRun::RowText(const FString& Label, const FString& Text)
{
    Host->Frame();
    TSharedPtr<STextBlock> LabelBlock;
    const TArray<TSharedRef<STextBlock>> Blocks = Host->FindWidgets<STextBlock>();
    for (const TSharedRef<STextBlock>& Block : Blocks)
    {
        if (Block->GetText().ToString() == Label)
        {
            LabelBlock = Block;
            break;
        }
    }
    if (!LabelBlock)
    {
        return nullptr;
    }
    const FVector2D LabelCentre = Host->CenterOf(*LabelBlock);
    TSharedPtr<STextBlock> Best;
    double BestX = 0.0;
    for (const TSharedRef<STextBlock>& Block : Blocks)
    {
        const FVector2D Centre = Host->CenterOf(*Block);
        // Centres less than 12 units apart vertically share a row: a label at Y 100 accepts 111
        // and refuses 112.
        const bool bSameRow = FMath::Abs(Centre.Y - LabelCentre.Y) < 12.0;
        const bool bMatches = Text.IsEmpty() || Block->GetText().ToString() == Text;
        // While Best is unset the first candidate gets in whatever BestX holds; later ones must
        // lie further left. With the label at X 100 and matches at 300, 220 and 260, Best goes to
        // 300, then 220, and 260 is refused.
        if (Block != LabelBlock && bSameRow && Centre.X > LabelCentre.X && bMatches && (!Best || Centre.X < BestX))
        {
            Best = Block;
            BestX = Centre.X;
        }
    }
    return Best;
}

bool FMenuRun::ClickRow(const FString& Label, const FString& Text, const FKey& Button)
{
    const TSharedPtr<STextBlock> Block = RowText(Label, Text);
    if (!Block)
    {
        return false;
    }
    Host->ClickWidget(*Block, Button);
    return true;
}
