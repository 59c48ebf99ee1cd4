#pragma once

// The UI's application: the process-wide singleton that owns the viewport's widgets, routes
// input to them and paints them once per frame.
//
// Hosting: the engine adds its viewport content with AddViewportWidget(widget, z); every
// viewport widget fills the viewport, higher z paints on top and is hit first.
//
// Input: the platform's event pump calls the Process*Event functions; each returns true
// when a widget handled the event, and the engine then decides whether the game sees it.
//  - Mouse buttons: OnPreviewMouseButtonDown tunnels from the viewport widget down to the
//    widget under the cursor, then OnMouseButtonDown bubbles back up until handled. A press
//    not given focus by its handler moves keyboard focus to the nearest focusable widget
//    under the cursor, and leaves it where it is when there is none.
//  - Keys: OnPreviewKeyDown tunnels to the focused widget, then OnKeyDown bubbles up from it;
//    nothing with focus (or the game viewport) means unhandled. Text input (OnKeyChar) is a
//    separate event that goes to whatever has focus when it arrives.
//  - A mouse captor (a pressed button, a dragged slider) gets the moves and the release.
//  - Every widget on a routed path is held for the whole dispatch, so a handler may remove
//    its own widget, or the whole screen, from the viewport.
//  - Hit tests use the last painted frame, so paint at least once before sending mouse input.
//
// Frame: ArrangeAndPaint lays out and paints every viewport widget (DPI scale = shortest
// viewport side / 1080) into the element list, then hands it to the renderer, if one is set.
#include "Application/SlateApplicationBase.h"
#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Input/HittestGrid.h"
#include "Input/Reply.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"
#include "Types/SlateEnums.h"

class SWidget;

class FSlateApplication : public FSlateApplicationBase
{
public:
    // Makes the application if there is none; Shutdown destroys it.
    static FSlateApplication& Create();
    static void Shutdown();
    static bool IsInitialized() { return CurrentApplication.IsValid(); }
    static FSlateApplication& Get() { return *CurrentApplication; }

    ~FSlateApplication() override;

    // Viewport content ---------------------------------------------------------------------

    // Adding a widget already present only changes its z order.
    void AddViewportWidget(const TSharedRef<SWidget>& Widget, int32 ZOrder = 0);
    // Does nothing when the widget is not in the viewport.
    void RemoveViewportWidget(const TSharedRef<SWidget>& Widget);
    void RemoveAllViewportWidgets();
    bool HasViewportWidget(const SWidget& Widget) const;
    // Bottom to top.
    TArray<TSharedRef<SWidget>> GetViewportWidgets() const;

    // An optional widget standing for the game view; SetAllUserFocusToGameViewport focuses it.
    void RegisterGameViewport(const TSharedPtr<SWidget>& InGameViewportWidget) { GameViewportWidget = InGameViewportWidget; }

    // Frame --------------------------------------------------------------------------------

    void ArrangeAndPaint(const FVector2D& ViewportSize, float DeltaTime = 0.0f);
    const FSlateWindowElementList& GetDrawElements() const { return ElementList; }
    const FHittestGrid& GetHittestGrid() const { return HittestGrid; }
    void SetRenderer(const TSharedPtr<ISlateRenderer>& InRenderer) { Renderer = InRenderer; }
    const TSharedPtr<ISlateRenderer>& GetRenderer() const { return Renderer; }
    static float ComputeDPIScale(const FVector2D& ViewportSize);
    float GetDPIScale() const { return DPIScale; }
    const FVector2D& GetViewportSize() const { return ViewportSize; }
    uint64 GetFrameNumber() const { return FrameNumber; }
    double GetCurrentTime() const override { return CurrentTime; }

    // Focus --------------------------------------------------------------------------------

    // Focuses the widget or, when it cannot hold focus, its nearest ancestor that can;
    // false (and focus unchanged) when there is none. Null clears the focus.
    bool SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
    bool SetUserFocus(uint32 UserIndex, const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly)
    {
        return SetKeyboardFocus(WidgetToFocus, ReasonFocusIsChanging);
    }
    void ClearKeyboardFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
    void ClearUserFocus(uint32 UserIndex, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly)
    {
        ClearKeyboardFocus(ReasonFocusIsChanging);
    }
    void SetAllUserFocusToGameViewport(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
    // The focused widget while it is alive and in the viewport, else null.
    TSharedPtr<SWidget> GetKeyboardFocusedWidget() const override;
    TSharedPtr<SWidget> GetUserFocusedWidget(uint32 UserIndex) const { return GetKeyboardFocusedWidget(); }
    // True after SetAllUserFocusToGameViewport until a widget takes focus.
    bool IsGameViewportFocused() const;

    // Mouse --------------------------------------------------------------------------------

    const FVector2D& GetCursorPos() const { return CursorPosition; }
    const TSet<FKey>& GetPressedMouseButtons() const { return PressedMouseButtons; }
    TSharedPtr<SWidget> GetMouseCaptor() const { return MouseCaptor.Pin(); }
    bool HasAnyMouseCaptor() const { return MouseCaptor.IsValid(); }
    bool DoesWidgetHaveMouseCapture(const SWidget* Widget) const override;
    void ReleaseAllPointerCapture();
    // The topmost widget under a point of the last painted frame.
    TSharedPtr<SWidget> LocateWidgetAt(const FVector2D& AbsolutePosition) const { return HittestGrid.FindTopmostWidgetAt(AbsolutePosition); }

    // Events -------------------------------------------------------------------------------

    bool ProcessKeyDownEvent(const FKeyEvent& InKeyEvent);
    bool ProcessKeyUpEvent(const FKeyEvent& InKeyEvent);
    bool ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent);
    bool ProcessMouseButtonDownEvent(const FPointerEvent& MouseEvent);
    bool ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent);
    // Routed as a press when no widget handles the double click.
    bool ProcessMouseButtonDoubleClickEvent(const FPointerEvent& MouseEvent);
    bool ProcessMouseMoveEvent(const FPointerEvent& MouseEvent);
    bool ProcessMouseWheelOrGestureEvent(const FPointerEvent& MouseEvent);

    class FImpl;

private:
    FSlateApplication();

    struct FViewportEntry
    {
        TSharedRef<SWidget> Widget;
        int32 ZOrder;
        uint64 Sequence;
    };

    friend class FImpl;

    static TUniquePtr<FSlateApplication> CurrentApplication;

    TArray<FViewportEntry> ViewportWidgets;
    uint64 NextViewportSequence = 0;
    TWeakPtr<SWidget> GameViewportWidget;

    FSlateWindowElementList ElementList;
    FHittestGrid HittestGrid;
    TSharedPtr<ISlateRenderer> Renderer;
    FVector2D ViewportSize = FVector2D(1920.0, 1080.0);
    float DPIScale = 1.0f;
    uint64 FrameNumber = 0;
    double CurrentTime = 0.0;

    TWeakPtr<SWidget> FocusedWidget;
    bool bGameViewportFocused = true;

    TWeakPtr<SWidget> MouseCaptor;
    TArray<TWeakPtr<SWidget>> HoveredWidgets;
    FVector2D CursorPosition = FVector2D(-1.0, -1.0);
    bool bCursorKnown = false;
    TSet<FKey> PressedMouseButtons;
};
