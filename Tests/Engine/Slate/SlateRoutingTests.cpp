/*
 * Sends mouse, key and character input through the application and checks which widgets receive
 * it, in what order, and what happens when a handler removes the widgets it was reached through. A
 * mouse press first goes down from the outermost widget as a preview, then back up from the
 * innermost until something handles it; keys start at the focused widget and bubble up. Mouse
 * tests need a Frame() before the input, since hits are found from painted positions, while key
 * tests need only focus. Call logs, click counters and weak pointers record the outcome.
 */
#include "SlateTestWidgets.h"

#include <gtest/gtest.h>

namespace
{
// Both fills share the alpha 0.9, so a search by alpha finds the button's box in either state and
// the red channel, 0.1 or 1.0, tells them apart.
const FLinearColor RestFill(0.1f, 0.1f, 0.1f, 0.9f);
const FLinearColor HoverFill(1.0f, 0.8f, 0.0f, 0.9f);

// The border is given a pointer to the brush, so the brush is static and outlives the widgets that
// use it.
const FSlateBrush* WhiteBrush()
{
    static const FSlateColorBrush Brush(FLinearColor(1, 1, 1, 1));
    return &Brush;
}

// A menu-like button: NoBorder style, content set afterwards, fill bound to its hover state
// through a weak pointer.
TSharedRef<SButton> MakeMenuButton(const FString& Label, TFunction<FReply()> OnClick, TAttribute<bool> IsEnabled = true)
{
    // The button is made before its content because the content's colour lambda needs a pointer to
    // it.
    TSharedPtr<SButton> Button;
    SAssignNew(Button, SButton)
        .ButtonStyle(&FCoreStyle::Get().GetWidgetStyle<FButtonStyle>("NoBorder"))
        .HAlign(HAlign_Fill)
        .IsEnabled(IsEnabled)
        .OnClicked_Lambda([OnClick] { return OnClick(); });
    // The button owns its content, so a strong pointer captured there would form a cycle and the
    // button would never be freed. The tests that wait for a weak button pointer to expire depend
    // on this.
    const TWeakPtr<SButton> WeakButton = Button;
    Button->SetContent(SNew(SBorder)
                           .BorderImage(WhiteBrush())
                           .BorderBackgroundColor_Lambda([WeakButton] {
                               const TSharedPtr<SButton> Pinned = WeakButton.Pin();
                               return FSlateColor(Pinned && Pinned->IsHovered() ? HoverFill : RestFill);
                           })
                           .Padding(18, 8, 18, 8)
                           .HAlign(HAlign_Center)[SNew(STextBlock).Text(FText::FromString(Label)).Font(FCoreStyle::GetDefaultFontStyle("Bold", 22))]);
    return Button.ToSharedRef();
}

// Finds the first painted box with this alpha, or null if there is none. The exact comparison
// suits callers that pass the same constant they gave the widget. The result belongs to the last
// painted frame.
const FSlateDrawElement* BoxWithAlpha(const FSlateTestHost& Host, float Alpha)
{
    for (const FSlateDrawElement* Box : Host.GetBoxes())
    {
        if (Box->Tint.A == Alpha)
        {
            return Box;
        }
    }
    return nullptr;
}
}

// The menu's CLOSE and the console's toggle key remove the widget the event is routed
// through, and everything above it; the dispatch must not touch freed widgets (this test
// runs under AddressSanitizer in the Sanitize build).
TEST(SlateRouting, ClickHandlerMayRemoveItsOwnButtonAndScreen)
{
    FSlateTestHost Host;
    TSharedPtr<STestScreen> Menu;
    TWeakPtr<SButton> WeakButton;
    int32 Clicks = 0;
    {
        // The menu is captured by reference because it does not exist yet; it is assigned below,
        // before any click can run this handler. Resetting it here drops the test's own hold on
        // the screen while the click is still being dispatched.
        TSharedRef<SButton> Close = MakeMenuButton(Utf16("RESUME"), [&Host, &Menu, &Clicks] {
            ++Clicks;
            Host.Remove(Menu.ToSharedRef());
            Menu.Reset();
            return FReply::Handled();
        });
        // Only this weak pointer leaves the block. The strong reference ends with the scope, so
        // from then on the button lives through its screen.
        WeakButton = Close;
        SAssignNew(Menu, STestScreen)[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SNew(SBox).Padding(0, 5, 0, 5)[Close]]];
    }
    Host.Add(Menu.ToSharedRef(), 100);
    Host.GetApp().SetKeyboardFocus(Menu);
    const TWeakPtr<STestScreen> WeakMenu = Menu;
    Host.Frame();

    ASSERT_TRUE(WeakButton.IsValid());
    // The temporary made by Pin() holds the button until this whole expression ends, so expiry can
    // be checked only on the lines after it.
    EXPECT_TRUE(Host.ClickWidget(*WeakButton.Pin()));
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(WeakMenu.IsValid());
    EXPECT_FALSE(WeakButton.IsValid());
    // Focus was on the removed screen and passes to no other widget, so the Escape sent below goes
    // unhandled.
    EXPECT_EQ(Host.GetApp().GetKeyboardFocusedWidget(), nullptr);
    Host.Frame();
    EXPECT_EQ(Host.GetLastFrame().GetDrawElements().Num(), 0);
    EXPECT_FALSE(Host.KeyDown(EKeys::Escape));
}

TEST(SlateRouting, ClickHandlerMayReplaceTheScreenHoldingItsButton)
{
    FSlateTestHost Host;
    TSharedPtr<SBox> ContentBox;
    TWeakPtr<SButton> WeakButton;
    TSharedRef<STestScreen> Menu = SNew(STestScreen)[SAssignNew(ContentBox, SBox)];
    // The handler swaps the content of a box that stays in place, so the button and its column
    // lose their owner while the screen around them remains.
    ContentBox->SetContent(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[MakeMenuButton(Utf16("SETTINGS"), [&ContentBox] {
                                                    ContentBox->SetContent(SNew(STextBlock).Text(FText::FromString(Utf16("SETTINGS SCREEN"))));
                                                    return FReply::Handled();
                                                })]);
    Host.Add(Menu, 100);
    Host.Frame();
    // The button was handed straight to its slot, so it is looked up in the tree. Only a weak
    // pointer is kept, because a strong one would stop it from expiring after the swap.
    WeakButton = Host.FindWidgets<SButton>()[0];

    Host.ClickWidget(*WeakButton.Pin());
    EXPECT_FALSE(WeakButton.IsValid());
    Host.Frame();
    EXPECT_TRUE(Host.HasText(Utf16("SETTINGS SCREEN")));
}

// Until the next paint, the cursor still finds where widgets were drawn; one that left the
// viewport in the meantime is passed over even while something else keeps it alive.
TEST(SlateRouting, DetachedWidgetsAreNotHitBeforeTheNextPaint)
{
    FSlateTestHost Host;
    int32 OldClicks = 0;
    // This pointer and the one to the menu stay strong on purpose: the widgets outlive their
    // removal, so the click must miss them because they are detached, not because they are gone.
    TSharedPtr<SButton> Old;
    FCallLog Log;
    TSharedRef<STestScreen> Menu = SNew(STestScreen).Log(&Log)[SAssignNew(Old, SButton).OnClicked_Lambda([&OldClicks] {
        ++OldClicks;
        return FReply::Handled();
    })];
    int32 UnderClicks = 0;
    Host.Add(SNew(SButton).OnClicked_Lambda([&UnderClicks] {
        ++UnderClicks;
        return FReply::Handled();
    }), 0);
    Host.Add(Menu, 10);
    Host.Frame();
    const FVector2D Where = Host.CenterOf(*Old);

    // No Frame() runs between the removal and the click, so the positions of the last paint still
    // include the menu. The click must pass over it and reach the button at z 0.
    Host.Remove(Menu);
    Host.Click(Where);
    EXPECT_EQ(OldClicks, 0);
    // An empty log shows that the removed screen did not get even the preview of the press.
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(UnderClicks, 1);
}

TEST(SlateRouting, KeyHandlerMayRemoveTheFocusedWidgetsScreen)
{
    FSlateTestHost Host;
    TSharedPtr<SWidget> Console;
    TSharedPtr<SEditableTextBox> Input;
    SAssignNew(Console, SBorder)[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()
                                 [SAssignNew(Input, SEditableTextBox).OnKeyDownHandler_Lambda([&Host, &Console, &Input](const FGeometry&, const FKeyEvent& Event) {
                                      if (Event.GetKey() == EKeys::Tilde)
                                      {
                                          // The screen is removed while the pointer to it is still
                                          // set. Both strong pointers are then dropped, since
                                          // either one would keep widgets alive and the weak
                                          // pointer checked below would not expire.
                                          Host.Remove(Console.ToSharedRef());
                                          Console.Reset();
                                          Input.Reset();
                                          return FReply::Handled();
                                      }
                                      return FReply::Unhandled();
                                  })]];
    const TWeakPtr<SEditableTextBox> WeakInput = Input;
    Host.Add(Console.ToSharedRef(), 90);
    // No frame has been painted yet; a key follows focus and needs no position on the screen.
    Host.GetApp().SetKeyboardFocus(Input);
    EXPECT_TRUE(Host.KeyDown(EKeys::Tilde));
    EXPECT_FALSE(WeakInput.IsValid());
    // The toggle key's character arrives after the key and finds nothing focused.
    EXPECT_FALSE(Host.Char('`'));
}

// A button takes no focus on click: the screen that held focus still gets the next key.
TEST(SlateRouting, ClickedButtonLeavesFocusOnTheScreen)
{
    FSlateTestHost Host;
    int32 Clicks = 0;
    TSharedPtr<SButton> Button;
    TSharedRef<STestScreen> Menu = SNew(STestScreen)
        [SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SAssignNew(Button, SButton).OnClicked_Lambda([&Clicks] {
             ++Clicks;
             return FReply::Handled();
         })[SNew(SBox).WidthOverride(200).HeightOverride(40)]]
         + SVerticalBox::Slot().AutoHeight()[SNew(SCheckBox)] + SVerticalBox::Slot().AutoHeight()[SNew(SSlider)]];
    Host.Add(Menu, 100);
    Host.GetApp().SetKeyboardFocus(Menu, EFocusCause::SetDirectly);
    Host.Frame();

    Host.ClickWidget(*Button);
    EXPECT_EQ(Clicks, 1);
    // The check box and the slider are clicked too, as they must leave focus alone in the same way
    // as the button.
    Host.ClickWidget(*Host.FindWidgets<SCheckBox>()[0]);
    Host.ClickWidget(*Host.FindWidgets<SSlider>()[0]);
    EXPECT_TRUE(Menu->HasKeyboardFocus());
    EXPECT_TRUE(Host.KeyDown(EKeys::SpaceBar));
    // Exactly one key was seen, so the space bar reached the screen and was not taken by a control
    // clicked earlier.
    ASSERT_EQ(Menu->KeysSeen.Num(), 1);
    EXPECT_EQ(Menu->KeysSeen[0], EKeys::SpaceBar);
}

// A click gives focus to the nearest focusable widget under it, and takes it from nobody
// when there is none.
TEST(SlateRouting, ClickFocusesTheNearestFocusableWidgetOrLeavesFocusAlone)
{
    FSlateTestHost Host;
    TSharedPtr<SEditableTextBox> Input;
    TSharedPtr<SWidget> Title;
    // The screen is made unfocusable so that the title has no focusable ancestor. Otherwise a
    // click on the title would move focus to the screen.
    Host.Add(SNew(STestScreen).bFocusable(false)
             [SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SAssignNew(Title, SBox).HeightOverride(40)]
              + SVerticalBox::Slot().AutoHeight()[SAssignNew(Input, SEditableTextBox)]]);
    Host.Frame();
    EXPECT_EQ(Host.GetApp().GetKeyboardFocusedWidget(), nullptr);

    Host.ClickWidget(*Input);
    EXPECT_TRUE(Input->HasKeyboardFocus());
    Host.ClickWidget(*Title);
    EXPECT_TRUE(Input->HasKeyboardFocus());
    // This point lies far below both rows, so neither of them is under the cursor.
    Host.Click(FVector2D(1900, 1000));
    EXPECT_TRUE(Input->HasKeyboardFocus());
}

TEST(SlateRouting, PreviewMouseDownTunnelsToAncestorsBeforeTheButton)
{
    // Runs the same click twice: once with both previews passing it on, and once with the outer
    // screen handling it, which stops it before the inner screen and the button.
    for (const bool bOuterHandlesPreview : {false, true})
    {
        FSlateTestHost Host;
        FCallLog Log;
        TSharedPtr<SButton> Button;
        Host.Add(SNew(STestScreen).Log(&Log).LogTag("outer").bHandlePreview(bOuterHandlesPreview)
                 [SNew(STestScreen).Log(&Log).LogTag("inner").bFocusable(false)
                  [SNew(SBox).HAlign(HAlign_Center).VAlign(VAlign_Center)[SAssignNew(Button, SButton).OnClicked_Lambda([&Log] {
                       Log.push_back("button:clicked");
                       return FReply::Handled();
                   })[SNew(SBox).WidthOverride(100).HeightOverride(30)]]]]);
        Host.Frame();

        EXPECT_TRUE(Host.ClickWidget(*Button, EKeys::LeftMouseButton));
        const FCallLog Expected = bOuterHandlesPreview
                                      ? FCallLog{"outer:preview LeftMouseButton"}
                                      : FCallLog{"outer:preview LeftMouseButton", "inner:preview LeftMouseButton", "button:clicked"};
        EXPECT_EQ(Log, Expected);
        // Holds in both passes for different reasons: either the press never reached the button,
        // or the release ended it.
        EXPECT_FALSE(Button->IsPressed());
    }
}

TEST(SlateRouting, PressesNotHandledBubbleToAncestors)
{
    FSlateTestHost Host;
    FCallLog Log;
    TSharedPtr<SWidget> Leaf;
    Host.Add(SNew(STestScreen).Log(&Log).LogTag("outer")[SNew(STestScreen).Log(&Log).LogTag("inner")[SAssignNew(Leaf, SBox)]]);
    Host.Frame();
    EXPECT_FALSE(Host.ClickWidget(*Leaf, EKeys::ThumbMouseButton));
    // The two directions show in the order: previews run from outer to inner, then the unhandled
    // press runs from inner to outer. The leaf box writes nothing to the log.
    EXPECT_EQ(Log, (FCallLog{"outer:preview ThumbMouseButton", "inner:preview ThumbMouseButton", "inner:down", "outer:down"}));
}

// The console sits at z 90, the menu at 100: the menu draws over it and takes the clicks.
TEST(SlateRouting, HigherZOrderPaintsOnTopAndIsHitFirst)
{
    FSlateTestHost Host;
    FCallLog Log;
    // The tag is captured by value because the parameter ends when this lambda returns; it points
    // to a string literal, which stays valid. The log is captured by reference and shared by both
    // layers. The alphas differ so that each layer's box can be found.
    const auto MakeLayer = [&Log](const char* Tag, float Alpha) {
        return SNew(SBorder).BorderImage(WhiteBrush()).BorderBackgroundColor(FLinearColor(0, 0, 0, Alpha)).Padding(0)
            [SNew(SButton).OnClicked_Lambda([&Log, Tag] {
                Log.push_back(Tag);
                return FReply::Handled();
            })];
    };
    TSharedRef<SWidget> Menu = MakeLayer("menu", 0.7f);
    TSharedRef<SWidget> Console = MakeLayer("console", 0.88f);
    // The menu is added first although it belongs on top, so the result has to come from the z
    // values and not from the order of adding.
    Host.Add(Menu, 100);
    Host.Add(Console, 90);
    Host.Frame();

    const TArray<const FSlateDrawElement*> Boxes = Host.GetBoxes();
    // Looks the box up by its address, which works because both calls refer to the same painted
    // frame. A layer that was not painted gives null, which is not in the list, and the assertion
    // below then fails.
    const int32 ConsoleIndex = Boxes.IndexOfByKey(BoxWithAlpha(Host, 0.88f));
    const int32 MenuIndex = Boxes.IndexOfByKey(BoxWithAlpha(Host, 0.7f));
    ASSERT_NE(ConsoleIndex, INDEX_NONE);
    ASSERT_NE(MenuIndex, INDEX_NONE);
    EXPECT_LT(ConsoleIndex, MenuIndex);

    Host.Click(FVector2D(960, 540));
    EXPECT_EQ(Log, FCallLog{"menu"});

    Host.Remove(Menu);
    // Removing a widget a second time has no effect; the final count shows that the console is
    // still there.
    Host.Remove(Menu);
    Host.Frame();
    Host.Click(FVector2D(960, 540));
    EXPECT_EQ(Log, (FCallLog{"menu", "console"}));
    EXPECT_EQ(Host.GetApp().GetViewportWidgets().Num(), 1);
}

TEST(SlateRouting, KeysGoToTheFocusedWidgetAndBubbleUp)
{
    FSlateTestHost Host;
    TSharedPtr<SEditableTextBox> Input;
    TSharedRef<STestScreen> Screen = SNew(STestScreen)[SAssignNew(Input, SEditableTextBox)];
    Host.Add(Screen);

    // Nothing focused: the game gets the key.
    EXPECT_FALSE(Host.KeyDown(EKeys::Escape));
    EXPECT_EQ(Screen->KeysSeen.Num(), 0);

    // Focus set right after adding, before any frame, already routes keys.
    EXPECT_TRUE(Host.GetApp().SetKeyboardFocus(Input, EFocusCause::SetDirectly));
    EXPECT_TRUE(Input->HasKeyboardFocus());
    EXPECT_TRUE(Screen->HasFocusedDescendants());
    EXPECT_TRUE(Host.KeyDown(EKeys::Escape));
    // The text box had focus but did not handle Escape, so the key bubbled up to the screen.
    ASSERT_EQ(Screen->KeysSeen.Num(), 1);
    EXPECT_EQ(Screen->KeysSeen[0], EKeys::Escape);

    // No keyboard navigation: Tab and the arrows move focus nowhere.
    Host.KeyDown(EKeys::Tab);
    Host.KeyDown(EKeys::Down);
    EXPECT_TRUE(Input->HasKeyboardFocus());

    // Giving focus back to the game viewport leaves no widget focused, so the next Escape goes
    // unhandled, as it did before focus was first set.
    Host.GetApp().SetAllUserFocusToGameViewport(EFocusCause::SetDirectly);
    EXPECT_EQ(Host.GetApp().GetKeyboardFocusedWidget(), nullptr);
    EXPECT_TRUE(Host.GetApp().IsGameViewportFocused());
    EXPECT_FALSE(Host.KeyDown(EKeys::Escape));

    // A widget that cannot hold focus passes it to its nearest ancestor that can.
    TSharedRef<SWidget> Label = SNew(STextBlock);
    // The label needs a parent before it is asked to take focus, because the search goes up from
    // it to the nearest ancestor that accepts.
    Host.Add(SNew(STestScreen)[Label], 5);
    EXPECT_TRUE(Host.GetApp().SetKeyboardFocus(Label));
    EXPECT_TRUE(Label->GetParentWidget()->HasKeyboardFocus());
}

TEST(SlateRouting, HoverDrivesBoundColoursAndDisabledButtonsIgnoreClicks)
{
    FSlateTestHost Host;
    int32 Clicks = 0;
    bool bEnabled = true;
    TSharedRef<SButton> Button = MakeMenuButton(
        Utf16("CONTINUE"), [&Clicks] {
            ++Clicks;
            return FReply::Handled();
        },
        TAttribute<bool>::CreateLambda([&bEnabled] { return bEnabled; }));
    Host.Add(SNew(SBox).HAlign(HAlign_Center).VAlign(VAlign_Center)[Button]);
    Host.Frame();
    // Asserted because the result is dereferenced on the next line.
    ASSERT_NE(BoxWithAlpha(Host, RestFill.A), nullptr);
    EXPECT_FLOAT_EQ(BoxWithAlpha(Host, RestFill.A)->Tint.R, RestFill.R);

    // Hover changes as soon as the mouse moves, but the colour is a bound value and changes only
    // with the next painted frame.
    Host.MouseMove(Host.CenterOf(*Button));
    EXPECT_TRUE(Button->IsHovered());
    Host.Frame();
    EXPECT_FLOAT_EQ(BoxWithAlpha(Host, HoverFill.A)->Tint.R, HoverFill.R);

    Host.MouseMove(FVector2D(5, 5));
    EXPECT_FALSE(Button->IsHovered());
    Host.Frame();
    EXPECT_FLOAT_EQ(BoxWithAlpha(Host, RestFill.A)->Tint.R, RestFill.R);

    // The enabled state is bound to this variable. While it is false the button ignores the click
    // and does not count as hovered, although the cursor is over it.
    bEnabled = false;
    Host.Frame();
    Host.ClickWidget(*Button);
    EXPECT_EQ(Clicks, 0);
    EXPECT_FALSE(Button->IsHovered());
    // The disabled look: greyed and faint.
    const FSlateDrawElement* Label = Host.FindText(Utf16("CONTINUE"));
    ASSERT_NE(Label, nullptr);
    EXPECT_TRUE(EnumHasAnyFlags(Label->Effects, ESlateDrawEffect::DisabledEffect));
    EXPECT_LT(Label->Tint.A, 0.5f);

    // Enabling it again shows that the earlier click was dropped and not kept for later: the count
    // becomes 1, not 2.
    bEnabled = true;
    Host.Frame();
    Host.ClickWidget(*Button);
    EXPECT_EQ(Clicks, 1);
}

// A click is a press and a release both over the button.
TEST(SlateRouting, ButtonClicksOnlyOnReleaseOverItAfterPressOnIt)
{
    FSlateTestHost Host;
    int32 Clicks = 0;
    TSharedPtr<SButton> Button;
    Host.Add(SNew(SBox).HAlign(HAlign_Center).VAlign(VAlign_Center)
             [SAssignNew(Button, SButton).OnClicked_Lambda([&Clicks] {
                 ++Clicks;
                 return FReply::Handled();
             })[SNew(SBox).WidthOverride(100).HeightOverride(40)]]);
    Host.Frame();
    const FVector2D On = Host.CenterOf(*Button);
    const FVector2D Off(10, 10);

    // Pressing alone does not count as a click. Moving off before the release cancels it, yet the
    // button must still learn of the release, or it would stay pressed.
    Host.MouseDown(On);
    EXPECT_TRUE(Button->IsPressed());
    EXPECT_EQ(Clicks, 0);
    Host.MouseMove(Off);
    Host.MouseUp(Off);
    EXPECT_EQ(Clicks, 0);
    EXPECT_FALSE(Button->IsPressed());

    // The reverse case: a release over the button does not count when the press began elsewhere.
    Host.MouseDown(Off);
    Host.MouseMove(On);
    Host.MouseUp(On);
    EXPECT_EQ(Clicks, 0);

    Host.Click(On, EKeys::RightMouseButton);
    EXPECT_EQ(Clicks, 0);
    Host.Click(On);
    EXPECT_EQ(Clicks, 1);
    // After all these sequences no widget may still hold the mouse, since a captor left behind
    // would go on receiving mouse events meant for others.
    EXPECT_FALSE(Host.GetApp().HasAnyMouseCaptor());
}

TEST(SlateRouting, MemberBindingsOfAttributesAndEventsWork)
{
    FSlateTestHost Host;
    TSharedRef<STestBindings> Screen = SNew(STestBindings).bTitleMode(true);
    EXPECT_TRUE(Screen->bTitleMode);
    Host.Add(Screen, 100);
    Host.Frame();
    // The bound text first reads "row 7". The click stores 3 in ClickedRow, and the next frame
    // must show "clicked 3", so the binding is read again and not kept from the first paint.
    EXPECT_TRUE(Host.HasText(Utf16("row 7")));

    Host.ClickWidget(*Screen->Row);
    EXPECT_EQ(Screen->ClickedRow, 3);
    Host.Frame();
    EXPECT_TRUE(Host.HasText(Utf16("clicked 3")));

    Host.GetApp().SetKeyboardFocus(Screen->Input, EFocusCause::SetDirectly);
    Host.TypeText(Utf16("bosun"));
    // Five typed characters leave the caret at 5. The Up key is reported as handled and must not
    // move it.
    EXPECT_TRUE(Host.KeyDown(EKeys::Up));
    EXPECT_EQ(Screen->Input->GetCaretPosition(), 5);
    Host.KeyDown(EKeys::Enter);
    // Comparing the whole array also checks that Enter committed the text once and that nothing
    // was committed while typing.
    EXPECT_EQ(Screen->Committed, TArray<FString>{Utf16("bosun")});
}
