/*
 * Lets tests drive a Slate application: helpers build key, character, pointer and wheel events,
 * feed them to the application, and report whether they were handled. Frame arranges and paints
 * the viewport, and the text and box queries then read the draw elements of the last frame. The
 * widget queries walk the live tree from the viewport roots instead, so the two kinds can differ
 * until Frame runs again. The mouse helpers share LastMousePosition, which each event carries as
 * its previous position.
 */
#include "Framework/Testing/SlateTestHost.h"

#include "Widgets/Text/STextBlock.h"

namespace
{
// Walks depth first, calling the visitor on a parent before its children. The child count is read
// after the visitor returns, so children that the visitor adds or removes are taken into account.
void VisitTree(const TSharedRef<SWidget>& Widget, const TFunction<void(const TSharedRef<SWidget>&)>& Visitor)
{
    Visitor(Widget);
    if (FChildren* Children = Widget->GetChildren())
    {
        for (int32 Index = 0; Index < Children->Num(); ++Index)
        {
            // Holding a reference of its own keeps the child alive during the recursion, even if
            // the visitor detaches it from its parent.
            const TSharedRef<SWidget> Child = Children->GetChildAt(Index);
            if (Child != SNullWidget::NullWidget)
            {
                VisitTree(Child, Visitor);
            }
        }
    }
}

void DumpTree(const TSharedRef<SWidget>& Widget, int32 Depth, FString& Out)
{
    const FSlateRect Rect = Widget->GetCachedGeometry().GetLayoutBoundingRect();
    for (int32 Indent = 0; Indent < Depth; ++Indent)
    {
        Out += TEXT("  ");
    }
    Out += FString::Printf(TEXT("%s [%.1f %.1f %.1f %.1f]"), *Widget->GetTypeAsString(), Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    if (const STextBlock* Text = dynamic_cast<const STextBlock*>(Widget.Get()))
    {
        Out += FString(TEXT(" \"")) + Text->GetText().ToString() + FString(TEXT("\""));
    }
    Out += TEXT("\n");
    if (FChildren* Children = Widget->GetChildren())
    {
        for (int32 Index = 0; Index < Children->Num(); ++Index)
        {
            const TSharedRef<SWidget> Child = Children->GetChildAt(Index);
            if (Child != SNullWidget::NullWidget)
            {
                DumpTree(Child, Depth + 1, Out);
            }
        }
    }
}
}

FSlateTestHost::FSlateTestHost(const FVector2D& InViewportSize) : ViewportSize(InViewportSize)
{
    // Must be read before Create, after which an application exists whoever made it. The
    // destructor relies on this answer.
    bOwnsApplication = !FSlateApplication::IsInitialized();
    FSlateApplication::Create();
}

FSlateTestHost::~FSlateTestHost()
{
    // A host that found an application running leaves it running and just empties the viewport.
    // That removes all viewport widgets, including those this host did not add.
    if (bOwnsApplication)
    {
        FSlateApplication::Shutdown();
    }
    else if (FSlateApplication::IsInitialized())
    {
        GetApp().RemoveAllViewportWidgets();
    }
}

const FSlateWindowElementList& FSlateTestHost::Frame(float DeltaTime)
{
    GetApp().ArrangeAndPaint(ViewportSize, DeltaTime);
    return GetApp().GetDrawElements();
}

// Sends no character event, and the event's character and key codes are zero. Use Char or TypeText
// to enter text.
bool FSlateTestHost::KeyDown(const FKey& Key, bool bRepeat, const FModifierKeysState& Modifiers)
{
    return GetApp().ProcessKeyDownEvent(FKeyEvent(Key, Modifiers, 0, bRepeat, 0, 0));
}

bool FSlateTestHost::KeyUp(const FKey& Key, const FModifierKeysState& Modifiers)
{
    return GetApp().ProcessKeyUpEvent(FKeyEvent(Key, Modifiers, 0, false, 0, 0));
}

// The result is that of the key down; whether the key up was handled is dropped.
bool FSlateTestHost::PressKey(const FKey& Key, const FModifierKeysState& Modifiers)
{
    const bool bHandled = KeyDown(Key, false, Modifiers);
    KeyUp(Key, Modifiers);
    return bHandled;
}

bool FSlateTestHost::Char(TCHAR Character)
{
    return GetApp().ProcessKeyCharEvent(FCharacterEvent(Character, FModifierKeysState(), 0, false));
}

// Sends character events without key downs or ups, so key handlers do not run. Unhandled
// characters are ignored silently.
void FSlateTestHost::TypeText(const FString& Text)
{
    for (const TCHAR Character : Text)
    {
        Char(Character);
    }
}

// Passing LastMousePosition gives the event its movement: from (10, 10) to (15, 12) is a delta of
// (5, 2). Callers therefore update LastMousePosition after dispatching, not before.
FPointerEvent FSlateTestHost::MakePointerEvent(const FVector2D& Position, const FKey& Button, float WheelDelta) const
{
    return FPointerEvent(Position, LastMousePosition, GetApp().GetPressedMouseButtons(), Button, WheelDelta, FModifierKeysState());
}

bool FSlateTestHost::MouseMove(const FVector2D& Position)
{
    const bool bHandled = GetApp().ProcessMouseMoveEvent(MakePointerEvent(Position, EKeys::Invalid, 0.0f));
    LastMousePosition = Position;
    return bHandled;
}

bool FSlateTestHost::MouseDown(const FVector2D& Position, const FKey& Button)
{
    // Works on a copy of the pressed set, with the button added, so that handlers already see it
    // as held during the press.
    TSet<FKey> Pressed = GetApp().GetPressedMouseButtons();
    Pressed.Add(Button);
    const bool bHandled =
        GetApp().ProcessMouseButtonDownEvent(FPointerEvent(Position, LastMousePosition, Pressed, Button, 0.0f, FModifierKeysState()));
    LastMousePosition = Position;
    return bHandled;
}

bool FSlateTestHost::MouseUp(const FVector2D& Position, const FKey& Button)
{
    // Mirrors MouseDown: the released button is taken out of the copy, so handlers no longer see
    // it as held.
    TSet<FKey> Pressed = GetApp().GetPressedMouseButtons();
    Pressed.Remove(Button);
    const bool bHandled =
        GetApp().ProcessMouseButtonUpEvent(FPointerEvent(Position, LastMousePosition, Pressed, Button, 0.0f, FModifierKeysState()));
    LastMousePosition = Position;
    return bHandled;
}

// Moving first lets the application process the cursor's arrival before the press, and leaves the
// press itself with no movement. The result is that of the press, so it does not tell whether the
// release was handled.
bool FSlateTestHost::Click(const FVector2D& Position, const FKey& Button)
{
    MouseMove(Position);
    const bool bHandled = MouseDown(Position, Button);
    MouseUp(Position, Button);
    return bHandled;
}

bool FSlateTestHost::Wheel(const FVector2D& Position, float Delta)
{
    const bool bHandled = GetApp().ProcessMouseWheelOrGestureEvent(MakePointerEvent(Position, EKeys::Invalid, Delta));
    LastMousePosition = Position;
    return bHandled;
}

FVector2D FSlateTestHost::CenterOf(const SWidget& Widget) const
{
    return RectOf(Widget).GetCenter();
}

// Matches case and keeps the order of the draw list. The pointers refer to elements inside the
// frame's list, so do not keep them across a call to Frame.
TArray<const FSlateDrawElement*> FSlateTestHost::FindTextElements(const FString& Substring) const
{
    TArray<const FSlateDrawElement*> Found;
    for (const FSlateDrawElement& Element : GetLastFrame().GetDrawElements())
    {
        if (Element.Type == ESlateDrawElementType::Text && Element.Text.Contains(Substring, ESearchCase::CaseSensitive))
        {
            Found.Add(&Element);
        }
    }
    return Found;
}

const FSlateDrawElement* FSlateTestHost::FindText(const FString& Substring) const
{
    const TArray<const FSlateDrawElement*> Found = FindTextElements(Substring);
    return Found.Num() > 0 ? Found[0] : nullptr;
}

FString FSlateTestHost::GetAllText() const
{
    FString All;
    for (const FSlateDrawElement& Element : GetLastFrame().GetDrawElements())
    {
        if (Element.Type == ESlateDrawElementType::Text)
        {
            All += Element.Text;
            All += TEXT("\n");
        }
    }
    return All;
}

TArray<const FSlateDrawElement*> FSlateTestHost::GetBoxes() const
{
    TArray<const FSlateDrawElement*> Boxes;
    for (const FSlateDrawElement& Element : GetLastFrame().GetDrawElements())
    {
        if (Element.Type == ESlateDrawElementType::Box)
        {
            Boxes.Add(&Element);
        }
    }
    return Boxes;
}

// Reads the text from the widgets rather than from draw elements, so it can find a block that has
// not been painted, where FindText would return null.
TSharedPtr<STextBlock> FSlateTestHost::FindTextBlock(const FString& Substring) const
{
    for (const TSharedRef<STextBlock>& Text : FindWidgets<STextBlock>())
    {
        if (Text->GetText().ToString().Contains(Substring, ESearchCase::CaseSensitive))
        {
            return Text;
        }
    }
    return nullptr;
}

void FSlateTestHost::ForEachWidget(const TFunction<void(const TSharedRef<SWidget>&)>& Visitor) const
{
    for (const TSharedRef<SWidget>& Root : GetApp().GetViewportWidgets())
    {
        VisitTree(Root, Visitor);
    }
}

FString FSlateTestHost::DumpWidgetTree() const
{
    FString Out;
    for (const TSharedRef<SWidget>& Root : GetApp().GetViewportWidgets())
    {
        DumpTree(Root, 0, Out);
    }
    return Out;
}
