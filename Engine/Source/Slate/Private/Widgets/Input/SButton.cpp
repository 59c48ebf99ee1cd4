/*
 * Implements a button as an SBorder whose brush, foreground and padding are bound to methods that
 * read its current state. A left press sets bIsPressed and captures the mouse, and the release
 * clears it and fires the click if the cursor is still over the button. With the MouseDown click
 * method the click fires on the press and no capture is taken. Losing the capture cancels a press
 * without a click.
 */
#include "Widgets/Input/SButton.h"

#include "Styling/CoreStyle.h"
#include "Widgets/Text/STextBlock.h"

const FButtonStyle& SButton::DefaultButtonStyle()
{
    return FCoreStyle::Get().GetWidgetStyle<FButtonStyle>(FName(TEXT("Button")));
}

void SButton::Construct(const FArguments& InArgs)
{
    // Just the address is kept, so a style passed in must outlive the button.
    Style = InArgs._ButtonStyle ? InArgs._ButtonStyle : &DefaultButtonStyle();
    ContentPadding = InArgs._ContentPadding;
    ButtonForeground = InArgs._ForegroundColor;
    OnClicked = InArgs._OnClicked;
    OnPressed = InArgs._OnPressed;
    OnReleased = InArgs._OnReleased;
    OnHovered = InArgs._OnHovered;
    OnUnhovered = InArgs._OnUnhovered;
    ClickMethod = InArgs._ClickMethod;

    TSharedRef<SWidget> Content = InArgs._Content.Widget;
    // Text, when set, replaces any content widget that was also given.
    if (InArgs._Text.IsSet())
    {
        Content = SNew(STextBlock).Text(InArgs._Text).TextStyle(InArgs._TextStyle);
    }

    SBorder::Construct(SBorder::FArguments()
                           .BorderImage(this, &SButton::GetBorderBrush)
                           .BorderBackgroundColor(InArgs._ButtonColorAndOpacity)
                           .ForegroundColor(this, &SButton::GetButtonForeground)
                           .Padding(this, &SButton::GetCombinedPadding)
                           .HAlign(InArgs._HAlign)
                           .VAlign(InArgs._VAlign)[Content]);
}

// The order of the tests sets the priority: disabled, then pressed, then hovered, then normal.
const FSlateBrush* SButton::GetBorderBrush() const
{
    if (!IsEnabled())
    {
        return &Style->Disabled;
    }
    if (bIsPressed)
    {
        return &Style->Pressed;
    }
    return IsHovered() ? &Style->Hovered : &Style->Normal;
}

// A colour specified on the button wins in every state; otherwise the style's colour is chosen in
// the same order as in GetBorderBrush.
FSlateColor SButton::GetButtonForeground() const
{
    const FSlateColor Own = ButtonForeground.Get(FSlateColor::UseForeground());
    if (Own.IsColorSpecified())
    {
        return Own;
    }
    if (!IsEnabled())
    {
        return Style->DisabledForeground;
    }
    if (bIsPressed)
    {
        return Style->PressedForeground;
    }
    return IsHovered() ? Style->HoveredForeground : Style->NormalForeground;
}

// Adds the two margins side by side: a content padding of 4 on the left with a pressed padding of
// 3 gives 7.
FMargin SButton::GetCombinedPadding() const
{
    return ContentPadding.Get(FMargin()) + (bIsPressed ? Style->PressedPadding : Style->NormalPadding);
}

FReply SButton::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (!IsEnabled() || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
    {
        return FReply::Unhandled();
    }
    bIsPressed = true;
    OnPressed.ExecuteIfBound();
    if (ClickMethod == EButtonClickMethod::MouseDown)
    {
        // The press is over before the click handler runs. The matching release then finds
        // bIsPressed false and is left unhandled, so OnReleased does not fire.
        bIsPressed = false;
        return OnClicked.IsBound() ? OnClicked.Execute() : FReply::Handled();
    }
    // Capture brings the release here even when the cursor has left the button, so bIsPressed
    // cannot stay set.
    return FReply::Handled().CaptureMouse(AsShared());
}

// The second press of a quick pair arrives as a double click, and without this it would be lost.
FReply SButton::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    return OnMouseButtonDown(MyGeometry, MouseEvent);
}

// Releasing outside the button fires OnReleased but not OnClicked. The button is checked again for
// being enabled, since it may have been disabled during the press.
FReply SButton::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bIsPressed)
    {
        return FReply::Unhandled();
    }
    bIsPressed = false;
    OnReleased.ExecuteIfBound();
    FReply Reply = FReply::Handled();
    if (IsEnabled() && MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()) && OnClicked.IsBound())
    {
        // The handler may remove this button and its whole screen: the application holds
        // them until the dispatch ends, and nothing here touches them afterwards.
        Reply = OnClicked.Execute();
        // The button has used the release whatever the handler answers, so an unhandled reply is
        // turned into a handled one.
        if (!Reply.IsEventHandled())
        {
            Reply = FReply::Handled();
        }
    }
    return Reply.ReleaseMouseCapture();
}

void SButton::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    OnHovered.ExecuteIfBound();
}

void SButton::OnMouseLeave(const FPointerEvent& MouseEvent)
{
    OnUnhovered.ExecuteIfBound();
}

void SButton::OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent)
{
    bIsPressed = false;
}
