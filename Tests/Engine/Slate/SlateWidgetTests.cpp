/*
 * Drives the toolkit's slider, check box, text box and scroll box through a test host, as a
 * player's mouse and keyboard would. A test builds its widget with SNew or SAssignNew, hands it to
 * the host, sends input, and then checks both the widget's state and the boxes and texts that were
 * drawn. Host.Frame() stands between a change and any check of positions or drawn elements, since
 * those come from the latest frame. Lambdas capture the test's locals by reference, so the locals
 * play the part of the game's settings.
 */
#include "SlateTestWidgets.h"

#include <gtest/gtest.h>

// The field-of-view row: 80 to 120, value bound to a setting that the change handler writes.
TEST(SSlider, DraggingMapsThePositionBetweenMinAndMax)
{
    FSlateTestHost Host;
    // Halfway along the range: (100 - 80) / (120 - 80) = 0.5, the normalized value expected after
    // the first frame.
    float FieldOfView = 100.0f;
    TArray<float> Changes;
    TSharedPtr<SSlider> Slider;
    // Left and top alignment keep the slider at its own 408 units instead of stretching it over
    // the viewport. 408 is 400 units of travel plus half a handle, 4 units, at each end.
    Host.Add(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)
             [SNew(SBox).WidthOverride(408)[SAssignNew(Slider, SSlider)
                  .MinValue(80.0f)
                  .MaxValue(120.0f)
                  .Value_Lambda([&FieldOfView] { return FieldOfView; })
                  .OnValueChanged_Lambda([&FieldOfView, &Changes](float NewValue) {
                      FieldOfView = NewValue;
                      Changes.Add(NewValue);
                  })
                  .SliderBarColor(FLinearColor(0.1f, 0.3f, 0.4f, 1.0f))
                  .SliderHandleColor(FLinearColor(0.0f, 0.65f, 1.0f, 1.0f))]]);
    Host.Frame();
    EXPECT_FLOAT_EQ(Slider->GetNormalizedValue(), 0.5f);

    // The handle is 8 units wide and indented: the bar runs from x 4 to x 404.
    const FSlateRect Rect = Host.RectOf(*Slider);
    // X counts from the slider's left edge; Y stays on its middle line.
    const auto AtX = [&Rect](double X) { return FVector2D(Rect.Left + X, (Rect.Top + Rect.Bottom) * 0.5); };
    // The press alone already moves the value: x 4 is the start of the bar, so the first change is
    // 80.
    Host.MouseDown(AtX(4));
    EXPECT_TRUE(Slider->IsDragging());
    // (104 - 4) / 400 = 0.25, and 80 + 0.25 * 40 = 90. In the same way x 304 gives 0.75 and 110.
    Host.MouseMove(AtX(104));
    Host.MouseMove(AtX(304));
    // Past either end the drag goes on, with the value clamped to 120 and then to 80.
    Host.MouseMove(AtX(900));
    Host.MouseMove(AtX(-50));
    Host.MouseUp(AtX(-50));
    // After the release a move must change nothing, which is why five changes are expected: one
    // from the press and four from the moves.
    Host.MouseMove(AtX(204));
    ASSERT_EQ(Changes.Num(), 5);
    EXPECT_FLOAT_EQ(Changes[0], 80.0f);
    EXPECT_FLOAT_EQ(Changes[1], 90.0f);
    EXPECT_FLOAT_EQ(Changes[2], 110.0f);
    EXPECT_FLOAT_EQ(Changes[3], 120.0f);
    EXPECT_FLOAT_EQ(Changes[4], 80.0f);
    EXPECT_FALSE(Slider->IsDragging());
    // Dragging with the mouse does not take the keyboard focus.
    EXPECT_FALSE(Slider->HasKeyboardFocus());

    // The handle is drawn where the bound value puts it.
    FieldOfView = 110.0f;
    // The setting was changed behind the slider's back; the next frame has to read it through the
    // binding.
    Host.Frame();
    const FSlateDrawElement* Handle = nullptr;
    for (const FSlateDrawElement* Box : Host.GetBoxes())
    {
        // The handle is recognised by its tint: its green is 0.65, the bar's is 0.3. The exact
        // comparison works because the same literal went in.
        if (Box->Tint.G == 0.65f)
        {
            Handle = Box;
        }
    }
    ASSERT_NE(Handle, nullptr);
    // 110 lies at 0.75 of the range, so the handle's centre belongs 304 units from the left edge,
    // give or take one.
    EXPECT_NEAR(Handle->Position.X + Handle->Size.X * 0.5 - Rect.Left, 4 + 400 * 0.75, 1.0);
}

TEST(SCheckBox, ClickFlipsTheBoundState)
{
    FSlateTestHost Host;
    bool bShake = false;
    TArray<ECheckBoxState> Changes;
    TSharedPtr<SCheckBox> Box;
    // The box holds no state of its own here: a click only reports the new state, the handler
    // stores it in bShake, and both the mark and the label read bShake back.
    Host.Add(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)
             [SAssignNew(Box, SCheckBox)
                  .IsChecked_Lambda([&bShake] { return bShake ? ECheckBoxState::Checked : ECheckBoxState::Unchecked; })
                  .OnCheckStateChanged_Lambda([&bShake, &Changes](ECheckBoxState NewState) {
                      bShake = NewState == ECheckBoxState::Checked;
                      Changes.Add(NewState);
                  })
                  [SNew(STextBlock).Text_Lambda([&bShake] { return FText::FromString(bShake ? Utf16("ON") : Utf16("OFF")); })]]);
    Host.Frame();
    EXPECT_TRUE(Host.HasText(Utf16("OFF")));
    // Baseline for the check mark, which shows up later as exactly one more drawn box.
    const int32 BoxesUnchecked = Host.GetBoxes().Num();

    // The click lands on the label, which shows that the content belongs to the clickable area.
    Host.ClickWidget(*Host.FindTextBlock(Utf16("OFF")));
    Host.Frame();
    EXPECT_TRUE(bShake);
    EXPECT_TRUE(Host.HasText(Utf16("ON")));
    EXPECT_EQ(Host.GetBoxes().Num(), BoxesUnchecked + 1);

    Host.ClickWidget(*Box);
    // Each click reports once, with the state it leads to and not the one it leaves.
    EXPECT_EQ(Changes, (TArray<ECheckBoxState>{ECheckBoxState::Checked, ECheckBoxState::Unchecked}));
    EXPECT_FALSE(Box->HasKeyboardFocus());

    // Without a binding the box keeps its own state.
    TSharedRef<SCheckBox> Free = SNew(SCheckBox);
    EXPECT_FALSE(Free->IsChecked());
    // Toggling needs neither a host nor a frame.
    Free->ToggleCheckedState();
    EXPECT_TRUE(Free->IsChecked());
}

// The console's input line: Up and Down belong to the history handler and never move the
// caret; typing, editing keys and Enter work as in any text field.
TEST(SEditableTextBox, TypingAndEditingWithAKeyHandlerThatSwallowsUpAndDown)
{
    FSlateTestHost Host;
    TArray<FString> Changes;
    TArray<FString> Commits;
    TArray<FKey> HandlerKeys;
    TSharedPtr<SEditableTextBox> Input;
    Host.Add(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()
             [SAssignNew(Input, SEditableTextBox)
                  .Font(FCoreStyle::GetDefaultFontStyle("Mono", 16))
                  .HintText(FText::FromString(Utf16("type a command...")))
                  .ClearKeyboardFocusOnCommit(false)
                  .OnTextChanged_Lambda([&Changes](const FText& Text) { Changes.Add(Text.ToString()); })
                  .OnTextCommitted_Lambda([&Commits](const FText& Text, ETextCommit::Type Type) {
                      // Other commit types, such as losing focus, are left out, so Commits counts
                      // Enter alone.
                      if (Type == ETextCommit::OnEnter)
                      {
                          Commits.Add(Text.ToString());
                      }
                  })
                  .OnKeyDownHandler_Lambda([&HandlerKeys](const FGeometry&, const FKeyEvent& Event) {
                      HandlerKeys.Add(Event.GetKey());
                      // Handled keeps Up and Down from the box; Unhandled passes the other keys on
                      // to its editing.
                      return Event.GetKey() == EKeys::Up || Event.GetKey() == EKeys::Down ? FReply::Handled() : FReply::Unhandled();
                  })]);
    Host.Frame();
    EXPECT_TRUE(Host.HasText(Utf16("type a command...")));
    // Keys and characters go to the focused widget, so focus has to come before the typing.
    Host.GetApp().SetKeyboardFocus(Input, EFocusCause::SetDirectly);

    Host.TypeText(Utf16("helo"));
    // Moves the caret from 4 to 3, so the next "l" goes between "l" and "o" and leaves the caret
    // at 4.
    EXPECT_TRUE(Host.KeyDown(EKeys::Left));
    Host.TypeText(Utf16("l"));
    EXPECT_EQ(Input->GetText().ToString(), Utf16("hello"));
    EXPECT_EQ(Input->GetCaretPosition(), 4);

    EXPECT_TRUE(Host.KeyDown(EKeys::Up));
    EXPECT_TRUE(Host.KeyDown(EKeys::Down));
    EXPECT_EQ(Input->GetCaretPosition(), 4);

    // From "hello": Delete at the start gives "ello", BackSpace at the end "ell", Right has
    // nowhere to go, and the last BackSpace leaves "el".
    Host.KeyDown(EKeys::Home);
    Host.KeyDown(EKeys::Delete);
    Host.KeyDown(EKeys::End);
    Host.KeyDown(EKeys::BackSpace);
    Host.KeyDown(EKeys::Right);
    Host.KeyDown(EKeys::BackSpace, true);
    // FString's == ignores case, so Equals with CaseSensitive is what really pins the letters.
    EXPECT_TRUE(Input->GetText().ToString().Equals(Utf16("el"), ESearchCase::CaseSensitive));
    // Five typed characters and three deletions; moving the caret is not a change.
    EXPECT_EQ(Changes.Num(), 5 + 3);
    EXPECT_EQ(Changes.Last(), Utf16("el"));

    // Keys that type are the box's; control characters are not text.
    EXPECT_TRUE(Host.KeyDown(EKeys::W));
    EXPECT_FALSE(Host.Char('\r'));
    // Escape is left for the widgets around the box.
    EXPECT_FALSE(Host.KeyDown(EKeys::Escape));

    EXPECT_TRUE(Host.KeyDown(EKeys::Enter));
    EXPECT_EQ(Commits, TArray<FString>{Utf16("el")});
    // Focus stays because ClearKeyboardFocusOnCommit is false, so the next command can be typed at
    // once.
    EXPECT_TRUE(Input->HasKeyboardFocus());
    // The handler sees each of the twelve key presses before the box does, also those it passes
    // on. Typed characters and the '\r' never reach it.
    EXPECT_EQ(HandlerKeys.Num(), 12);

    Host.Frame();
    EXPECT_TRUE(Host.HasText(Utf16("el")));
    // The hint is drawn only while the text is empty.
    EXPECT_FALSE(Host.HasText(Utf16("type a command...")));
}

TEST(SEditableTextBox, UpAndDownMoveTheCaretWithoutAHandlerAndEnterMayClearFocus)
{
    FSlateTestHost Host;
    TSharedPtr<SEditableTextBox> Input;
    Host.Add(SAssignNew(Input, SEditableTextBox).Text(FText::FromString(Utf16("abc"))));
    Host.GetApp().SetKeyboardFocus(Input);
    // The caret starts behind the text that was already there.
    EXPECT_EQ(Input->GetCaretPosition(), 3);
    // In a single line Up goes to the start and Down to the end.
    Host.KeyDown(EKeys::Up);
    EXPECT_EQ(Input->GetCaretPosition(), 0);
    Host.KeyDown(EKeys::Down);
    EXPECT_EQ(Input->GetCaretPosition(), 3);

    Host.KeyDown(EKeys::Enter);
    // Without ClearKeyboardFocusOnCommit(false) Enter gives the focus up, and no other widget gets
    // it.
    EXPECT_FALSE(Input->HasKeyboardFocus());
    EXPECT_EQ(Host.GetApp().GetKeyboardFocusedWidget(), nullptr);
}

// The console strips the toggle key's characters by setting the text from the change
// handler.
TEST(SEditableTextBox, SetTextFromTheChangeHandlerIsSafe)
{
    FSlateTestHost Host;
    int32 ChangeCalls = 0;
    TSharedPtr<SEditableTextBox> Input;
    // Input is captured by reference because the lambda is made before SAssignNew fills the
    // pointer; a copy would stay null.
    Host.Add(SAssignNew(Input, SEditableTextBox).OnTextChanged_Lambda([&ChangeCalls, &Input](const FText& Text) {
        ++ChangeCalls;
        const FString Typed = Text.ToString();
        if (Typed.Contains(TEXT("`")) || Typed.Contains(TEXT("~")))
        {
            // Runs while the box is still reporting its own change, so the box must cope with its
            // text getting shorter under the caret.
            Input->SetText(FText::FromString(Typed.Replace(TEXT("`"), TEXT("")).Replace(TEXT("~"), TEXT(""))));
        }
    }));
    Host.GetApp().SetKeyboardFocus(Input);
    Host.TypeText(Utf16("`he~lp`"));
    // One call for each of the seven characters: the SetText inside the handler does not call it
    // again. The text goes "", "h", "he", "he", "hel", "help", "help".
    EXPECT_EQ(ChangeCalls, 7);
    EXPECT_TRUE(Input->GetText().ToString().Equals(Utf16("help"), ESearchCase::CaseSensitive));
    // Shows that the caret ended up behind "help" after the stripping, not at an outdated
    // position.
    Host.TypeText(Utf16("!"));
    EXPECT_TRUE(Input->GetText().ToString().Equals(Utf16("help!"), ESearchCase::CaseSensitive));
}

// At a small DPI scale the one-unit frame and the caret are thinner than a pixel; they still
// draw, one pixel wide, inside the box.
TEST(SEditableTextBox, FrameAndCaretStayVisibleAndInsideAtAnyScale)
{
    for (const FVector2D& Viewport : {FVector2D(1920, 1080), FVector2D(960, 540)})
    {
        FSlateTestHost Host(Viewport);
        TSharedPtr<SEditableTextBox> Input;
        // The odd padding puts the box at fractional positions, so that rounding to pixels is
        // tested too.
        Host.Add(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().Padding(10.3f)[SAssignNew(Input, SEditableTextBox)]);
        Host.Frame();
        const int32 Unfocused = Host.GetBoxes().Num();
        // No caret yet: it is drawn only with the focus, as the one extra box expected below.
        EXPECT_EQ(Unfocused, 5) << Viewport.X;
        Host.GetApp().SetKeyboardFocus(Input);
        Host.TypeText(Utf16("warp 3"));
        Host.Frame();
        const TArray<const FSlateDrawElement*> Boxes = Host.GetBoxes();
        ASSERT_EQ(Boxes.Num(), Unfocused + 1) << Viewport.X;
        // The background is painted first, so it is element 0 and the bounds for all the others.
        const FSlateDrawElement& Background = *Boxes[0];
        for (const FSlateDrawElement* Box : Boxes)
        {
            EXPECT_GE(Box->Size.X, 1.0);
            EXPECT_GE(Box->Size.Y, 1.0);
            EXPECT_GE(Box->Position.X, Background.Position.X);
            EXPECT_GE(Box->Position.Y, Background.Position.Y);
            EXPECT_LE(Box->Position.X + Box->Size.X, Background.Position.X + Background.Size.X);
            EXPECT_LE(Box->Position.Y + Box->Size.Y, Background.Position.Y + Background.Size.Y);
        }
        // The caret follows the text.
        const FSlateDrawElement* Text = Host.FindText(Utf16("warp 3"));
        ASSERT_NE(Text, nullptr);
        // The caret is painted last, at the right edge of the text, within a pixel.
        EXPECT_NEAR(Boxes.Last()->Position.X, Text->Position.X + Text->Size.X, 1.0);
    }
}

// The console log: a 220-unit box of lines; after AddSlot and ScrollToEnd the newest line
// is in view, also when it wraps onto several lines.
TEST(SScrollBox, ScrollToEndShowsTheNewestLine)
{
    FSlateTestHost Host;
    TSharedPtr<SScrollBox> Scroll;
    TSharedPtr<SVerticalBox> Lines;
    TSharedPtr<SWidget> Frame;
    Host.Add(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()
             [SAssignNew(Frame, SBox).WidthOverride(600).HeightOverride(220)[SAssignNew(Scroll, SScrollBox) + SScrollBox::Slot()[SAssignNew(Lines, SVerticalBox)]]]);
    // ScrollToEnd runs before the new line has been measured, so the request has to hold until the
    // next frame's layout. Thirty such calls pass here before the first frame.
    const auto AddLine = [&](const FString& Text) {
        Lines->AddSlot().AutoHeight()[SNew(STextBlock).Text(FText::FromString(Text)).Font(FCoreStyle::GetDefaultFontStyle("Mono", 13)).AutoWrapText(true)];
        Scroll->ScrollToEnd();
    };
    for (int32 Index = 0; Index < 30; ++Index)
    {
        AddLine(FString::Printf(TEXT("> line %d"), Index));
    }
    Host.Frame();

    const FSlateRect View = Host.RectOf(*Frame);
    // In view means wholly inside the frame, with 0.01 for rounding, and clipped to exactly that
    // frame. A line that was not drawn at all gives null and counts as out of view.
    const auto IsInView = [&View](const FSlateDrawElement* Element) {
        return Element && Element->Position.Y >= View.Top - 0.01 && Element->Position.Y + Element->Size.Y <= View.Bottom + 0.01 &&
               Element->ClipRect == View;
    };
    EXPECT_TRUE(IsInView(Host.FindText(Utf16("> line 29"))));
    EXPECT_FALSE(IsInView(Host.FindText(Utf16("> line 0"))));
    EXPECT_GT(Scroll->GetScrollOffset(), 0.0f);
    // At the end exactly, not merely scrolled some way.
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), Scroll->GetScrollOffsetOfEnd());

    // The wheel scrolls back; the newest line leaves the view until the next line arrives.
    Host.Wheel(Host.CenterOf(*Frame), 3.0f);
    Host.Frame();
    EXPECT_FALSE(IsInView(Host.FindText(Utf16("> line 29"))));

    // Forty words are far wider than 600 units. " last" ends up on the bottom wrapped line, so
    // seeing it means the entry is shown to its very end.
    FString Long = Utf16("> newest");
    for (int32 Word = 0; Word < 40; ++Word)
    {
        Long += Utf16(" word");
    }
    Long += Utf16(" last");
    AddLine(Long);
    Host.Frame();
    // Each wrapped line is an element of its own, so two or more hits prove that the text did
    // wrap.
    const TArray<const FSlateDrawElement*> Wrapped = Host.FindTextElements(Utf16("word"));
    ASSERT_GE(Wrapped.Num(), 2);
    EXPECT_TRUE(IsInView(Host.FindText(Utf16("last"))));

    // "clear": an empty log scrolls back to the top.
    Lines->ClearChildren();
    Host.Frame();
    // With nothing left to scroll, the old offset must not survive.
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 0.0f);
    EXPECT_FALSE(Host.HasText(Utf16("line")));
}
