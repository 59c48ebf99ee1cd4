/*
 * Runs a Slate text console and two of the game mode's commands. A committed line is trimmed,
 * stored in the history, echoed to the log and passed to the game mode, whose reply is logged
 * beneath the echo. The widget holds the game mode weakly, so each use fetches the pointer again
 * and copes with its absence. The last two functions belong to the game mode: one damages enemies
 * in the world, the other places new ones ahead of the player, and both return the text to show.
 */
#include "ZDConsole.h"

#include "Brushes/SlateColorBrush.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/Events.h"
#include "InputCoreTypes.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "EngineUtils.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Zandrel.h"
#include "ZDCharacter.h"
#include "ZDEnemy.h"
#include "ZDGameMode.h"

namespace
{
const FLinearColor PanelColor(0.0f, 0.01f, 0.03f, 0.88f);
const FLinearColor ReplyColor(0.8f, 1.0f, 0.85f, 1.0f);
// The log gets a fixed height so that a growing history scrolls inside it instead of pushing the
// input line down.
constexpr float LogHeight = 220.0f;

const FSlateBrush* WhiteBrush()
{
    // The border keeps only a pointer to its brush, so the brush is static and outlives each
    // widget using it. Plain white lets the border's background colour show unchanged.
    static const FSlateColorBrush Brush(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
    return &Brush;
}
}

SZDConsole::~SZDConsole() = default;

void SZDConsole::Construct(const FArguments& InArgs)
{
    GameMode = InArgs._GameMode;

    // Focus is kept on commit so that several commands can be typed in a row. The key handler is
    // bound on the text box because that is the widget holding focus.
    ChildSlot
    [
        SNew(SBorder)
        .BorderImage(WhiteBrush())
        .BorderBackgroundColor(PanelColor)
        .Padding(FMargin(16.0f, 10.0f, 16.0f, 10.0f))
        [
            SNew(SVerticalBox)
            + SVerticalBox::Slot()
            .AutoHeight()
            [
                SNew(STextBlock)
                .Text(FText::FromString(TEXT("BOSUN CONSOLE   (~ to close, Up/Down for history)")))
                .Font(FCoreStyle::GetDefaultFontStyle("Bold", 14))
                .ColorAndOpacity(ZDColors::Gold)
            ]
            + SVerticalBox::Slot()
            .AutoHeight()
            .Padding(FMargin(0.0f, 6.0f, 0.0f, 6.0f))
            [
                SNew(SBox)
                .HeightOverride(LogHeight)
                [
                    SAssignNew(ScrollBox, SScrollBox)
                    + SScrollBox::Slot()
                    [
                        SAssignNew(LinesBox, SVerticalBox)
                    ]
                ]
            ]
            + SVerticalBox::Slot()
            .AutoHeight()
            [
                SAssignNew(InputBox, SEditableTextBox)
                .Font(FCoreStyle::GetDefaultFontStyle("Mono", 16))
                .HintText(FText::FromString(TEXT("type a command... (try: bosun, then help)")))
                .ClearKeyboardFocusOnCommit(false)
                .OnTextChanged(this, &SZDConsole::OnInputTextChanged)
                .OnTextCommitted(this, &SZDConsole::OnInputTextCommitted)
                .OnKeyDownHandler(SharedThis(this), &SZDConsole::OnInputKeyDown)
            ]
        ]
    ];

    // Must follow the layout above, since AddLine uses LinesBox and ScrollBox without checking
    // them.
    AddLine(TEXT("Welcome! Type 'bosun' to unlock cheats, then 'help'."), ZDColors::Pink);
}

void SZDConsole::AddLine(const FString& Text, const FLinearColor& Color)
{
    LinesBox->AddSlot()
    .AutoHeight()
    [
        SNew(STextBlock)
        .Text(FText::FromString(Text))
        .Font(FCoreStyle::GetDefaultFontStyle("Mono", 13))
        .ColorAndOpacity(Color)
        .AutoWrapText(true)
    ];
    ScrollBox->ScrollToEnd();
}

void SZDConsole::FocusInput()
{
    // Does nothing before Construct has made the input box or when Slate is not running.
    if (InputBox.IsValid() && FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetKeyboardFocus(InputBox, EFocusCause::SetDirectly);
    }
}

void SZDConsole::OnInputTextChanged(const FText& NewText)
{
    // The toggle key types its character into the line before the key handler closes us.
    const FString Text = NewText.ToString();
    // This test also ends the recursion: setting the text can raise the change event again, but
    // the cleaned text holds neither character. "sp`awn" becomes "spawn" and the second pass
    // leaves it alone.
    if (Text.Contains(TEXT("`"), ESearchCase::CaseSensitive) || Text.Contains(TEXT("~"), ESearchCase::CaseSensitive))
    {
        InputBox->SetText(FText::FromString(
            Text.Replace(TEXT("`"), TEXT(""), ESearchCase::CaseSensitive).Replace(TEXT("~"), TEXT(""), ESearchCase::CaseSensitive)));
    }
}

void SZDConsole::OnInputTextCommitted(const FText& Text, ETextCommit::Type CommitType)
{
    // A text box also commits when it loses focus. Only Enter may run a command, or clicking
    // elsewhere would execute a half-typed line.
    if (CommitType != ETextCommit::OnEnter)
    {
        return;
    }
    const FString Line = Text.ToString().TrimStartAndEnd();
    InputBox->SetText(FText::GetEmpty());
    if (Line.IsEmpty())
    {
        return;
    }
    // Repeated lines and "clear" are recorded too. Resetting the index makes the next Up start
    // from the newest entry.
    History.Add(Line);
    HistoryIndex = INDEX_NONE;
    AddLine(TEXT("> ") + Line, ZDColors::Cyan);
    if (FCString::Stricmp(*Line, TEXT("clear")) == 0)
    {
        // The echo was added just before, so it is wiped along with the rest and the log ends up
        // empty. The history stays.
        LinesBox->ClearChildren();
        return;
    }
    // "close" makes the game mode drop the console while we are still in its handler.
    const TSharedRef<SZDConsole> KeepAlive = SharedThis(this);
    // If the game mode is gone, the line has been echoed and recorded but gets no reply.
    if (AZDGameMode* Mode = GameMode.Get())
    {
        const FString Reply = Mode->RunConsoleCommand(Line);
        if (!Reply.IsEmpty())
        {
            AddLine(Reply, ReplyColor);
        }
    }
}

FReply SZDConsole::OnInputKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey Key = InKeyEvent.GetKey();
    if (Key == EKeys::Tilde || Key == EKeys::Escape)
    {
        if (AZDGameMode* Mode = GameMode.Get())
        {
            Mode->ToggleConsole();
        }
        // Reported as handled even without a game mode, so the text box does not process the
        // closing key itself.
        return FReply::Handled();
    }
    if (History.Num() == 0 || (Key != EKeys::Up && Key != EKeys::Down))
    {
        // Leaves ordinary typing to the text box, along with the arrow keys while there is no
        // history.
        return FReply::Unhandled();
    }
    if (Key == EKeys::Up)
    {
        // With three entries, repeated Up gives indexes 2, 1, 0 and then stays at 0.
        HistoryIndex = HistoryIndex == INDEX_NONE ? History.Num() - 1 : FMath::Max(HistoryIndex - 1, 0);
    }
    else if (HistoryIndex != INDEX_NONE)
    {
        ++HistoryIndex;
        // Stepping past the newest entry returns to the fresh line: with three entries, Down from
        // 2 reaches 3 and becomes INDEX_NONE.
        if (HistoryIndex >= History.Num())
        {
            HistoryIndex = INDEX_NONE;
        }
    }
    // INDEX_NONE is not a valid index, so the fresh line is shown as empty text.
    InputBox->SetText(FText::FromString(History.IsValidIndex(HistoryIndex) ? History[HistoryIndex] : FString()));
    return FReply::Handled();
}

namespace
{
// Ties a typed word to an enemy kind. The same word is printed in the reply, so its spelling here
// is visible to the player.
struct FSpawnKindWord
{
    const TCHAR* Word;
    EZDEnemyKind Kind;
};

// In the order they are matched; the fan boss is not spawnable.
constexpr FSpawnKindWord SpawnKindWords[] = {
    {TEXT("bitling"), EZDEnemyKind::Bitling}, {TEXT("grunt"), EZDEnemyKind::Grunt},
    {TEXT("zapper"), EZDEnemyKind::Zapper},   {TEXT("chonk"), EZDEnemyKind::Chonk},
    {TEXT("zipper"), EZDEnemyKind::Zipper},   {TEXT("boss"), EZDEnemyKind::Boss},
};
constexpr int32 MaxConsoleSpawns = 30;
constexpr double SpawnAhead = 600.0;
constexpr double SpawnSpacing = 120.0;
constexpr float KillAllDamage = 99999.0f;
constexpr float KillAllImpact = 20.0f;
}

FString AZDGameMode::ConsoleKillAll()
{
    // Taken first: a death may set off neighbours, and each is checked again when its turn comes.
    TArray<TWeakObjectPtr<AZDEnemy>> Enemies;
    for (TActorIterator<AZDEnemy> It(GetWorld()); It; ++It)
    {
        Enemies.Add(*It);
    }
    int32 Popped = 0;
    for (const TWeakObjectPtr<AZDEnemy>& Weak : Enemies)
    {
        AZDEnemy* Enemy = Weak.Get();
        // Skips enemies destroyed since the list was built and those whose LifeState has moved on
        // from 1, perhaps through an earlier hit in this loop. Neither adds to the count.
        if (!Enemy || Enemy->LifeState != 1)
        {
            continue;
        }
        Enemy->EnemyTakeDamage(Enemy->EnemyLocation(), FVector::ZeroVector, KillAllDamage, KillAllImpact, INDEX_NONE);
        ++Popped;
    }
    return FString::Printf(TEXT("Popped %d enemies."), Popped);
}

FString AZDGameMode::ConsoleSpawn(const TArray<FString>& Words, const AZDCharacter& Player)
{
    // Words[0] is the command itself, Words[1] the kind and Words[2] an optional count.
    if (Words.Num() < 2)
    {
        return TEXT("spawn <bitling|grunt|zapper|chonk|zipper|boss> [count]");
    }
    const FSpawnKindWord* Match = nullptr;
    for (const FSpawnKindWord& Entry : SpawnKindWords)
    {
        if (FCString::Stricmp(*Words[1], Entry.Word) == 0)
        {
            // Points into the constant table, so it stays valid after the loop.
            Match = &Entry;
            break;
        }
    }
    if (!Match)
    {
        return TEXT("Unknown enemy. Try bitling, grunt, zapper, chonk, zipper or boss.");
    }
    // Atoi yields 0 for text that is not a number, which the clamp raises to 1. A count of 50
    // becomes 30, and a missing count means 1.
    const int32 Count = Words.Num() > 2 ? FMath::Clamp(FCString::Atoi(*Words[2]), 1, MaxConsoleSpawns) : 1;

    FVector Forward = Player.GetControlRotation().Vector();
    Forward.Z = 0.0;
    // Looking straight up or down leaves almost no horizontal direction. Forward is then zero,
    // which cancels both offsets below and puts the spawns at the player's X and Y.
    Forward = Forward.SizeSquared() < 1e-8 ? FVector::ZeroVector : Forward.GetSafeNormal();
    const USceneComponent* Root = Player.GetRootComponent();
    const FVector Base = Root ? Root->GetComponentLocation() : FVector::ZeroVector;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // A row across the view, centred on the point ahead.
        const double T = double(Index) - double(Count) * 0.5;
        // (Forward.Y, -Forward.X) is Forward turned by a right angle, so T moves along the row
        // without changing the distance ahead. Z is fixed at 0, whatever the player's height.
        const FVector Location(Base.X + Forward.X * SpawnAhead + T * Forward.Y * SpawnSpacing,
                               Base.Y + Forward.Y * SpawnAhead - T * Forward.X * SpawnSpacing, 0.0);
        if (AZDEnemy* Enemy = AZDEnemy::SpawnEnemy(GetWorld(), Match->Kind, Location, 0.0f))
        {
            // Belongs to no room, so it never holds up a room's waves.
            Enemy->RoomIndex = -1;
        }
    }
    return FString::Printf(TEXT("Spawned %d %s."), Count, Match->Word);
}
