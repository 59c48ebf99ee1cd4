/*
 * Turns look input into control rotation, decides where keyboard and mouse input goes, and
 * produces the camera view of the local player. Look input gathers in RotationInput until
 * UpdateRotation applies it. An input mode is a small object that SetInputMode takes by its base
 * type; the controller keeps a kind and a mouse lock for later queries. UpdateCamera computes the
 * view once per frame into CameraCache, so readers within a frame share one result.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Controller.h"
#include "Camera/CameraTypes.h"
#include "Engine/EngineBaseTypes.h"
#include "PlayerController.generated.h"

class AHUD;
class ULocalPlayer;
class SWidget;

// Where keyboard and mouse go while this mode is set.
struct FInputModeDataBase
{
    virtual ~FInputModeDataBase() = default;
    enum class EKind : uint8
    {
        GameOnly,
        UIOnly,
        GameAndUI,
    };
    // Pure virtual, so each concrete mode has to name its kind, and a receiver holding only the
    // base reference can branch on it without a cast.
    virtual EKind GetKind() const = 0;
    // Applies to modes that do not override it, such as FInputModeGameOnly.
    virtual EMouseLockMode GetMouseLockMode() const { return EMouseLockMode::LockOnCapture; }
};

struct FInputModeGameOnly : FInputModeDataBase
{
    EKind GetKind() const override { return EKind::GameOnly; }
    FInputModeGameOnly& SetConsumeCaptureMouseDown(bool bInConsume) { return *this; }
};

struct FInputModeUIOnly : FInputModeDataBase
{
    EKind GetKind() const override { return EKind::UIOnly; }
    EMouseLockMode GetMouseLockMode() const override { return MouseLockMode; }
    // The setters return the object itself, so a mode can be built and passed in one expression,
    // as in SetInputMode(FInputModeUIOnly().SetWidgetToFocus(Widget)).
    FInputModeUIOnly& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
    {
        WidgetToFocus = InWidgetToFocus;
        return *this;
    }
    FInputModeUIOnly& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
    {
        MouseLockMode = InMouseLockMode;
        return *this;
    }
    // Shared ownership: the widget lives at least as long as this mode object refers to it.
    TSharedPtr<SWidget> WidgetToFocus;
    EMouseLockMode MouseLockMode = EMouseLockMode::LockInFullscreen;
};

struct FInputModeGameAndUI : FInputModeDataBase
{
    EKind GetKind() const override { return EKind::GameAndUI; }
    EMouseLockMode GetMouseLockMode() const override { return MouseLockMode; }
    FInputModeGameAndUI& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
    {
        WidgetToFocus = InWidgetToFocus;
        return *this;
    }
    FInputModeGameAndUI& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
    {
        MouseLockMode = InMouseLockMode;
        return *this;
    }
    FInputModeGameAndUI& SetHideCursorDuringCapture(bool bInHide)
    {
        bHideCursorDuringCapture = bInHide;
        return *this;
    }
    TSharedPtr<SWidget> WidgetToFocus;
    // Unlike the UI-only mode, the mouse is not locked to the viewport by default, even in
    // fullscreen.
    EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
    bool bHideCursorDuringCapture = true;
};

struct FViewTargetTransitionParams
{
    float BlendTime = 0.0f;
    TEnumAsByte<EViewTargetBlendFunction> BlendFunction = VTBlend_Cubic;
    float BlendExp = 2.0f;
    uint32 bLockOutgoing : 1 = false;
};

// The local player's controller: control rotation with the pitch limit, look input scales,
// input modes and cursor, the view target with linear blends, and the HUD.
UCLASS()
class ENGINE_API APlayerController : public AController
{
    GENERATED_BODY()

public:
    APlayerController();

    uint8 bShowMouseCursor : 1 = false;
    void SetShowMouseCursor(bool bShow) { bShowMouseCursor = bShow; }
    bool ShouldShowMouseCursor() const { return bShowMouseCursor; }
    uint8 bEnableClickEvents : 1 = false;
    uint8 bEnableMouseOverEvents : 1 = false;

    // Look input: AddYawInput(v) turns by v x InputYawScale degrees.
    float InputYawScale = 2.5f;
    // Negative, so positive input lowers the pitch: from level, an input of 2 gives 2 x -2.5 = -5
    // degrees. UpdateRotation stores that as 355, so normalize the pitch before comparing it with
    // signed limits.
    float InputPitchScale = -2.5f;
    float InputRollScale = 1.0f;

    void Possess(APawn* InPawn) override;
    void UnPossess() override;
    // Lets code that holds only an AController recognise a player's controller without a cast.
    bool IsLocalPlayerController() const override { return true; }
    void SetControlRotation(const FRotator& NewRotation) override;

    virtual void AddYawInput(float Val);
    virtual void AddPitchInput(float Val);
    virtual void AddRollInput(float Val);
    // Applies the look input gathered this frame to the control rotation (pitch limited to
    // +-89.9 and stored in [0, 360)).
    void UpdateRotation(float DeltaTime);

    void SetInputMode(const FInputModeDataBase& InData);
    FInputModeDataBase::EKind GetInputModeKind() const { return InputModeKind; }
    EMouseLockMode GetMouseLockMode() const { return MouseLockMode; }

    // View target.
    void SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
    // The defaults differ from those of FViewTargetTransitionParams: linear with exponent 0 here,
    // cubic with exponent 2 there.
    void SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime = 0.0f,
                                EViewTargetBlendFunction BlendFunc = VTBlend_Linear, float BlendExp = 0.0f,
                                bool bLockOutgoing = false);
    AActor* GetViewTarget() const;
    // The frame's point of view, after blending. Computed once per frame by UpdateCamera.
    const FMinimalViewInfo& GetCameraCachePOV() const { return CameraCache; }
    void UpdateCamera(float RealDeltaSeconds);
    virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

    AHUD* GetHUD() const { return MyHUD; }
    template <class T>
    T* GetHUD() const { return Cast<T>(MyHUD); }
    // Only records the HUD; it neither spawns one nor destroys the one it replaces.
    void SetHUD(AHUD* InHUD) { MyHUD = InHUD; }

    ULocalPlayer* GetLocalPlayer() const { return Player; }
    void SetPlayer(ULocalPlayer* InPlayer) { Player = InPlayer; }

    // Viewport helpers.
    void GetViewportSize(int32& SizeX, int32& SizeY) const;
    bool ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation,
                                      bool bPlayerViewportRelative = false) const;
    bool GetMousePosition(float& LocationX, float& LocationY) const;

    void Tick(float DeltaSeconds) override;

private:
    // Static, so it cannot reach the controller's blend state and works for whichever actor is
    // passed in.
    static FMinimalViewInfo ComputeViewOf(AActor* Target, float DeltaTime);

    UPROPERTY()
    TObjectPtr<AHUD> MyHUD;

    UPROPERTY()
    TObjectPtr<ULocalPlayer> Player;

    UPROPERTY()
    TObjectPtr<AActor> ViewTarget;

    UPROPERTY()
    TObjectPtr<AActor> PendingViewTarget;

    FMinimalViewInfo CameraCache;
    // A copied view rather than an actor reference, so it stays usable after the actor it came
    // from is gone.
    FMinimalViewInfo BlendStartPOV;
    FViewTargetTransitionParams BlendParams;
    float BlendTimeToGo = 0.0f;
    // Summing the input first means several inputs in one frame end in a single rotation update
    // with one pitch clamp.
    FRotator RotationInput = FRotator::ZeroRotator;
    // This default and the mouse lock below match what FInputModeGameOnly reports, so the
    // controller starts out in a consistent game-only state.
    FInputModeDataBase::EKind InputModeKind = FInputModeDataBase::EKind::GameOnly;
    EMouseLockMode MouseLockMode = EMouseLockMode::LockOnCapture;
};
