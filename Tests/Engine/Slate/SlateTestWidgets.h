/*
 * Gives the tests two compound widgets and two small builders. STestScreen wraps whatever content
 * it is given and turns the input it receives into log entries, so a test can check which handlers
 * ran and in what order. STestBindings connects its children to its own methods through delegates:
 * a click on the button writes Status, and the first text block reads it back through its bound
 * attribute. Both do their setup in Construct, which SNew runs once the widget is already shared.
 */
#pragma once

// Widgets for the toolkit's tests, shaped like the game's screens: a focusable compound
// widget that records the handlers it sees, and helpers to build fixed-size content.
#include "SlateBasics.h"
#include "Framework/Testing/SlateTestHost.h"

#include <string>
#include <vector>

// Records every call, in order, as "<tag>:<what>".
using FCallLog = std::vector<std::string>;

class STestScreen : public SCompoundWidget
{
public:
    // With no arguments the screen takes focus, lets preview presses through and records nothing,
    // because Log is null.
    SLATE_BEGIN_ARGS(STestScreen) : _bFocusable(true), _bHandlePreview(false), _Log(nullptr) {}
    SLATE_DEFAULT_SLOT(FArguments, Content)
    SLATE_ARGUMENT(bool, bFocusable)
    SLATE_ARGUMENT(bool, bHandlePreview)
    SLATE_ARGUMENT(FCallLog*, Log)
    SLATE_ARGUMENT(std::string, LogTag)
    SLATE_END_ARGS()

    void Construct(const FArguments& InArgs)
    {
        bFocusable = InArgs._bFocusable;
        bHandlePreview = InArgs._bHandlePreview;
        // The log is borrowed, not owned: it must outlive every event this widget can still
        // receive. Several widgets may share one log, which then shows their relative order.
        Log = InArgs._Log;
        // Entries without a tag of their own read "screen:down", for example.
        LogTag = InArgs._LogTag.empty() ? "screen" : InArgs._LogTag;
        ChildSlot[InArgs._Content.Widget];
    }

    bool SupportsKeyboardFocus() const override { return bFocusable; }

    FReply OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent) override
    {
        Note("key " + InKeyEvent.GetKey().ToString().ToUtf8());
        // Kept apart from the log, so keys can be checked even when no log was passed.
        KeysSeen.Add(InKeyEvent.GetKey());
        // Handling every key stops it from bubbling to the parents.
        return FReply::Handled();
    }

    FReply OnPreviewMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent) override
    {
        Note("preview " + MouseEvent.GetEffectingButton().ToString().ToUtf8());
        // Preview events tunnel from the root down, so Handled here keeps the press from the
        // children, while Unhandled lets it travel on.
        return bHandlePreview ? FReply::Handled() : FReply::Unhandled();
    }

    FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent&) override
    {
        Note("down");
        // Unhandled on purpose: the press is recorded and still bubbles up to the parents.
        return FReply::Unhandled();
    }

    TArray<FKey> KeysSeen;

private:
    void Note(const std::string& What)
    {
        if (Log)
        {
            Log->push_back(LogTag + ":" + What);
        }
    }

    bool bFocusable = true;
    bool bHandlePreview = false;
    FCallLog* Log = nullptr;
    std::string LogTag;
};

// A leaf of fixed desired size that draws one box.
inline TSharedRef<SWidget> MakeFixedBox(float Width, float Height)
{
    return SNew(SBox).WidthOverride(Width).HeightOverride(Height)[SNew(SBorder).BorderImage(FCoreStyle::Get().GetBrush("WhiteBrush"))];
}

inline FString Utf16(const char* Text)
{
    return FString(Text);
}

// Binds its children the ways the game's screens do: attributes to const and non-const
// members, a shared-pointer key handler, raw text handlers and a click with a payload.
class STestBindings : public SCompoundWidget
{
public:
    SLATE_BEGIN_ARGS(STestBindings) : _bTitleMode(false) {}
    SLATE_ARGUMENT(bool, bTitleMode)
    SLATE_END_ARGS()

    void Construct(const FArguments& InArgs)
    {
        bTitleMode = InArgs._bTitleMode;
        bCanSupportFocus = 1;
        ChildSlot
        [
            SNew(SVerticalBox)
            + SVerticalBox::Slot().AutoHeight()[SNew(STextBlock).Text(this, &STestBindings::StatusText)]
            + SVerticalBox::Slot().AutoHeight()[SNew(STextBlock).Text(this, &STestBindings::RowLabel, 7)]
            + SVerticalBox::Slot().AutoHeight()
            [
                SAssignNew(Row, SButton).OnClicked(this, &STestBindings::OnRowClicked, 3)[SNew(SBox).HeightOverride(30)]
            ]
            + SVerticalBox::Slot().AutoHeight()
            [
                SAssignNew(Input, SEditableTextBox)
                    .OnKeyDownHandler(FOnKeyDown::CreateSP(this, &STestBindings::OnInputKeyDown))
                    .OnTextCommitted(FOnTextCommitted::CreateRaw(this, &STestBindings::OnInputTextCommitted))
            ]
        ];
    }

    // Read through the binding, so a new Status shows without anyone pushing it to the text block.
    FText StatusText() const { return FText::FromString(Status); }
    // The payload 7 bound in Construct arrives as the parameter, giving "row 7". The parameter
    // hides the member Row.
    FText RowLabel(int32 Row) { return FText::FromString(FString::Printf(TEXT("row %d"), Row)); }
    // Construct binds the payload 3, so a click leaves ClickedRow at 3 and Status at "clicked 3".
    FReply OnRowClicked(int32 InRow)
    {
        ClickedRow = InRow;
        Status = FString::Printf(TEXT("clicked %d"), InRow);
        return FReply::Handled();
    }
    FReply OnInputKeyDown(const FGeometry&, const FKeyEvent& Event)
    {
        // Up is swallowed before the box can use it; other keys go on to the box's own editing.
        return Event.GetKey() == EKeys::Up ? FReply::Handled() : FReply::Unhandled();
    }
    // Bound raw, without lifetime tracking, so the box must not commit after this widget is gone.
    // The commit type is ignored and each commit is stored.
    void OnInputTextCommitted(const FText& Text, ETextCommit::Type Type) { Committed.Add(Text.ToString()); }

    bool bTitleMode = false;
    FString Status;
    // -1 until the first click.
    int32 ClickedRow = -1;
    TArray<FString> Committed;
    TSharedPtr<SButton> Row;
    TSharedPtr<SEditableTextBox> Input;
};
