/*
 * Turns a border into a clickable widget: SBorder supplies the content slot and the painting, and
 * the button adds mouse handling, a style, and its own padding and foreground colour. The mouse
 * overrides work on one press state, bIsPressed, which IsPressed exposes. Style starts as null, so
 * Construct has to run before the button is used.
 */
#pragma once

// A clickable area around one child. OnClicked fires when the left button is released over
// the button after being pressed on it; a disabled button ignores the mouse. Buttons never
// take keyboard focus, so a click leaves focus where it was.
#include "Framework/SlateDelegates.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Layout/SBorder.h"

class SButton : public SBorder
{
public:
    // FMargin(4, 2) means 4 units at the left and right and 2 at the top and bottom. This replaces
    // the even 2 units that a plain SBorder starts with.
    SLATE_BEGIN_ARGS(SButton)
        : _ButtonStyle(&DefaultButtonStyle()), _TextStyle(&FTextBlockStyle::GetDefault()), _HAlign(HAlign_Fill), _VAlign(VAlign_Fill),
          _ContentPadding(FMargin(4.0f, 2.0f)), _ButtonColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)),
          _ForegroundColor(FSlateColor::UseForeground()), _ClickMethod(EButtonClickMethod::DownAndUp), _IsFocusable(true)
    {
    }
    SLATE_DEFAULT_SLOT(FArguments, Content)
    SLATE_STYLE_ARGUMENT(FButtonStyle, ButtonStyle)
    SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
    SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
    SLATE_ARGUMENT(EVerticalAlignment, VAlign)
    SLATE_ATTRIBUTE(FMargin, ContentPadding)
    SLATE_MARGIN_OVERLOADS(ContentPadding)
    SLATE_ATTRIBUTE(FText, Text)
    SLATE_EVENT(FOnClicked, OnClicked)
    SLATE_EVENT(FSimpleDelegate, OnPressed)
    SLATE_EVENT(FSimpleDelegate, OnReleased)
    SLATE_EVENT(FSimpleDelegate, OnHovered)
    SLATE_EVENT(FSimpleDelegate, OnUnhovered)
    SLATE_ATTRIBUTE(FSlateColor, ButtonColorAndOpacity)
    SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
    SLATE_ARGUMENT(EButtonClickMethod::Type, ClickMethod)
    // Accepted for compatibility: buttons never take keyboard focus here.
    SLATE_ARGUMENT(bool, IsFocusable)
    SLATE_END_ARGS()

    void Construct(const FArguments& InArgs);

    // A delegate holds one binding, so this replaces the earlier handler instead of adding a
    // second. Passing an unbound delegate leaves the button without a click handler.
    void SetOnClicked(FOnClicked InOnClicked) { OnClicked = InOnClicked; }
    // Null selects the default style, so Style is never null after this call. Only the pointer is
    // kept, so the caller's style must outlive its use by the button.
    void SetButtonStyle(const FButtonStyle* InButtonStyle) { Style = InButtonStyle ? InButtonStyle : &DefaultButtonStyle(); }
    // Changes only the button's own ContentPadding. The inherited SetPadding writes to the child
    // slot instead, so the two calls are not interchangeable.
    void SetContentPadding(const TAttribute<FMargin>& InContentPadding) { ContentPadding = InContentPadding; }
    bool IsPressed() const { return bIsPressed; }

    // Only while enabled: a disabled button never shows as hovered.
    bool IsHovered() const override { return IsEnabled() && SBorder::IsHovered(); }
    bool IsInteractable() const override { return IsEnabled(); }
    bool SupportsKeyboardFocus() const override { return false; }

    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseLeave(const FPointerEvent& MouseEvent) override;
    // Capture can go away without a button release, so a press can end here as well as in
    // OnMouseButtonUp.
    void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;

    static const FButtonStyle& DefaultButtonStyle();

private:
    const FSlateBrush* GetBorderBrush() const;
    FSlateColor GetButtonForeground() const;
    FMargin GetCombinedPadding() const;

    // Not owned. SetButtonStyle can swap it at any time, so don't hold on to brushes or colours
    // taken from the earlier style.
    const FButtonStyle* Style = nullptr;
    TAttribute<FMargin> ContentPadding;
    TAttribute<FSlateColor> ButtonForeground;
    FOnClicked OnClicked;
    FSimpleDelegate OnPressed;
    FSimpleDelegate OnReleased;
    FSimpleDelegate OnHovered;
    FSimpleDelegate OnUnhovered;
    EButtonClickMethod::Type ClickMethod = EButtonClickMethod::DownAndUp;
    bool bIsPressed = false;
};
