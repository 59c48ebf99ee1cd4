/*
 * Forwards widget and input mode calls to the widget host, and answers mouse position and
 * projection queries. Without a host the widget calls do nothing, so content added before one is
 * set is not queued.
 */
#include "Engine/GameViewportClient.h"
#include "Rendering/EngineRendering.h"

void UGameViewportClient::AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder)
{
    if (WidgetHost)
    {
        WidgetHost->AddWidget(ViewportContent, ZOrder);
    }
}

void UGameViewportClient::RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent)
{
    if (WidgetHost)
    {
        WidgetHost->RemoveWidget(ViewportContent);
    }
}

void UGameViewportClient::RemoveAllViewportWidgets()
{
    if (WidgetHost)
    {
        WidgetHost->RemoveAllWidgets();
    }
}

bool UGameViewportClient::GetMousePosition(FVector2D& OutMousePosition) const
{
    // Written even when the position is not valid; callers must check the return value before
    // using it.
    OutMousePosition = MousePosition;
    return bMousePositionValid;
}

void UGameViewportClient::OnInputModeChanged(APlayerController* Controller)
{
    if (WidgetHost)
    {
        WidgetHost->OnInputModeChanged(Controller);
    }
}

FVector UGameViewportClient::ProjectWorldToScreen(const FMinimalViewInfo& View, const FVector& WorldLocation) const
{
    // The renderer's own camera maths, so the HUD and the picture agree to the bit.
    const FScreenProjection Projection =
        ::ProjectWorldToScreen(FEngineRendering::MakeRenderView(View), ViewportSize.X, ViewportSize.Y, WorldLocation);
    // X and Y are the screen position, and Z carries the depth, not a world coordinate.
    return FVector(double(Projection.X), double(Projection.Y), double(Projection.Depth));
}
