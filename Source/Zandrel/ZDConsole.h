#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Templates/SharedPointer.h"
#include "Types/SlateEnums.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class AZDGameMode;
class SEditableTextBox;
class SScrollBox;
class SVerticalBox;
struct FGeometry;
struct FKeyEvent;

// The cheat console: a log of replies over one input line; every line but "clear" goes to
// the game mode's command interpreter. The input line, not the console, takes keyboard focus.
class SZDConsole : public SCompoundWidget
{
public:
    SLATE_BEGIN_ARGS(SZDConsole) {}
    SLATE_ARGUMENT(TWeakObjectPtr<AZDGameMode>, GameMode)
    SLATE_END_ARGS()

    ~SZDConsole() override;

    void Construct(const FArguments& InArgs);

    // Appends one line to the log and keeps the newest line in view.
    void AddLine(const FString& Text, const FLinearColor& Color);
    // Gives the input line keyboard focus.
    void FocusInput();

    void OnInputTextChanged(const FText& NewText);
    void OnInputTextCommitted(const FText& Text, ETextCommit::Type CommitType);
    FReply OnInputKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);

    TWeakObjectPtr<AZDGameMode> GameMode;
    TSharedPtr<SEditableTextBox> InputBox;
    // One text block per line, oldest first.
    TSharedPtr<SVerticalBox> LinesBox;
    TSharedPtr<SScrollBox> ScrollBox;
    // Committed lines, oldest first; never trimmed.
    TArray<FString> History;
    // The entry shown in the input line; -1 for the fresh line.
    int32 HistoryIndex = INDEX_NONE;
};
