/*
 * Turns a player's look input into control rotation and works out the view the player sees. The
 * Add methods sum into RotationInput, which Tick applies once through UpdateRotation before the
 * pawn is turned. Separately, SetViewTarget picks what to look at, UpdateCamera computes or blends
 * that view into CameraCache, and the view point and projection methods read the cache, so they
 * are as fresh as the last UpdateCamera.
 */
#include "GameFramework/PlayerController.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/HUD.h"
#include "Camera/CameraComponent.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Engine/GameViewportClient.h"

namespace
{
// Stops just short of 90 degrees, where the view direction would line up with the vertical and yaw
// and roll could no longer be told apart.
constexpr float PitchLimit = 89.9f;
}

APlayerController::APlayerController()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bTickEvenWhenPaused = true;
}

void APlayerController::Possess(APawn* InPawn)
{
    Super::Possess(InPawn);
    // The view follows only if the base class really took the pawn.
    if (InPawn && GetPawn() == InPawn)
    {
        SetViewTarget(InPawn);
    }
}

void APlayerController::UnPossess()
{
    Super::UnPossess();
}

void APlayerController::SetControlRotation(const FRotator& NewRotation)
{
    FRotator Limited = NewRotation;
    // Brought to -180..180 before the clamp. A pitch of 350 means 10 degrees down: it becomes -10,
    // passes the clamp and is stored as 350. Clamped directly, it would snap to 89.9. A pitch of
    // 100 ends at 89.9.
    Limited.Pitch = FRotator::NormalizeAxis(Limited.Pitch);
    Limited.Pitch = FMath::Clamp(Limited.Pitch, -PitchLimit, PitchLimit);
    Limited.Pitch = FRotator::ClampAxis(Limited.Pitch);
    Limited.Yaw = FRotator::ClampAxis(Limited.Yaw);
    Limited.Roll = FRotator::ClampAxis(Limited.Roll);
    ControlRotation = Limited;
}

void APlayerController::AddYawInput(float Val)
{
    if (!IsLookInputIgnored())
    {
        // Added up rather than set, since several inputs may arrive before the next
        // UpdateRotation.
        RotationInput.Yaw += Val * InputYawScale;
    }
}

void APlayerController::AddPitchInput(float Val)
{
    if (!IsLookInputIgnored())
    {
        RotationInput.Pitch += Val * InputPitchScale;
    }
}

void APlayerController::AddRollInput(float Val)
{
    if (!IsLookInputIgnored())
    {
        RotationInput.Roll += Val * InputRollScale;
    }
}

void APlayerController::UpdateRotation(float DeltaTime)
{
    if (!RotationInput.IsZero())
    {
        SetControlRotation(ControlRotation + RotationInput);
    }
    // Cleared each time, so an input turns the view once and does not keep it spinning.
    RotationInput = FRotator::ZeroRotator;
    if (APawn* ControlledPawn = GetPawn())
    {
        // Comes after the new rotation is stored, so the pawn faces this tick's direction. It runs
        // without input too, which lets the pawn follow a rotation set by other code.
        ControlledPawn->FaceRotation(ControlRotation, DeltaTime);
    }
}

void APlayerController::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    UpdateRotation(DeltaSeconds);
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData)
{
    // Stored before the viewport is told, because it receives this controller and can read the new
    // mode from it. Without a world or viewport the values are just kept.
    InputModeKind = InData.GetKind();
    MouseLockMode = InData.GetMouseLockMode();
    if (UWorld* World = GetWorld())
    {
        if (UGameViewportClient* Viewport = World->GetGameViewport())
        {
            Viewport->OnInputModeChanged(this);
        }
    }
}

// A blend time of zero or less cuts at once and cancels a running blend. Otherwise ViewTarget
// stays the outgoing one and UpdateCamera makes the switch when the time is up. A null target
// means the controller itself.
void APlayerController::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
    if (!NewViewTarget)
    {
        NewViewTarget = this;
    }
    if (TransitionParams.BlendTime <= 0.0f)
    {
        ViewTarget = NewViewTarget;
        PendingViewTarget = nullptr;
        BlendTimeToGo = 0.0f;
        return;
    }
    // The view shown right now, kept for a locked blend; a blend started during another one then
    // begins where the camera is.
    BlendStartPOV = CameraCache;
    PendingViewTarget = NewViewTarget;
    BlendParams = TransitionParams;
    BlendTimeToGo = TransitionParams.BlendTime;
}

void APlayerController::SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime,
                                               EViewTargetBlendFunction BlendFunc, float BlendExp, bool bLockOutgoing)
{
    FViewTargetTransitionParams Params;
    Params.BlendTime = BlendTime;
    Params.BlendFunction = BlendFunc;
    Params.BlendExp = BlendExp;
    Params.bLockOutgoing = bLockOutgoing;
    SetViewTarget(NewViewTarget, Params);
}

AActor* APlayerController::GetViewTarget() const
{
    // During a blend this is the target being moved to, not the one being left.
    if (PendingViewTarget)
    {
        return PendingViewTarget;
    }
    return ViewTarget ? ViewTarget.Get() : const_cast<APlayerController*>(this);
}

// The first source that exists wins: a camera component, then a pawn's eyes, then the actor's own
// transform. A null target gives a default view.
FMinimalViewInfo APlayerController::ComputeViewOf(AActor* Target, float DeltaTime)
{
    FMinimalViewInfo View;
    if (!Target)
    {
        return View;
    }
    if (UCameraComponent* Camera = Target->FindComponentByClass<UCameraComponent>())
    {
        Camera->GetCameraView(DeltaTime, View);
        return View;
    }
    if (const APawn* PawnTarget = Cast<APawn>(Target))
    {
        PawnTarget->GetActorEyesViewPoint(View.Location, View.Rotation);
        return View;
    }
    View.Location = Target->GetActorLocation();
    View.Rotation = Target->GetActorRotation();
    return View;
}

void APlayerController::UpdateCamera(float RealDeltaSeconds)
{
    // Targets can be destroyed while viewed. A lost current target is replaced by the pawn or this
    // controller; a lost pending one just ends the blend and the view returns to the current
    // target.
    if (ViewTarget && !IsValid(ViewTarget))
    {
        ViewTarget = GetPawn() ? static_cast<AActor*>(GetPawn()) : static_cast<AActor*>(this);
    }
    if (PendingViewTarget && !IsValid(PendingViewTarget))
    {
        PendingViewTarget = nullptr;
        BlendTimeToGo = 0.0f;
    }
    AActor* Current = ViewTarget ? ViewTarget.Get() : this;
    if (PendingViewTarget)
    {
        BlendTimeToGo -= RealDeltaSeconds;
        const FMinimalViewInfo Target = ComputeViewOf(PendingViewTarget, RealDeltaSeconds);
        if (BlendTimeToGo <= 0.0f)
        {
            ViewTarget = PendingViewTarget;
            PendingViewTarget = nullptr;
            CameraCache = Target;
            return;
        }
        // Runs from 0 to 1: with 2 seconds in total and 0.5 left it is 0.75. The division cannot
        // meet a zero, since SetViewTarget starts a blend only for a time above zero.
        const float Alpha = 1.0f - BlendTimeToGo / BlendParams.BlendTime;
        float Weight = Alpha;
        // Shapes the progress. At Alpha 0.25 the cubic gives about 0.156; with an exponent of 2,
        // ease in gives 0.0625 and ease out 0.5. Other functions stay linear.
        switch (BlendParams.BlendFunction)
        {
        case VTBlend_Cubic: Weight = FMath::CubicInterp(0.0f, 0.0f, 1.0f, 0.0f, Alpha); break;
        case VTBlend_EaseIn: Weight = FMath::Lerp(0.0f, 1.0f, FMath::Pow(Alpha, BlendParams.BlendExp)); break;
        case VTBlend_EaseOut: Weight = FMath::Lerp(0.0f, 1.0f, FMath::Pow(Alpha, 1.0f / BlendParams.BlendExp)); break;
        case VTBlend_EaseInOut: Weight = FMath::InterpEaseInOut(0.0f, 1.0f, Alpha, BlendParams.BlendExp); break;
        default: break;
        }
        // Locked, the outgoing view is the one saved at the start; otherwise it is computed anew,
        // so a moving outgoing target still carries the camera along.
        FMinimalViewInfo From = BlendParams.bLockOutgoing ? BlendStartPOV : ComputeViewOf(Current, RealDeltaSeconds);
        From.BlendViewInfo(Target, Weight);
        CameraCache = From;
        return;
    }
    CameraCache = ComputeViewOf(Current, RealDeltaSeconds);
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
    OutLocation = CameraCache.Location;
    OutRotation = CameraCache.Rotation;
}

void APlayerController::GetViewportSize(int32& SizeX, int32& SizeY) const
{
    // Zeroed first, so callers get 0 by 0 when there is no viewport.
    SizeX = 0;
    SizeY = 0;
    if (UWorld* World = GetWorld())
    {
        if (UGameViewportClient* Viewport = World->GetGameViewport())
        {
            const FIntPoint Size = Viewport->GetViewportSize();
            SizeX = Size.X;
            SizeY = Size.Y;
        }
    }
}

bool APlayerController::ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation,
                                                     bool bPlayerViewportRelative) const
{
    UWorld* World = GetWorld();
    UGameViewportClient* Viewport = World ? World->GetGameViewport() : nullptr;
    if (!Viewport)
    {
        return false;
    }
    const FVector Projected = Viewport->ProjectWorldToScreen(CameraCache, WorldLocation);
    ScreenLocation = FVector2D(Projected.X, Projected.Y);
    // Z tells whether the point is in front of the camera. ScreenLocation is written even when
    // this is false, so check the result before using it; with no viewport it is left untouched.
    return Projected.Z > 0.0;
}

bool APlayerController::GetMousePosition(float& LocationX, float& LocationY) const
{
    UWorld* World = GetWorld();
    UGameViewportClient* Viewport = World ? World->GetGameViewport() : nullptr;
    if (!Viewport)
    {
        return false;
    }
    FVector2D Position;
    // On failure both outputs keep the caller's values.
    if (!Viewport->GetMousePosition(Position))
    {
        return false;
    }
    LocationX = float(Position.X);
    LocationY = float(Position.Y);
    return true;
}
