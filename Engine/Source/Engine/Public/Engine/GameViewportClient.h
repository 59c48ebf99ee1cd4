#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Camera/CameraTypes.h"
#include "GameViewportClient.generated.h"

class SWidget;
class APlayerController;

// The UI layer behind the viewport's widget stack (the Slate module provides it).
class IViewportWidgetHost
{
public:
    virtual ~IViewportWidgetHost() = default;
    virtual void AddWidget(TSharedRef<SWidget> Widget, int32 ZOrder) = 0;
    virtual void RemoveWidget(TSharedRef<SWidget> Widget) = 0;
    virtual void RemoveAllWidgets() = 0;
    virtual void OnInputModeChanged(APlayerController* Controller) {}
};

// The game's window as the game sees it: its size, the mouse, the widgets shown over the
// scene (by z-order), and the projection of world points to its pixels. Exists headless too.
UCLASS()
class ENGINE_API UGameViewportClient : public UObject
{
    GENERATED_BODY()

public:
    void AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder = 0);
    void RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent);
    void RemoveAllViewportWidgets();

    FIntPoint GetViewportSize() const { return ViewportSize; }
    void GetViewportSize(FVector2D& OutViewportSize) const
    {
        OutViewportSize = FVector2D(double(ViewportSize.X), double(ViewportSize.Y));
    }
    void SetViewportSize(FIntPoint InSize) { ViewportSize = InSize; }

    bool GetMousePosition(FVector2D& MousePosition) const;
    void SetMousePosition(const FVector2D& InPosition, bool bInValid)
    {
        MousePosition = InPosition;
        bMousePositionValid = bInValid;
    }

    // Pixel x, y and view depth (> 0 in front of the camera) of a world point for a view.
    FVector ProjectWorldToScreen(const FMinimalViewInfo& View, const FVector& WorldLocation) const;

    void OnInputModeChanged(APlayerController* Controller);

    IViewportWidgetHost* WidgetHost = nullptr;

private:
    FIntPoint ViewportSize = FIntPoint(1280, 720);
    FVector2D MousePosition = FVector2D::ZeroVector;
    bool bMousePositionValid = false;
};
