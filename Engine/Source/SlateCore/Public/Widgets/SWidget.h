#pragma once

// The base of every widget. A frame is two passes over the tree: SlatePrepass caches each
// widget's desired size bottom-up, then Paint arranges children top-down and draws. Input
// handlers return an FReply; the application routes events (see SlateApplication.h).
#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Templates/SharedPointer.h"
#include "Types/SlateEnums.h"

class FArrangedChildren;
class FChildren;
class FHittestGrid;
class FSlateWindowElementList;
class FWidgetStyle;
struct FSlateBaseNamedArgs;

// What a parent passes down while painting.
class FPaintArgs
{
public:
    FPaintArgs(FHittestGrid& InGrid, double InCurrentTime, float InDeltaTime, bool bInTick, bool& InLayoutPassRequested)
        : Grid(&InGrid), CurrentTime(InCurrentTime), DeltaTime(InDeltaTime), bTick(bInTick), LayoutPassRequested(&InLayoutPassRequested)
    {
    }

    FHittestGrid& GetHittestGrid() const { return *Grid; }
    double GetCurrentTime() const { return CurrentTime; }
    float GetDeltaTime() const { return DeltaTime; }
    bool ShouldTick() const { return bTick; }
    bool AreChildrenHitTestable() const { return bChildrenHitTestable; }

    FPaintArgs WithHitTestability(bool bInChildrenHitTestable) const
    {
        FPaintArgs Copy(*this);
        Copy.bChildrenHitTestable = bInChildrenHitTestable;
        return Copy;
    }

    // A widget whose desired size depends on how it was arranged (wrapping text) asks for
    // the frame to be laid out once more, so it settles within the frame.
    void RequestLayoutPass() const { *LayoutPassRequested = true; }

private:
    FHittestGrid* Grid;
    double CurrentTime;
    float DeltaTime;
    bool bTick;
    bool* LayoutPassRequested;
    bool bChildrenHitTestable = true;
};

class SWidget : public TSharedFromThis<SWidget>
{
public:
    SWidget();
    virtual ~SWidget();
    SWidget(const SWidget&) = delete;
    SWidget& operator=(const SWidget&) = delete;

    // Applies the arguments every widget takes (IsEnabled, Visibility, Tag, RenderOpacity).
    void SWidgetConstruct(const FSlateBaseNamedArgs& Args);

    // Layout ------------------------------------------------------------------------------

    // Caches the desired sizes of this widget and all its descendants, children first.
    void SlatePrepass(float InLayoutScaleMultiplier = 1.0f);
    const FVector2D& GetDesiredSize() const { return DesiredSize; }
    void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const;
    virtual FChildren* GetChildren() = 0;

    // Paint -------------------------------------------------------------------------------

    // Draws the widget unless it is hidden or clipped away; records it for hit tests and
    // remembers the geometry for the handlers of later events.
    int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;

    virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) {}

    // Input -------------------------------------------------------------------------------

    virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) { return FReply::Unhandled(); }
    virtual void OnFocusLost(const FFocusEvent& InFocusEvent) {}
    virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) { return FReply::Unhandled(); }
    virtual FReply OnPreviewKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
    virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
    virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
    virtual FReply OnPreviewMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
    virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
    virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
    virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
    virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
    virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
    virtual void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) {}
    virtual void OnMouseLeave(const FPointerEvent& MouseEvent) {}
    virtual void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) {}

    // Only widgets that answer true can hold keyboard focus; a click gives focus to the
    // nearest such widget under the cursor, and leaves it where it is when there is none.
    virtual bool SupportsKeyboardFocus() const { return false; }

    // State -------------------------------------------------------------------------------

    bool HasKeyboardFocus() const;
    bool HasFocusedDescendants() const;
    bool HasMouseCapture() const;
    // True while the cursor is over this widget or one of its descendants.
    virtual bool IsHovered() const { return bIsHovered; }
    // True while this widget is the topmost one under the cursor.
    bool IsDirectlyHovered() const { return bIsDirectlyHovered; }

    bool IsEnabled() const { return EnabledState.Get(true); }
    void SetEnabled(const TAttribute<bool>& InEnabledState) { EnabledState = InEnabledState; }
    virtual bool IsInteractable() const { return false; }

    EVisibility GetVisibility() const { return Visibility.Get(EVisibility::Visible); }
    void SetVisibility(const TAttribute<EVisibility>& InVisibility) { Visibility = InVisibility; }

    float GetRenderOpacity() const { return RenderOpacity; }
    void SetRenderOpacity(float InOpacity) { RenderOpacity = InOpacity; }
    EWidgetClipping GetClipping() const { return Clipping; }
    void SetClipping(EWidgetClipping InClipping) { Clipping = InClipping; }
    void SetCanTick(bool bInCanTick) { bCanTick = bInCanTick; }
    bool GetCanTick() const { return bCanTick; }

    const FName& GetTag() const { return Tag; }
    void SetTag(FName InTag) { Tag = InTag; }

    // The widget's class name as written in SNew.
    FName GetType() const;
    FString GetTypeAsString() const;
    void SetDebugInfo(const char* InType, const char* InFile, int32 OnLine);

    // The widget whose children include this one; kept up to date by every prepass.
    TSharedPtr<SWidget> GetParentWidget() const { return ParentWidgetPtr.Pin(); }
    bool IsParentValid() const { return ParentWidgetPtr.IsValid(); }
    void AssignParentWidget(const TSharedPtr<SWidget>& InParent);

    // Where the widget was arranged in the last painted frame.
    const FGeometry& GetCachedGeometry() const { return PersistentGeometry; }
    const FGeometry& GetPaintSpaceGeometry() const { return PersistentGeometry; }
    const FGeometry& GetTickSpaceGeometry() const { return PersistentGeometry; }
    bool WasPaintedInFrame(uint64 FrameNumber) const { return LastPaintFrame == FrameNumber; }
    uint64 GetLastPaintFrame() const { return LastPaintFrame; }

    // Called by the application while routing the cursor.
    void SetHoverState(bool bInHovered, bool bInDirectlyHovered)
    {
        bIsHovered = bInHovered;
        bIsDirectlyHovered = bInDirectlyHovered;
    }
    // Called by the application before each frame's paint.
    static void SetCurrentPaintFrame(uint64 FrameNumber);

protected:
    virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const = 0;
    virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const = 0;
    virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled) const = 0;

    bool ShouldBeEnabled(bool bParentEnabled) const { return bParentEnabled && IsEnabled(); }

    // The engine's per-widget settings bits; kept for code that sets them directly.
    uint8 bCanSupportFocus : 1;
    uint8 bCanHaveChildren : 1;
    uint8 bCanTick : 1;
    uint8 bHasCustomPrepass : 1;
    uint8 bHasRelativeLayoutScale : 1;
    uint8 bForceVolatile : 1;
    uint8 bClippingProxy : 1;
    uint8 bToolTipForceFieldEnabled : 1;

    TAttribute<bool> EnabledState;
    TAttribute<EVisibility> Visibility;
    float RenderOpacity = 1.0f;
    EWidgetClipping Clipping = EWidgetClipping::Inherit;
    FName Tag;

private:
    mutable FVector2D DesiredSize = FVector2D::ZeroVector;
    mutable FGeometry PersistentGeometry;
    mutable uint64 LastPaintFrame = 0;
    TWeakPtr<SWidget> ParentWidgetPtr;
    const char* TypeOfWidget = "SWidget";
    bool bIsHovered = false;
    bool bIsDirectlyHovered = false;
};
