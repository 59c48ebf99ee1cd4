/*
 * Runs the passes shared by all widgets. SlatePrepass walks the tree and stores desired sizes
 * bottom-up; later Paint ticks, registers for hit tests and draws from the top down, with
 * subclasses supplying ComputeDesiredSize, OnArrangeChildren and OnPaint. The prepass must come
 * first, because arranging reads the stored sizes. Focus and capture questions go to the
 * application object and answer false while there is none.
 */
#include "Widgets/SWidget.h"

#include "Application/SlateApplicationBase.h"
#include "Input/HittestGrid.h"
#include "Layout/ArrangedChildren.h"
#include "Layout/Children.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "UObject/NameTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"

namespace
{
// Paint copies it into LastPaintFrame, so it has to be set before the frame is painted.
uint64 CurrentPaintFrame = 0;
}

FSlateApplicationBase* FSlateApplicationBase::CurrentBaseApplication = nullptr;

SWidget::SWidget()
    : bCanSupportFocus(true), bCanHaveChildren(true), bCanTick(true), bHasCustomPrepass(false), bHasRelativeLayoutScale(false),
      bForceVolatile(false), bClippingProxy(false), bToolTipForceFieldEnabled(false), EnabledState(true), Visibility(EVisibility::Visible)
{
}

SWidget::~SWidget() = default;

void SWidget::SWidgetConstruct(const FSlateBaseNamedArgs& Args)
{
    EnabledState = Args._IsEnabled;
    Visibility = Args._Visibility;
    Tag = Args._Tag;
    RenderOpacity = Args._RenderOpacity;
    // Inherit leaves the member as it is, so clipping chosen earlier, say in a subclass
    // constructor, survives.
    if (Args._Clipping != EWidgetClipping::Inherit)
    {
        Clipping = Args._Clipping;
    }
}

void SWidget::SetCurrentPaintFrame(uint64 FrameNumber)
{
    CurrentPaintFrame = FrameNumber;
}

void SWidget::AssignParentWidget(const TSharedPtr<SWidget>& InParent)
{
    ParentWidgetPtr = InParent;
}

void SWidget::SlatePrepass(float InLayoutScaleMultiplier)
{
    if (FChildren* Children = GetChildren())
    {
        // AsShared needs an owning shared pointer, so a widget without one skips the parent links
        // but still measures its children.
        const TSharedPtr<SWidget> Self = DoesSharedInstanceExist() ? TSharedPtr<SWidget>(AsShared()) : nullptr;
        for (int32 Index = 0; Index < Children->Num(); ++Index)
        {
            const TSharedRef<SWidget> Child = Children->GetChildAt(Index);
            // One instance sits in many slots, so it can have no single parent.
            if (Child == SNullWidget::NullWidget)
            {
                continue;
            }
            if (Self)
            {
                Child->AssignParentWidget(Self);
            }
            if (Child->GetVisibility().TakesSpace())
            {
                Child->SlatePrepass(InLayoutScaleMultiplier);
            }
        }
    }
    // Comes after the loop because a container's size is computed from its children's fresh sizes.
    DesiredSize = GetVisibility().TakesSpace() ? ComputeDesiredSize(InLayoutScaleMultiplier) : FVector2D::ZeroVector;
}

void SWidget::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    OnArrangeChildren(AllottedGeometry, ArrangedChildren);
}

int32 SWidget::Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                     FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
    const EVisibility MyVisibility = GetVisibility();
    if (!MyVisibility.IsVisible())
    {
        // Leaves the stored geometry and frame number from the last visible paint untouched.
        return LayerId;
    }

    PersistentGeometry = AllottedGeometry;
    LastPaintFrame = CurrentPaintFrame;

    const FSlateRect MyRect = AllottedGeometry.GetLayoutBoundingRect();
    const bool bClipsToBounds = Clipping != EWidgetClipping::Inherit && Clipping != EWidgetClipping::OnDemand;
    if (bClipsToBounds)
    {
        // Pushed before the clip rectangle is read, so ClipRect already includes this widget's
        // bounds.
        OutDrawElements.PushClip(MyRect);
    }
    const FSlateRect ClipRect = OutDrawElements.GetClipRect();
    // An empty rectangle is not culled, so a zero-sized widget still reaches OnPaint.
    const bool bCulled = ClipRect.IntersectionWith(MyRect).IsEmpty() && !MyRect.IsEmpty();

    int32 Result = LayerId;
    if (!bCulled)
    {
        SWidget* MutableThis = const_cast<SWidget*>(this);
        if (Args.ShouldTick() && bCanTick)
        {
            MutableThis->Tick(AllottedGeometry, Args.GetCurrentTime(), Args.GetDeltaTime());
        }
        if (Args.AreChildrenHitTestable() && MyVisibility.IsHitTestVisible() && DoesSharedInstanceExist())
        {
            // Registered before OnPaint runs, so a parent enters the grid ahead of its children.
            Args.GetHittestGrid().AddWidget(MutableThis->AsShared(), AllottedGeometry, ClipRect);
        }

        FWidgetStyle StyleWithOpacity = InWidgetStyle;
        if (RenderOpacity != 1.0f)
        {
            StyleWithOpacity.BlendColorAndOpacityTint(FLinearColor(1.0f, 1.0f, 1.0f, RenderOpacity));
        }
        // Hit testability only narrows on the way down: once an ancestor turns it off for its
        // children, no descendant can turn it back on.
        const FPaintArgs ChildArgs = Args.WithHitTestability(Args.AreChildrenHitTestable() && MyVisibility.AreChildrenHitTestVisible());
        Result = OnPaint(ChildArgs, AllottedGeometry, ClipRect, OutDrawElements, LayerId, StyleWithOpacity, bParentEnabled);
    }

    if (bClipsToBounds)
    {
        // Outside the culling test, so each push has its pop.
        OutDrawElements.PopClip();
    }
    return Result;
}

bool SWidget::HasKeyboardFocus() const
{
    return FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().GetKeyboardFocusedWidget().Get() == this;
}

bool SWidget::HasFocusedDescendants() const
{
    if (!FSlateApplicationBase::IsInitialized())
    {
        return false;
    }
    TSharedPtr<SWidget> Walker = FSlateApplicationBase::Get().GetKeyboardFocusedWidget();
    // Focus on the widget itself does not count as a descendant's.
    if (Walker.Get() == this)
    {
        return false;
    }
    while (Walker)
    {
        if (Walker.Get() == this)
        {
            return true;
        }
        Walker = Walker->GetParentWidget();
    }
    return false;
}

bool SWidget::HasMouseCapture() const
{
    return FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().DoesWidgetHaveMouseCapture(this);
}

FName SWidget::GetType() const
{
    return FName(TypeOfWidget);
}

FString SWidget::GetTypeAsString() const
{
    return FString(TypeOfWidget);
}

void SWidget::SetDebugInfo(const char* InType, const char* InFile, int32 OnLine)
{
    TypeOfWidget = InType;
}

void FArrangedChildren::AddWidget(const FArrangedWidget& InWidget)
{
    AddWidget(InWidget.Widget->GetVisibility(), InWidget);
}
