/*
 * Runs the widget tree of the viewport: each frame it lays out and paints the root widgets, and
 * between frames it routes key and pointer events to them. Painting fills the hit-test grid and
 * the cached geometry, and pointer routing reads both, so events are answered against the last
 * painted frame. An event becomes a path from root to leaf, handlers are called along it until one
 * takes the event, and the reply then changes capture or focus. Focus, capture and hover are held
 * as weak pointers and checked again at use, because handlers may detach or destroy widgets.
 */
#include "Framework/Application/SlateApplication.h"

#include "Fonts/FontCache.h"
#include "Styling/WidgetStyle.h"
#include "Widgets/SWidget.h"

#include <algorithm>
#include <cmath>

namespace
{
// Layout passes per frame: the first may change the width a wrapping text is given, which
// changes its height; a second pass settles it.
constexpr int32 MaxLayoutPasses = 3;
// The shorter viewport side that gives a DPI scale of exactly 1.
constexpr float ReferenceViewportSide = 1080.0f;

// The widgets from a viewport widget down to a leaf, each with the geometry it was last
// painted with, all held alive for the dispatch.
struct FWidgetPath
{
    struct FEntry
    {
        TSharedRef<SWidget> Widget;
        FGeometry Geometry;
        // True only if this widget and all its ancestors in the path are enabled.
        bool bEnabled;
    };
    TArray<FEntry> Widgets;

    bool IsValid() const { return Widgets.Num() > 0; }
    const TSharedRef<SWidget>& GetLeaf() const { return Widgets.Last().Widget; }
    bool Contains(const SWidget* Widget) const
    {
        return Widgets.ContainsByPredicate([Widget](const FEntry& Entry) { return Entry.Widget.Get() == Widget; });
    }
};

// The reply of the handler that took an event, if any did.
struct FRouteResult
{
    // Stays unhandled when no handler took the event, so callers can pass it to ProcessReply
    // without checking.
    FReply Reply = FReply::Unhandled();
    bool bHandled = false;
};
}

// Stateless helpers, nested in the application class so that they can reach its private members.
class FSlateApplication::FImpl
{
public:
    // Walks parents up from Leaf; an empty path unless the top is a viewport widget.
    static FWidgetPath PathToWidget(const FSlateApplication& App, const TSharedPtr<SWidget>& Leaf)
    {
        FWidgetPath Path;
        TArray<TSharedRef<SWidget>> Chain;
        // The chain is built leaf first with strong references. A null Leaf leaves it empty and so
        // gives an invalid path.
        for (TSharedPtr<SWidget> Walker = Leaf; Walker; Walker = Walker->GetParentWidget())
        {
            Chain.Add(Walker.ToSharedRef());
        }
        if (Chain.Num() == 0 || !App.HasViewportWidget(*Chain.Last()))
        {
            return Path;
        }
        bool bEnabled = true;
        for (int32 Index = Chain.Num() - 1; Index >= 0; --Index)
        {
            // Going from the root down lets a disabled ancestor switch off everything below it:
            // enabled, disabled, enabled becomes true, false, false.
            bEnabled = bEnabled && Chain[Index]->IsEnabled();
            Path.Widgets.Add(FWidgetPath::FEntry{Chain[Index], Chain[Index]->GetCachedGeometry(), bEnabled});
        }
        return Path;
    }

    // The topmost painted widget under the point that is still in the viewport: a widget a
    // handler detached since the last paint (but something still holds) is passed over.
    static FWidgetPath PathUnderCursor(const FSlateApplication& App, const FVector2D& Position)
    {
        const TArray<FHittestGrid::FEntry>& Entries = App.HittestGrid.GetEntries();
        // Later entries were painted later and lie on top, so the search runs backwards.
        for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
        {
            const FHittestGrid::FEntry& Entry = Entries[Index];
            // The point must be inside both the clip rectangle and the widget's own geometry; a
            // part that was clipped away can't be hit.
            if (!Entry.ClipRect.ContainsPoint(Position) || !Entry.Geometry.IsUnderLocation(Position))
            {
                continue;
            }
            FWidgetPath Path = PathToWidget(App, Entry.Widget.Pin());
            if (Path.IsValid())
            {
                return Path;
            }
        }
        return FWidgetPath();
    }

    // Offers the event to the leaf first and then to each ancestor, stopping at the first that
    // handles it.
    template <typename HandlerType>
    static FRouteResult Bubble(const FWidgetPath& Path, HandlerType&& Handler)
    {
        FRouteResult Result;
        for (int32 Index = Path.Widgets.Num() - 1; Index >= 0 && !Result.bHandled; --Index)
        {
            Visit(Path.Widgets[Index], Handler, Result);
        }
        return Result;
    }

    // The opposite order, root to leaf, so that an ancestor can take an event before its children
    // see it.
    template <typename HandlerType>
    static FRouteResult Tunnel(const FWidgetPath& Path, HandlerType&& Handler)
    {
        FRouteResult Result;
        for (int32 Index = 0; Index < Path.Widgets.Num() && !Result.bHandled; ++Index)
        {
            Visit(Path.Widgets[Index], Handler, Result);
        }
        return Result;
    }

    template <typename HandlerType>
    static void Visit(const FWidgetPath::FEntry& Entry, HandlerType& Handler, FRouteResult& Result)
    {
        // A disabled widget is skipped but doesn't stop the route, so a press on a disabled button
        // can still reach an enabled parent.
        if (!Entry.bEnabled)
        {
            return;
        }
        FReply Reply = Handler(*Entry.Widget, Entry.Geometry);
        if (Reply.IsEventHandled())
        {
            Result.Reply = MoveTemp(Reply);
            Result.bHandled = true;
        }
    }

    // Carries out what a handler asked for. Release comes before capture, so a reply with both
    // ends with the new captor holding the mouse; a request to set focus wins over one to release
    // it.
    static void ProcessReply(FSlateApplication& App, const FReply& Reply)
    {
        if (Reply.ShouldReleaseMouse())
        {
            App.ReleaseAllPointerCapture();
        }
        if (const TSharedPtr<SWidget>& Captor = Reply.GetMouseCaptor())
        {
            SetCaptor(App, Captor);
        }
        if (Reply.ShouldSetUserFocus())
        {
            App.SetKeyboardFocus(Reply.GetUserFocusRecepient(), Reply.GetFocusCause());
        }
        else if (Reply.ShouldReleaseUserFocus())
        {
            App.ClearKeyboardFocus(Reply.GetFocusCause());
        }
    }

    static void SetCaptor(FSlateApplication& App, const TSharedPtr<SWidget>& NewCaptor)
    {
        const TSharedPtr<SWidget> OldCaptor = App.MouseCaptor.Pin();
        // Capturing again with the same widget must not tell it that it lost the mouse.
        if (OldCaptor == NewCaptor)
        {
            return;
        }
        // Stored before the old captor is told, so a query from its handler already sees the new
        // state, and a capture made there isn't overwritten.
        App.MouseCaptor = NewCaptor;
        if (OldCaptor)
        {
            OldCaptor->OnMouseCaptureLost(FCaptureLostEvent());
        }
    }

    // The path mouse events go to: the captor's own while one holds the mouse.
    static FWidgetPath PathForPointer(const FSlateApplication& App, const FVector2D& Position, bool& bOutCaptured)
    {
        const TSharedPtr<SWidget> Captor = App.MouseCaptor.Pin();
        // Stays true even if the captor has left the viewport. The path is then empty and the
        // event reaches no one, rather than falling through to the widget under the cursor.
        bOutCaptured = Captor.IsValid();
        return Captor ? PathToWidget(App, Captor) : PathUnderCursor(App, Position);
    }

    // Routes only to the captor (the leaf), with its ancestors held alive all the same.
    template <typename HandlerType>
    static FRouteResult RoutePointer(const FWidgetPath& Path, bool bCaptured, HandlerType&& Handler)
    {
        if (!bCaptured)
        {
            return Bubble(Path, Handler);
        }
        FRouteResult Result;
        if (Path.IsValid())
        {
            Visit(Path.Widgets.Last(), Handler, Result);
        }
        return Result;
    }

    // A press gives focus to the nearest focusable widget under the cursor, if any.
    static void FocusOnPress(FSlateApplication& App, const FWidgetPath& Path)
    {
        for (int32 Index = Path.Widgets.Num() - 1; Index >= 0; --Index)
        {
            const FWidgetPath::FEntry& Entry = Path.Widgets[Index];
            if (Entry.bEnabled && Entry.Widget->SupportsKeyboardFocus())
            {
                // The press handlers have already run and may have removed this root from the
                // viewport; focus must not go to a widget that is no longer shown.
                if (App.HasViewportWidget(*Path.Widgets[0].Widget))
                {
                    App.SetKeyboardFocus(Entry.Widget, EFocusCause::Mouse);
                }
                return;
            }
        }
    }

    // Compares the path under the cursor with the previous one and sends leave and enter calls for
    // the difference. Capture is ignored here. Going from Root > Panel > Button to Root > Panel,
    // Button gets a leave, while Panel becomes the hovered leaf without a second enter.
    static void UpdateHover(FSlateApplication& App, const FPointerEvent& MouseEvent)
    {
        const FWidgetPath NewPath = PathUnderCursor(App, MouseEvent.GetScreenSpacePosition());
        TArray<TSharedRef<SWidget>> Left;
        for (const TWeakPtr<SWidget>& Weak : App.HoveredWidgets)
        {
            if (TSharedPtr<SWidget> Widget = Weak.Pin())
            {
                if (!NewPath.Contains(Widget.Get()))
                {
                    Left.Add(Widget.ToSharedRef());
                }
            }
        }
        // The new list is in place before any handler runs, so a handler that leads back here
        // compares against current state. The widgets that were left are held by strong references
        // until their calls are done.
        TArray<TWeakPtr<SWidget>> PreviouslyHovered = MoveTemp(App.HoveredWidgets);
        App.HoveredWidgets.Reset();
        for (const FWidgetPath::FEntry& Entry : NewPath.Widgets)
        {
            App.HoveredWidgets.Add(Entry.Widget);
        }
        for (const TSharedRef<SWidget>& Widget : Left)
        {
            Widget->SetHoverState(false, false);
            Widget->OnMouseLeave(MouseEvent);
        }
        for (int32 Index = 0; Index < NewPath.Widgets.Num(); ++Index)
        {
            const FWidgetPath::FEntry& Entry = NewPath.Widgets[Index];
            const bool bWasHovered = PreviouslyHovered.ContainsByPredicate(
                [&Entry](const TWeakPtr<SWidget>& Weak) { return Weak.Pin().Get() == Entry.Widget.Get(); });
            // Set on every widget in the path, not just on new ones, because the leaf flag can
            // move between widgets that were already hovered.
            Entry.Widget->SetHoverState(true, Index == NewPath.Widgets.Num() - 1);
            if (!bWasHovered)
            {
                Entry.Widget->OnMouseEnter(Entry.Geometry, MouseEvent);
            }
        }
    }

    // A move that goes nowhere, with both positions at the stored cursor point. It lets hover be
    // recomputed when widgets move under a still mouse.
    static FPointerEvent SyntheticMove(const FSlateApplication& App)
    {
        return FPointerEvent(App.CursorPosition, App.CursorPosition, App.PressedMouseButtons, EKeys::Invalid, 0.0f, FModifierKeysState());
    }

    static void NoteCursor(FSlateApplication& App, const FPointerEvent& MouseEvent)
    {
        App.CursorPosition = MouseEvent.GetScreenSpacePosition();
        // Until the first pointer event there is no real position, and ArrangeAndPaint leaves
        // hover alone.
        App.bCursorKnown = true;
    }
};

TUniquePtr<FSlateApplication> FSlateApplication::CurrentApplication;

// Calling this again returns the existing instance. The base class pointer is a second, non-owning
// reference to the same object, which Shutdown clears.
FSlateApplication& FSlateApplication::Create()
{
    if (!CurrentApplication)
    {
        CurrentApplication = TUniquePtr<FSlateApplication>(new FSlateApplication());
        CurrentBaseApplication = CurrentApplication.Get();
    }
    return *CurrentApplication;
}

void FSlateApplication::Shutdown()
{
    if (CurrentApplication)
    {
        // Widgets destroyed below may still ask about focus.
        TUniquePtr<FSlateApplication> Dying = MoveTemp(CurrentApplication);
        // CurrentApplication is already null here, but the base pointer still leads to the live
        // object while widgets are released. It is cleared next, and the object itself goes at the
        // end of the scope.
        Dying->RemoveAllViewportWidgets();
        CurrentBaseApplication = nullptr;
    }
}

FSlateApplication::FSlateApplication() = default;

FSlateApplication::~FSlateApplication() = default;

// Scale follows the shorter side: 1280 x 720 gives 720 / 1080, about 0.67. An empty viewport gives
// 1, which keeps the division in ArrangeAndPaint away from zero.
float FSlateApplication::ComputeDPIScale(const FVector2D& InViewportSize)
{
    const double Shortest = InViewportSize.X < InViewportSize.Y ? InViewportSize.X : InViewportSize.Y;
    return Shortest > 0.0 ? float(Shortest / ReferenceViewportSide) : 1.0f;
}

void FSlateApplication::AddViewportWidget(const TSharedRef<SWidget>& Widget, int32 ZOrder)
{
    for (FViewportEntry& Entry : ViewportWidgets)
    {
        if (Entry.Widget == Widget)
        {
            // Adding a widget twice only changes its order; it keeps its first sequence number and
            // so its place among equals.
            Entry.ZOrder = ZOrder;
            return;
        }
    }
    ViewportWidgets.Add(FViewportEntry{Widget, ZOrder, NextViewportSequence++});
    // A root must have no parent, since PathToWidget climbs until the parent is null and expects
    // to find a viewport widget there.
    Widget->AssignParentWidget(nullptr);
}

void FSlateApplication::RemoveViewportWidget(const TSharedRef<SWidget>& Widget)
{
    // Removed from the list first, released after: its destructor may call back in here.
    TArray<FViewportEntry> Removed;
    // Runs backwards so that RemoveAt doesn't shift entries still to be checked.
    for (int32 Index = ViewportWidgets.Num() - 1; Index >= 0; --Index)
    {
        if (ViewportWidgets[Index].Widget == Widget)
        {
            Removed.Add(ViewportWidgets[Index]);
            ViewportWidgets.RemoveAt(Index);
        }
    }
}

void FSlateApplication::RemoveAllViewportWidgets()
{
    // The widgets are released when this local goes out of scope. By then both member lists are
    // empty, so a destructor that calls back finds no viewport content.
    TArray<FViewportEntry> Removed = MoveTemp(ViewportWidgets);
    ViewportWidgets.Reset();
    HoveredWidgets.Reset();
}

bool FSlateApplication::HasViewportWidget(const SWidget& Widget) const
{
    return ViewportWidgets.ContainsByPredicate([&Widget](const FViewportEntry& Entry) { return Entry.Widget.Get() == &Widget; });
}

TArray<TSharedRef<SWidget>> FSlateApplication::GetViewportWidgets() const
{
    TArray<FViewportEntry> Sorted = ViewportWidgets;
    std::stable_sort(Sorted.begin(), Sorted.end(), [](const FViewportEntry& A, const FViewportEntry& B) {
        // Back to front, with ties in order of adding: A at 0, B at 5, then C at 0 come out as A,
        // C, B. ArrangeAndPaint paints in this order, so B ends on top.
        return A.ZOrder != B.ZOrder ? A.ZOrder < B.ZOrder : A.Sequence < B.Sequence;
    });
    TArray<TSharedRef<SWidget>> Result;
    for (const FViewportEntry& Entry : Sorted)
    {
        Result.Add(Entry.Widget);
    }
    return Result;
}

void FSlateApplication::ArrangeAndPaint(const FVector2D& InViewportSize, float DeltaTime)
{
    ViewportSize = InViewportSize;
    DPIScale = ComputeDPIScale(InViewportSize);
    CurrentTime += DeltaTime;
    ++FrameNumber;
    SWidget::SetCurrentPaintFrame(FrameNumber);
    // Flushed before any pass, so that glyphs used while painting are still in the atlas handed to
    // the renderer below.
    FSlateFontCache::Get().ConditionalFlush();

    // Held for the frame: a widget's Tick may remove viewport content.
    const TArray<TSharedRef<SWidget>> Roots = GetViewportWidgets();
    // The root is sized in unscaled units: 2560 x 1440 has a scale of 1.33 and gives widgets 1920
    // x 1080 to lay out in.
    const FGeometry RootGeometry = FGeometry::MakeRoot(InViewportSize / double(DPIScale), DPIScale);
    for (int32 Pass = 0; Pass < MaxLayoutPasses; ++Pass)
    {
        bool bLayoutPassRequested = false;
        // Each pass starts over; without these resets the elements and hit-test entries of the
        // previous pass would appear twice.
        ElementList.Reset(InViewportSize, DPIScale);
        HittestGrid.Reset();
        const FPaintArgs Args(HittestGrid, CurrentTime, DeltaTime, Pass == 0, bLayoutPassRequested);
        int32 LayerId = 0;
        for (const TSharedRef<SWidget>& Root : Roots)
        {
            Root->SlatePrepass(DPIScale);
            // Each root starts one layer above the last one returned by the root before it, so
            // roots don't share layers.
            LayerId = Root->Paint(Args, RootGeometry, ElementList.GetClipRect(), ElementList, LayerId, FWidgetStyle(), true) + 1;
        }
        // Most of the cost is in repeated passes, so stop as soon as none is requested. At the
        // limit the last pass is used as it stands.
        if (!bLayoutPassRequested)
        {
            break;
        }
    }

    // Done after painting, so hover is judged by this frame's geometry.
    if (bCursorKnown)
    {
        FImpl::UpdateHover(*this, FImpl::SyntheticMove(*this));
    }
    if (Renderer)
    {
        Renderer->DrawWindowElements(ElementList, FSlateFontCache::Get().GetAtlas());
    }
}

// Focuses the nearest widget, from the given one upwards, that accepts the keyboard. Null clears
// focus and counts as success; if nothing in the chain accepts it, false is returned and focus
// stays where it was.
bool FSlateApplication::SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
    if (!OptionalWidgetToFocus)
    {
        ClearKeyboardFocus(ReasonFocusIsChanging);
        return true;
    }
    TSharedPtr<SWidget> Target = OptionalWidgetToFocus;
    while (Target && !Target->SupportsKeyboardFocus())
    {
        Target = Target->GetParentWidget();
    }
    if (!Target)
    {
        return false;
    }
    // Updated before the early return below, so the flag is right even when the target already has
    // focus.
    bGameViewportFocused = Target == GameViewportWidget.Pin();
    const TSharedPtr<SWidget> OldFocus = FocusedWidget.Pin();
    if (OldFocus == Target)
    {
        return true;
    }
    // Stored before the old widget is told, so its handler sees the new focus and can redirect it.
    FocusedWidget = Target;
    const FFocusEvent FocusEvent(ReasonFocusIsChanging);
    if (OldFocus)
    {
        OldFocus->OnFocusLost(FocusEvent);
    }
    // The old widget's handler may already have moved focus elsewhere.
    if (FocusedWidget.Pin() == Target)
    {
        Target->OnFocusReceived(Target->GetCachedGeometry(), FocusEvent);
    }
    return true;
}

void FSlateApplication::ClearKeyboardFocus(EFocusCause ReasonFocusIsChanging)
{
    const TSharedPtr<SWidget> OldFocus = FocusedWidget.Pin();
    // Cleared first, so OnFocusLost sees no focused widget, and any focus it sets survives.
    FocusedWidget.Reset();
    bGameViewportFocused = false;
    if (OldFocus)
    {
        OldFocus->OnFocusLost(FFocusEvent(ReasonFocusIsChanging));
    }
}

void FSlateApplication::SetAllUserFocusToGameViewport(EFocusCause ReasonFocusIsChanging)
{
    if (const TSharedPtr<SWidget> Viewport = GameViewportWidget.Pin())
    {
        SetKeyboardFocus(Viewport, ReasonFocusIsChanging);
    }
    else
    {
        ClearKeyboardFocus(ReasonFocusIsChanging);
    }
    // Set last because both branches can turn it off. With no viewport widget registered, this
    // flag alone records that the game has focus.
    bGameViewportFocused = true;
}

TSharedPtr<SWidget> FSlateApplication::GetKeyboardFocusedWidget() const
{
    const TSharedPtr<SWidget> Focused = FocusedWidget.Pin();
    // A focused widget that is alive but detached from the viewport counts as unfocused, which
    // also keeps key events from it.
    return Focused && FImpl::PathToWidget(*this, Focused).IsValid() ? Focused : nullptr;
}

bool FSlateApplication::IsGameViewportFocused() const
{
    // The flag alone isn't enough: a live focused widget other than the game viewport overrules
    // it.
    return bGameViewportFocused && (!FocusedWidget.IsValid() || FocusedWidget.Pin() == GameViewportWidget.Pin());
}

bool FSlateApplication::DoesWidgetHaveMouseCapture(const SWidget* Widget) const
{
    // The null check matters, because without a captor a null Widget would compare equal.
    return Widget && MouseCaptor.Pin().Get() == Widget;
}

void FSlateApplication::ReleaseAllPointerCapture()
{
    // Goes through SetCaptor so that the current holder is told it lost the mouse.
    FImpl::SetCaptor(*this, nullptr);
}

// Previews run from the root down, and OnKeyDown runs from the leaf up only if no preview took the
// key. The one path serves both, so its widgets stay alive even if a preview detaches them.
bool FSlateApplication::ProcessKeyDownEvent(const FKeyEvent& InKeyEvent)
{
    const FWidgetPath Path = FImpl::PathToWidget(*this, GetKeyboardFocusedWidget());
    if (!Path.IsValid())
    {
        return false;
    }
    FRouteResult Result = FImpl::Tunnel(Path, [&InKeyEvent](SWidget& Widget, const FGeometry& Geometry) {
        return Widget.OnPreviewKeyDown(Geometry, InKeyEvent);
    });
    if (!Result.bHandled)
    {
        Result = FImpl::Bubble(Path, [&InKeyEvent](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnKeyDown(Geometry, InKeyEvent); });
    }
    FImpl::ProcessReply(*this, Result.Reply);
    return Result.bHandled;
}

bool FSlateApplication::ProcessKeyUpEvent(const FKeyEvent& InKeyEvent)
{
    const FWidgetPath Path = FImpl::PathToWidget(*this, GetKeyboardFocusedWidget());
    // With nothing focused the path is empty, no handler is called and the result is false.
    const FRouteResult Result =
        FImpl::Bubble(Path, [&InKeyEvent](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnKeyUp(Geometry, InKeyEvent); });
    FImpl::ProcessReply(*this, Result.Reply);
    return Result.bHandled;
}

bool FSlateApplication::ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent)
{
    const FWidgetPath Path = FImpl::PathToWidget(*this, GetKeyboardFocusedWidget());
    const FRouteResult Result = FImpl::Bubble(Path, [&InCharacterEvent](SWidget& Widget, const FGeometry& Geometry) {
        return Widget.OnKeyChar(Geometry, InCharacterEvent);
    });
    FImpl::ProcessReply(*this, Result.Reply);
    return Result.bHandled;
}

bool FSlateApplication::ProcessMouseButtonDownEvent(const FPointerEvent& MouseEvent)
{
    FImpl::NoteCursor(*this, MouseEvent);
    PressedMouseButtons.Add(MouseEvent.GetEffectingButton());
    // Hover comes before the path is built, since enter and leave handlers may change the tree the
    // press is routed through.
    FImpl::UpdateHover(*this, MouseEvent);

    bool bCaptured = false;
    const FWidgetPath Path = FImpl::PathForPointer(*this, MouseEvent.GetScreenSpacePosition(), bCaptured);
    if (!Path.IsValid())
    {
        return false;
    }
    FRouteResult Result;
    // While captured, ancestors get no preview; the press goes straight to the captor.
    if (!bCaptured)
    {
        Result = FImpl::Tunnel(Path, [&MouseEvent](SWidget& Widget, const FGeometry& Geometry) {
            return Widget.OnPreviewMouseButtonDown(Geometry, MouseEvent);
        });
    }
    if (!Result.bHandled)
    {
        Result = FImpl::RoutePointer(Path, bCaptured, [&MouseEvent](SWidget& Widget, const FGeometry& Geometry) {
            return Widget.OnMouseButtonDown(Geometry, MouseEvent);
        });
    }
    FImpl::ProcessReply(*this, Result.Reply);
    // Default focus applies even to a handled press, but gives way to a focus request in the reply
    // and is skipped during capture.
    if (!bCaptured && !Result.Reply.ShouldSetUserFocus() && !Result.Reply.ShouldReleaseUserFocus())
    {
        FImpl::FocusOnPress(*this, Path);
    }
    return Result.bHandled;
}

bool FSlateApplication::ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent)
{
    FImpl::NoteCursor(*this, MouseEvent);
    // Removed before routing, so the check below counts only buttons still down. With left and
    // right held, releasing right keeps the capture and releasing left ends it.
    PressedMouseButtons.Remove(MouseEvent.GetEffectingButton());

    bool bCaptured = false;
    const FWidgetPath Path = FImpl::PathForPointer(*this, MouseEvent.GetScreenSpacePosition(), bCaptured);
    FRouteResult Result;
    if (Path.IsValid())
    {
        Result = FImpl::RoutePointer(Path, bCaptured, [&MouseEvent](SWidget& Widget, const FGeometry& Geometry) {
            return Widget.OnMouseButtonUp(Geometry, MouseEvent);
        });
        FImpl::ProcessReply(*this, Result.Reply);
    }
    // Capture only lasts while a button is held: none of the widgets drag without one.
    if (PressedMouseButtons.Num() == 0 && MouseCaptor.IsValid())
    {
        ReleaseAllPointerCapture();
    }
    // Runs last, when the handler and the end of capture may have changed what lies under the
    // cursor.
    FImpl::UpdateHover(*this, MouseEvent);
    return Result.bHandled;
}

bool FSlateApplication::ProcessMouseButtonDoubleClickEvent(const FPointerEvent& MouseEvent)
{
    FImpl::NoteCursor(*this, MouseEvent);
    bool bCaptured = false;
    const FWidgetPath Path = FImpl::PathForPointer(*this, MouseEvent.GetScreenSpacePosition(), bCaptured);
    const FRouteResult Result = FImpl::RoutePointer(Path, bCaptured, [&MouseEvent](SWidget& Widget, const FGeometry& Geometry) {
        return Widget.OnMouseButtonDoubleClick(Geometry, MouseEvent);
    });
    if (!Result.bHandled)
    {
        // An untaken double click is replayed as an ordinary press, so a widget that only knows
        // single presses still gets the second one. That call records the button itself, hence the
        // Add below is for the handled case only.
        return ProcessMouseButtonDownEvent(MouseEvent);
    }
    PressedMouseButtons.Add(MouseEvent.GetEffectingButton());
    FImpl::ProcessReply(*this, Result.Reply);
    return true;
}

bool FSlateApplication::ProcessMouseMoveEvent(const FPointerEvent& MouseEvent)
{
    FImpl::NoteCursor(*this, MouseEvent);
    // Enter and leave calls go out before the move itself, and also while another widget holds the
    // mouse.
    FImpl::UpdateHover(*this, MouseEvent);
    bool bCaptured = false;
    const FWidgetPath Path = FImpl::PathForPointer(*this, MouseEvent.GetScreenSpacePosition(), bCaptured);
    if (!Path.IsValid())
    {
        return false;
    }
    const FRouteResult Result = FImpl::RoutePointer(Path, bCaptured, [&MouseEvent](SWidget& Widget, const FGeometry& Geometry) {
        return Widget.OnMouseMove(Geometry, MouseEvent);
    });
    FImpl::ProcessReply(*this, Result.Reply);
    return Result.bHandled;
}

bool FSlateApplication::ProcessMouseWheelOrGestureEvent(const FPointerEvent& MouseEvent)
{
    FImpl::NoteCursor(*this, MouseEvent);
    // The wheel ignores capture and goes to whatever is under the cursor, bubbling up until some
    // ancestor uses it.
    const FWidgetPath Path = FImpl::PathUnderCursor(*this, MouseEvent.GetScreenSpacePosition());
    const FRouteResult Result =
        FImpl::Bubble(Path, [&MouseEvent](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnMouseWheel(Geometry, MouseEvent); });
    FImpl::ProcessReply(*this, Result.Reply);
    return Result.bHandled;
}
