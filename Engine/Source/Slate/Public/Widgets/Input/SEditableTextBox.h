#pragma once

// A one-line text field. It holds keyboard focus; typed characters arrive as text input and
// are inserted at the caret; Backspace, Delete, Left, Right, Home and End edit and move
// (Up and Down go to the start and end); Enter commits. OnKeyDownHandler sees every key
// first and stops the box's own handling by returning Handled. Keys that type characters
// are consumed, so they never act elsewhere while the box has focus.
#include "Framework/SlateDelegates.h"
#include "Internationalization/Text.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

class SEditableTextBox : public SLeafWidget
{
public:
    SLATE_BEGIN_ARGS(SEditableTextBox)
        : _Style(&DefaultEditableTextBoxStyle()), _IsReadOnly(false), _IsCaretMovedWhenGainFocus(true), _SelectAllTextWhenFocused(false),
          _RevertTextOnEscape(false), _ClearKeyboardFocusOnCommit(true), _MinDesiredWidth(0.0f), _Justification(ETextJustify::Left)
    {
    }
    SLATE_STYLE_ARGUMENT(FEditableTextBoxStyle, Style)
    SLATE_ATTRIBUTE(FText, Text)
    SLATE_ATTRIBUTE(FText, HintText)
    SLATE_ATTRIBUTE(FSlateFontInfo, Font)
    SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
    SLATE_ATTRIBUTE(FSlateColor, BackgroundColor)
    SLATE_ATTRIBUTE(FSlateColor, ReadOnlyForegroundColor)
    SLATE_ATTRIBUTE(bool, IsReadOnly)
    SLATE_ATTRIBUTE(bool, IsCaretMovedWhenGainFocus)
    SLATE_ATTRIBUTE(bool, SelectAllTextWhenFocused)
    SLATE_ATTRIBUTE(bool, RevertTextOnEscape)
    SLATE_ATTRIBUTE(bool, ClearKeyboardFocusOnCommit)
    SLATE_ATTRIBUTE(FMargin, Padding)
    SLATE_MARGIN_OVERLOADS(Padding)
    SLATE_ATTRIBUTE(float, MinDesiredWidth)
    SLATE_ATTRIBUTE(ETextJustify::Type, Justification)
    SLATE_EVENT(FOnTextChanged, OnTextChanged)
    SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
    SLATE_EVENT(FOnKeyDown, OnKeyDownHandler)
    SLATE_EVENT(FOnKeyChar, OnKeyCharHandler)
    SLATE_END_ARGS()

    void Construct(const FArguments& InArgs);

    // Replaces the text and puts the caret at its end; does not call OnTextChanged, so a
    // text-changed handler may call it.
    void SetText(const TAttribute<FText>& InNewText);
    FText GetText() const { return FText::FromString(EditedText); }
    void SetHintText(const TAttribute<FText>& InHintText) { HintText = InHintText; }
    FText GetHintText() const { return HintText.Get(FText::GetEmpty()); }
    void SetFont(const TAttribute<FSlateFontInfo>& InFont) { Font = InFont; }
    void SetIsReadOnly(const TAttribute<bool>& InIsReadOnly) { IsReadOnly = InIsReadOnly; }
    void SetClearKeyboardFocusOnCommit(const TAttribute<bool>& InClear) { ClearKeyboardFocusOnCommit = InClear; }
    void SetForegroundColor(const TAttribute<FSlateColor>& InColor) { ForegroundColor = InColor; }
    void SetBackgroundColor(const TAttribute<FSlateColor>& InColor) { BackgroundColor = InColor; }

    // Caret position in UTF-16 code units, 0 .. text length.
    int32 GetCaretPosition() const { return CaretPosition; }
    void SetCaretPosition(int32 NewPosition);

    bool SupportsKeyboardFocus() const override { return IsEnabled(); }
    bool IsInteractable() const override { return IsEnabled(); }

    FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
    void OnFocusLost(const FFocusEvent& InFocusEvent) override;
    FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override;
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

    static const FEditableTextBoxStyle& DefaultEditableTextBoxStyle();

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    FSlateFontInfo GetFont() const { return Font.IsSet() ? Font.Get() : Style->Font; }
    FMargin GetPadding() const { return Padding.IsSet() ? Padding.Get() : Style->Padding; }
    bool CanEdit() const { return !IsReadOnly.Get(false); }
    void InsertText(const FString& Inserted);
    void DeleteRange(int32 Start, int32 End);
    void NotifyTextChanged();
    FReply Commit(ETextCommit::Type CommitType);
    FReply HandleEditingKey(const FKeyEvent& InKeyEvent);

    const FEditableTextBoxStyle* Style = nullptr;
    TAttribute<FText> BoundText;
    TAttribute<FText> HintText;
    TAttribute<FSlateFontInfo> Font;
    TAttribute<FSlateColor> ForegroundColor;
    TAttribute<FSlateColor> BackgroundColor;
    TAttribute<FSlateColor> ReadOnlyForegroundColor;
    TAttribute<bool> IsReadOnly;
    TAttribute<bool> IsCaretMovedWhenGainFocus;
    TAttribute<bool> RevertTextOnEscape;
    TAttribute<bool> ClearKeyboardFocusOnCommit;
    TAttribute<FMargin> Padding;
    TAttribute<float> MinDesiredWidth;
    FOnTextChanged OnTextChanged;
    FOnTextCommitted OnTextCommitted;
    FOnKeyDown OnKeyDownHandler;
    FOnKeyChar OnKeyCharHandler;

    FString EditedText;
    FString TextWhenFocused;
    FString TextAtLastCommit;
    int32 CaretPosition = 0;
    double LastEditTime = 0.0;
    // How far the text is scrolled left to keep the caret in view (Slate units).
    mutable float ScrollOffset = 0.0f;
};
