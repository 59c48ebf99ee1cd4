#include "Engine/GameViewportClient.h"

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
    // View space: X forward, Y right, Z up. The horizontal field of view spans the width.
    const FVector Local = View.Rotation.UnrotateVector(WorldLocation - View.Location);
    const double Width = double(ViewportSize.X);
    const double Height = double(ViewportSize.Y);
    if (Local.X <= UE_SMALL_NUMBER || Width <= 0.0 || Height <= 0.0)
    {
        return FVector(0.0, 0.0, Local.X);
    }
    const double HalfTan = FMath::Tan(FMath::DegreesToRadians(double(View.FOV) * 0.5));
    const double NdcX = Local.Y / (Local.X * HalfTan);
    const double NdcY = Local.Z / (Local.X * HalfTan * (Height / Width));
    return FVector((1.0 + NdcX) * 0.5 * Width, (1.0 - NdcY) * 0.5 * Height, Local.X);
}
