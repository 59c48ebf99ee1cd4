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
        Log = InArgs._Log;
        LogTag = InArgs._LogTag.empty() ? "screen" : InArgs._LogTag;
        ChildSlot[InArgs._Content.Widget];
    }

    bool SupportsKeyboardFocus() const override { return bFocusable; }

    FReply OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent) override
    {
        Note("key " + InKeyEvent.GetKey().ToString().ToUtf8());
        KeysSeen.Add(InKeyEvent.GetKey());
        return FReply::Handled();
    }

    FReply OnPreviewMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent) override
    {
        Note("preview " + MouseEvent.GetEffectingButton().ToString().ToUtf8());
        return bHandlePreview ? FReply::Handled() : FReply::Unhandled();
    }

    FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent&) override
    {
        Note("down");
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
