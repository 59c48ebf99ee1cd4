#pragma once

// A headless UI for tests: the application over a viewport of a given size, synthetic key,
// text and mouse input, one frame of layout and paint at a time into the recorded draw
// list, and lookups of painted text and of widgets.
//
// The host makes the application if there is none, and shuts it down again when it goes
// if it made it. Mouse input finds widgets where the last frame painted them, so call
// Frame() after building or changing the UI and before clicking.
#include "CoreMinimal.h"
#include "Framework/Application/SlateApplication.h"
#include "InputCoreTypes.h"
#include "Layout/Children.h"
#include "Rendering/DrawElements.h"
#include "Widgets/SWidget.h"

class STextBlock;

class FSlateTestHost
{
public:
    explicit FSlateTestHost(const FVector2D& InViewportSize = FVector2D(1920.0, 1080.0));
    ~FSlateTestHost();
    FSlateTestHost(const FSlateTestHost&) = delete;
    FSlateTestHost& operator=(const FSlateTestHost&) = delete;

    FSlateApplication& GetApp() const { return FSlateApplication::Get(); }
    void SetViewportSize(const FVector2D& InViewportSize) { ViewportSize = InViewportSize; }
    const FVector2D& GetViewportSize() const { return ViewportSize; }

    void Add(const TSharedRef<SWidget>& Widget, int32 ZOrder = 0) { GetApp().AddViewportWidget(Widget, ZOrder); }
    void Remove(const TSharedRef<SWidget>& Widget) { GetApp().RemoveViewportWidget(Widget); }

    // Lays out and paints one frame; the list is also what GetLastFrame() returns.
    const FSlateWindowElementList& Frame(float DeltaTime = 0.0f);
    const FSlateWindowElementList& GetLastFrame() const { return GetApp().GetDrawElements(); }

    // Input. Positions are viewport pixels; each returns whether the UI handled the event.
    bool KeyDown(const FKey& Key, bool bRepeat = false, const FModifierKeysState& Modifiers = FModifierKeysState());
    bool KeyUp(const FKey& Key, const FModifierKeysState& Modifiers = FModifierKeysState());
    // Down then up; returns whether the press was handled.
    bool PressKey(const FKey& Key, const FModifierKeysState& Modifiers = FModifierKeysState());
    bool Char(TCHAR Character);
    // One text-input event per character.
    void TypeText(const FString& Text);
    bool MouseMove(const FVector2D& Position);
    bool MouseDown(const FVector2D& Position, const FKey& Button = EKeys::LeftMouseButton);
    bool MouseUp(const FVector2D& Position, const FKey& Button = EKeys::LeftMouseButton);
    // Move there, press and release; returns whether the press was handled.
    bool Click(const FVector2D& Position, const FKey& Button = EKeys::LeftMouseButton);
    bool Wheel(const FVector2D& Position, float Delta);

    // The centre of where the widget was last painted, in viewport pixels.
    FVector2D CenterOf(const SWidget& Widget) const;
    FSlateRect RectOf(const SWidget& Widget) const { return Widget.GetCachedGeometry().GetLayoutBoundingRect(); }
    bool ClickWidget(const SWidget& Widget, const FKey& Button = EKeys::LeftMouseButton) { return Click(CenterOf(Widget), Button); }

    // Painted text of the last frame (one element per line), matching a substring exactly.
    TArray<const FSlateDrawElement*> FindTextElements(const FString& Substring) const;
    const FSlateDrawElement* FindText(const FString& Substring) const;
    bool HasText(const FString& Substring) const { return FindText(Substring) != nullptr; }
    // Every painted line, in paint order, joined by line breaks.
    FString GetAllText() const;
    TArray<const FSlateDrawElement*> GetBoxes() const;

    // Widgets of the viewport, parents before children, bottom viewport widget first.
    template <typename WidgetType>
    TArray<TSharedRef<WidgetType>> FindWidgets() const
    {
        TArray<TSharedRef<WidgetType>> Found;
        ForEachWidget([&Found](const TSharedRef<SWidget>& Widget) {
            if (WidgetType* Typed = dynamic_cast<WidgetType*>(Widget.Get()))
            {
                Found.Add(TSharedRef<WidgetType>(Widget, Typed));
            }
        });
        return Found;
    }
    // The first text block whose text contains Substring (case-sensitive).
    TSharedPtr<STextBlock> FindTextBlock(const FString& Substring) const;

    // The nearest ancestor of the given type, through the parent links.
    template <typename WidgetType>
    static TSharedPtr<WidgetType> FindAncestor(const SWidget& Widget)
    {
        for (TSharedPtr<SWidget> Walker = Widget.GetParentWidget(); Walker; Walker = Walker->GetParentWidget())
        {
            if (WidgetType* Typed = dynamic_cast<WidgetType*>(Walker.Get()))
            {
                return TSharedPtr<WidgetType>(Walker, Typed);
            }
        }
        return nullptr;
    }

    FString DumpWidgetTree() const;

private:
    void ForEachWidget(const TFunction<void(const TSharedRef<SWidget>&)>& Visitor) const;
    FPointerEvent MakePointerEvent(const FVector2D& Position, const FKey& Button, float WheelDelta) const;

    FVector2D ViewportSize;
    FVector2D LastMousePosition = FVector2D::ZeroVector;
    bool bOwnsApplication = false;
};
