/*
 * Blends two camera views and produces a camera component's view for a frame. The view is read
 * from the component after any pawn rotation has been applied to it, so the transform and the
 * reported view agree. The camera actor simply uses such a component as its root.
 */
#include "Camera/CameraComponent.h"
#include "Camera/CameraActor.h"
#include "GameFramework/Pawn.h"

void FMinimalViewInfo::BlendViewInfo(const FMinimalViewInfo& Other, float OtherWeight)
{
    Location = FMath::Lerp(Location, Other.Location, double(OtherWeight));
    // Normalizing takes the short way round: from yaw 170 to -170 the raw difference of -340
    // becomes 20, so a weight of 0.5 gives 180 rather than 0.
    const FRotator DeltaAng = (Other.Rotation - Rotation).GetNormalized();
    Rotation = Rotation + DeltaAng * double(OtherWeight);
    FOV = FMath::Lerp(FOV, Other.FOV, OtherWeight);
    AspectRatio = FMath::Lerp(AspectRatio, Other.AspectRatio, OtherWeight);
}

UCameraComponent::UCameraComponent()
{
}

void UCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
    if (bUsePawnControlRotation)
    {
        if (const APawn* OwningPawn = Cast<APawn>(GetOwner()))
        {
            const FRotator PawnViewRotation = OwningPawn->GetViewRotation();
            if (!PawnViewRotation.Equals(GetComponentRotation()))
            {
                SetWorldRotation(PawnViewRotation);
            }
        }
    }
    DesiredView.Location = GetComponentLocation();
    DesiredView.Rotation = GetComponentRotation();
    DesiredView.FOV = FieldOfView;
    DesiredView.AspectRatio = AspectRatio;
    DesiredView.bConstrainAspectRatio = bConstrainAspectRatio;
}

ACameraActor::ACameraActor()
{
    CameraComponent = CreateDefaultSubobject<UCameraComponent>(TEXT("CameraComponent"));
    RootComponent = CameraComponent;
}
