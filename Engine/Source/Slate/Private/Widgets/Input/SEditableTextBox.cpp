/*
 * Implements a single-line text box that edits its own string, EditedText, around one caret
 * position. Keys move the caret, delete, commit or revert, while typed text arrives separately as
 * character events. Each edit updates the string and caret first and then notifies the listener,
 * which may replace the text. Two snapshots taken on focus serve Escape and the commit on focus
 * loss. Painting scrolls the text to keep the caret in view, and mouse clicks use that same scroll
 * offset to find the caret position.
 */
#include "Widgets/Input/SEditableTextBox.h"

#include "Application/SlateApplicationBase.h"
#include "Fonts/FontCache.h"
#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"
#include "Styling/WidgetStyle.h"

#include <cmath>

namespace
{
// Reserved in both the desired width and the scrolling room, so that a caret after the last
// character still fits.
constexpr float CaretWidth = 1.5f;
// Seconds for a full blink: the caret shows for the first half and hides for the second.
constexpr double CaretBlinkPeriod = 1.0;

// Keys that type a character: while the box has focus they belong to it.
bool IsTypingKey(const FKeyEvent& InKeyEvent)
{
    // A key held with Control, Alt or Command is a shortcut rather than text, so it is left for
    // others to handle. Shift is not tested, since it still types a character.
    if (InKeyEvent.IsControlDown() || InKeyEvent.IsAltDown() || InKeyEvent.IsCommandDown())
    {
        return false;
    }
    const FKey& Key = InKeyEvent.GetKey();
    const FString Name = Key.ToString();
    // Letter keys are recognised by their one-letter names; the other typing keys are listed in
    // the table below.
    if (Name.Len() == 1 && ((Name[0] >= 'A' && Name[0] <= 'Z') || (Name[0] >= 'a' && Name[0] <= 'z')))
    {
        return true;
    }
    static const FKey TypingKeys[] = {
        EKeys::Zero,       EKeys::One,         EKeys::Two,         EKeys::Three,       EKeys::Four,       EKeys::Five,
        EKeys::Six,        EKeys::Seven,       EKeys::Eight,       EKeys::Nine,        EKeys::SpaceBar,   EKeys::Semicolon,
        EKeys::Equals,     EKeys::Comma,       EKeys::Underscore,  EKeys::Hyphen,      EKeys::Period,     EKeys::Slash,
        EKeys::Tilde,      EKeys::LeftBracket, EKeys::Backslash,   EKeys::RightBracket, EKeys::Apostrophe, EKeys::NumPadZero,
        EKeys::NumPadOne,  EKeys::NumPadTwo,   EKeys::NumPadThree, EKeys::NumPadFour,  EKeys::NumPadFive, EKeys::NumPadSix,
        EKeys::NumPadSeven, EKeys::NumPadEight, EKeys::NumPadNine,  EKeys::Multiply,    EKeys::Add,        EKeys::Subtract,
        EKeys::Decimal,    EKeys::Divide,
    };
    for (const FKey& TypingKey : TypingKeys)
    {
        if (TypingKey == Key)
        {
            return true;
        }
    }
    return false;
}

// Falls back to zero so that text and caret can be set before an application exists.
double Now()
{
    return FSlateApplicationBase::IsInitialized() ? FSlateApplicationBase::Get().GetCurrentTime() : 0.0;
}
}

const FEditableTextBoxStyle& SEditableTextBox::DefaultEditableTextBoxStyle()
{
    return FCoreStyle::Get().GetWidgetStyle<FEditableTextBoxStyle>(FName(TEXT("NormalEditableTextBox")));
}

void SEditableTextBox::Construct(const FArguments& InArgs)
{
    Style = InArgs._Style ? InArgs._Style : &DefaultEditableTextBoxStyle();
    BoundText = InArgs._Text;
    HintText = InArgs._HintText;
    Font = InArgs._Font;
    ForegroundColor = InArgs._ForegroundColor;
    BackgroundColor = InArgs._BackgroundColor;
    ReadOnlyForegroundColor = InArgs._ReadOnlyForegroundColor;
    IsReadOnly = InArgs._IsReadOnly;
    IsCaretMovedWhenGainFocus = InArgs._IsCaretMovedWhenGainFocus;
    RevertTextOnEscape = InArgs._RevertTextOnEscape;
    ClearKeyboardFocusOnCommit = InArgs._ClearKeyboardFocusOnCommit;
    Padding = InArgs._Padding;
    MinDesiredWidth = InArgs._MinDesiredWidth;
    OnTextChanged = InArgs._OnTextChanged;
    OnTextCommitted = InArgs._OnTextCommitted;
    OnKeyDownHandler = InArgs._OnKeyDownHandler;
    OnKeyCharHandler = InArgs._OnKeyCharHandler;
    // Editing, painting and commits work on this plain copy, not on the attribute. The caret
    // starts after the last character.
    EditedText = BoundText.Get(FText::GetEmpty()).ToString();
    CaretPosition = EditedText.Len();
}

// Does not fire OnTextChanged, which is what lets a change handler call it without recursing. The
// caret goes to the end, wherever it was before.
void SEditableTextBox::SetText(const TAttribute<FText>& InNewText)
{
    BoundText = InNewText;
    EditedText = InNewText.Get(FText::GetEmpty()).ToString();
    CaretPosition = EditedText.Len();
    LastEditTime = Now();
}

// Clamps to the text, so callers may step past either end: with 5 characters, -1 becomes 0 and 9
// becomes 5. Updating LastEditTime makes the caret visible straight after a move.
void SEditableTextBox::SetCaretPosition(int32 NewPosition)
{
    CaretPosition = NewPosition < 0 ? 0 : (NewPosition > EditedText.Len() ? EditedText.Len() : NewPosition);
    LastEditTime = Now();
}

// Call this last, once EditedText and CaretPosition agree, because the handler may replace both.
void SEditableTextBox::NotifyTextChanged()
{
    LastEditTime = Now();
    // A handler may SetText (filtering what was typed); the box then shows that text.
    OnTextChanged.ExecuteIfBound(FText::FromString(EditedText));
}

// Splits the text at the caret: inserting l into helo at caret 3 joins hel, l and o, and moves the
// caret to 4.
void SEditableTextBox::InsertText(const FString& Inserted)
{
    EditedText = EditedText.Left(CaretPosition) + Inserted + EditedText.Mid(CaretPosition);
    CaretPosition += Inserted.Len();
    NotifyTextChanged();
}

// Removes the characters from Start up to but not including End. Backspace at the start asks for
// -1 to 0, and Delete at the end of 5 characters asks for 5 to 6; both are ignored without a
// notification.
void SEditableTextBox::DeleteRange(int32 Start, int32 End)
{
    if (Start < 0 || End > EditedText.Len() || Start >= End)
    {
        return;
    }
    EditedText = EditedText.Left(Start) + EditedText.Mid(End);
    CaretPosition = Start;
    NotifyTextChanged();
}

FReply SEditableTextBox::Commit(ETextCommit::Type CommitType)
{
    // Recorded before the handler runs, so that if the handler moves the focus, OnFocusLost does
    // not report the same text again.
    TextAtLastCommit = EditedText;
    OnTextCommitted.ExecuteIfBound(FText::FromString(EditedText), CommitType);
    // Focus is given up after Enter unless the option says otherwise; an unset option counts as
    // true.
    if (CommitType == ETextCommit::OnEnter && ClearKeyboardFocusOnCommit.Get(true))
    {
        return FReply::Handled().ClearUserFocus(EFocusCause::SetDirectly);
    }
    return FReply::Handled();
}

FReply SEditableTextBox::OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent)
{
    // TextWhenFocused is what Escape restores, and TextAtLastCommit is what OnFocusLost compares
    // with. Enter updates the second but not the first, so Escape goes back to the text at focus
    // time even after a commit.
    TextWhenFocused = EditedText;
    TextAtLastCommit = EditedText;
    if (IsCaretMovedWhenGainFocus.Get(true))
    {
        CaretPosition = EditedText.Len();
    }
    LastEditTime = Now();
    return FReply::Handled();
}

void SEditableTextBox::OnFocusLost(const FFocusEvent& InFocusEvent)
{
    // Text already committed (by Enter, which may be what cleared the focus) is not
    // reported again.
    if (EditedText.Equals(TextAtLastCommit, ESearchCase::CaseSensitive))
    {
        return;
    }
    // Set before the handler is called, so a nested focus loss finds nothing new to report.
    TextAtLastCommit = EditedText;
    const ETextCommit::Type CommitType = InFocusEvent.GetCause() == EFocusCause::Cleared ? ETextCommit::OnCleared : ETextCommit::OnUserMovedFocus;
    OnTextCommitted.ExecuteIfBound(FText::FromString(EditedText), CommitType);
}

// A bound handler sees the character first, and the box inserts it if the handler leaves it
// unhandled.
FReply SEditableTextBox::OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent)
{
    if (OnKeyCharHandler.IsBound())
    {
        const FReply Reply = OnKeyCharHandler.Execute(MyGeometry, InCharacterEvent);
        if (Reply.IsEventHandled())
        {
            return Reply;
        }
    }
    const TCHAR Character = InCharacterEvent.GetCharacter();
    // Control characters (Enter, Backspace, Escape...) come as keys, not as text.
    if (!CanEdit() || Character < 0x20 || Character == 0x7F)
    {
        return FReply::Unhandled();
    }
    // The explicit length is needed because a single character has no terminator after it.
    InsertText(FString(1, &Character));
    return FReply::Handled();
}

FReply SEditableTextBox::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    if (OnKeyDownHandler.IsBound())
    {
        const FReply Reply = OnKeyDownHandler.Execute(MyGeometry, InKeyEvent);
        if (Reply.IsEventHandled())
        {
            return Reply;
        }
    }
    return HandleEditingKey(InKeyEvent);
}

// Caret keys, Backspace and Delete count as handled even when they change nothing, such as Left at
// the start or Backspace in a box that cannot be edited. Enter commits without checking CanEdit.
// Keys the box has no use for are left unhandled.
FReply SEditableTextBox::HandleEditingKey(const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    if (Key == EKeys::Left)
    {
        SetCaretPosition(CaretPosition - 1);
    }
    else if (Key == EKeys::Right)
    {
        SetCaretPosition(CaretPosition + 1);
    }
    else if (Key == EKeys::Home || Key == EKeys::Up)
    {
        SetCaretPosition(0);
    }
    else if (Key == EKeys::End || Key == EKeys::Down)
    {
        SetCaretPosition(EditedText.Len());
    }
    else if (Key == EKeys::BackSpace)
    {
        if (CanEdit())
        {
            DeleteRange(CaretPosition - 1, CaretPosition);
        }
    }
    else if (Key == EKeys::Delete)
    {
        if (CanEdit())
        {
            DeleteRange(CaretPosition, CaretPosition + 1);
        }
    }
    else if (Key == EKeys::Enter)
    {
        return Commit(ETextCommit::OnEnter);
    }
    else if (Key == EKeys::Escape && RevertTextOnEscape.Get(false) && !EditedText.Equals(TextWhenFocused, ESearchCase::CaseSensitive))
    {
        // Reached when there is something to revert. Otherwise Escape falls through to the last
        // branch and stays unhandled, so a parent can act on it.
        EditedText = TextWhenFocused;
        CaretPosition = EditedText.Len();
        NotifyTextChanged();
    }
    else if (!IsTypingKey(InKeyEvent) || !CanEdit())
    {
        return FReply::Unhandled();
    }
    // Typing keys also end here without changing the text; the character itself comes later
    // through OnKeyChar.
    return FReply::Handled();
}

FReply SEditableTextBox::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
    {
        return FReply::Unhandled();
    }
    const FMargin Inner = GetPadding();
    // Turns the click into a distance from the start of the text: local X 30, padding 4 and scroll
    // 50 give 76.
    const float ClickX = float(MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()).X) - Inner.Left + ScrollOffset;
    TArray<float> Offsets;
    FSlateFontCache::Get().GetCaretOffsets(EditedText, GetFont(), MyGeometry.GetScale(), Offsets);
    // Picks the nearest caret stop. With stops at 0, 8 and 16, a click at 11 is 3 away from the
    // second and 5 from the third, so the caret goes to 1. The strict comparison gives a tie to
    // the earlier stop.
    int32 Best = 0;
    for (int32 Index = 1; Index < Offsets.Num(); ++Index)
    {
        if (std::abs(Offsets[Index] - ClickX) < std::abs(Offsets[Best] - ClickX))
        {
            Best = Index;
        }
    }
    FReply Reply = FReply::Handled().SetUserFocus(AsShared(), EFocusCause::Mouse);
    SetCaretPosition(Best);
    return Reply;
}

// An empty box is sized to its hint. With text 40 wide, a minimum of 100 and padding of 4 on each
// side, the width is 100 + 1.5 + 8 = 109.5.
FVector2D SEditableTextBox::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    FSlateFontCache& Cache = FSlateFontCache::Get();
    const FSlateFontInfo FontInfo = GetFont();
    const double TextWidth = Cache.Measure(EditedText.IsEmpty() ? GetHintText().ToString() : EditedText, FontInfo, LayoutScaleMultiplier).X;
    const double MinWidth = MinDesiredWidth.Get(0.0f);
    const FMargin Inner = GetPadding();
    return FVector2D((TextWidth > MinWidth ? TextWidth : MinWidth) + CaretWidth + Inner.Left + Inner.Right,
                     Cache.GetLineHeight(FontInfo, LayoutScaleMultiplier) + Inner.Top + Inner.Bottom);
}

// Background and border go on LayerId, the text or hint one above, and the caret two above.
// LayerId + 2 is returned even when the caret is hidden, so blinking does not change the layers of
// what follows.
int32 SEditableTextBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                                bool bParentEnabled) const
{
    const bool bEnabled = ShouldBeEnabled(bParentEnabled);
    const ESlateDrawEffect Effects = bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    const bool bFocused = HasKeyboardFocus();
    const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
    const FPaintGeometry Whole = AllottedGeometry.ToPaintGeometry();

    // Not being editable outranks focus, and focus outranks hover.
    const FSlateBrush& Background = !CanEdit() ? Style->BackgroundImageReadOnly
                                               : (bFocused ? Style->BackgroundImageFocused : (IsHovered() ? Style->BackgroundImageHovered : Style->BackgroundImageNormal));
    const FLinearColor BackgroundTint = BackgroundColor.IsSet() ? BackgroundColor.Get().GetColor(InWidgetStyle) : Style->BackgroundColor.GetColor(InWidgetStyle);
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, Whole, &Background, Effects, Background.GetTint(InWidgetStyle) * BackgroundTint * Tint);
    const FSlateBrush& Border = bFocused ? Style->BorderImageFocused : Style->BorderImageNormal;
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, Whole, &Border, Effects, Border.GetTint(InWidgetStyle) * Tint);

    const FMargin Inner = GetPadding();
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const FVector2D InnerSize(Size.X - Inner.Left - Inner.Right, Size.Y - Inner.Top - Inner.Bottom);
    // With no room inside the padding, just the background and border are drawn. Returning here,
    // before PushClip, keeps the clip stack balanced.
    if (InnerSize.X <= 0.0 || InnerSize.Y <= 0.0)
    {
        return LayerId;
    }

    FSlateFontCache& Cache = FSlateFontCache::Get();
    const FSlateFontInfo FontInfo = GetFont();
    const float Scale = AllottedGeometry.GetScale();
    const float LineHeight = Cache.GetLineHeight(FontInfo, Scale);
    TArray<float> Offsets;
    Cache.GetCaretOffsets(EditedText, FontInfo, Scale, Offsets);
    // Caret positions index the offsets directly; one beyond the list uses the last offset.
    const float CaretX = Offsets[CaretPosition < Offsets.Num() ? CaretPosition : Offsets.Num() - 1];
    const float Room = float(InnerSize.X) - CaretWidth;
    // Scrolls no further than needed to show the caret. With a room of 100 and the caret at 130,
    // an offset of 0 becomes 30; if the caret then moves to 20, the test below lowers the offset
    // to 20. The offset persists between paints, and OnMouseButtonDown uses it.
    if (CaretX - ScrollOffset > Room)
    {
        ScrollOffset = CaretX - Room;
    }
    if (CaretX < ScrollOffset)
    {
        ScrollOffset = CaretX;
    }
    // Centres the line vertically: a top padding of 4, an inner height of 30 and a line height of
    // 16 give 4 + 7 = 11.
    const float TextTop = float(Inner.Top + (InnerSize.Y - LineHeight) * 0.5);

    // Scrolled text starts left of the inner area and may run past its right edge, so it is cut to
    // that area. The clip has to be popped before returning.
    OutDrawElements.PushClip(AllottedGeometry.MakeChild(FVector2D(Inner.Left, Inner.Top), InnerSize).GetLayoutBoundingRect());
    if (EditedText.IsEmpty())
    {
        const FString Hint = GetHintText().ToString();
        FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1,
                                    AllottedGeometry.ToPaintGeometry(FVector2D(Inner.Left, TextTop), FVector2D(Cache.Measure(Hint, FontInfo, Scale).X, LineHeight)),
                                    Hint, FontInfo, Effects, Style->HintTextColor.GetColor(InWidgetStyle) * Tint);
    }
    else
    {
        const FSlateColor TextColor = !CanEdit() ? ReadOnlyForegroundColor.Get(Style->ReadOnlyForegroundColor)
                                                 : ForegroundColor.Get(Style->ForegroundColor);
        FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1,
                                    AllottedGeometry.ToPaintGeometry(FVector2D(Inner.Left - ScrollOffset, TextTop), FVector2D(Offsets.Last(), LineHeight)),
                                    EditedText, FontInfo, Effects, TextColor.GetColor(InWidgetStyle) * Tint);
    }
    // Counts from the last edit or caret move, so the caret is solid while typing: 2.3 seconds
    // after one it shows, and at 2.7 it is hidden.
    const bool bCaretOn = std::fmod(Args.GetCurrentTime() - LastEditTime, CaretBlinkPeriod) < CaretBlinkPeriod * 0.5;
    if (bFocused && bEnabled && CanEdit() && bCaretOn)
    {
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 2,
                                   AllottedGeometry.ToPaintGeometry(FVector2D(Inner.Left + CaretX - ScrollOffset, TextTop), FVector2D(CaretWidth, LineHeight)),
                                   &Style->CaretImage, ESlateDrawEffect::None, Style->CaretImage.GetTint(InWidgetStyle) * Tint);
    }
    OutDrawElements.PopClip();
    return LayerId + 2;
}
