/*
 * Answers a world's traces, sweeps, overlaps and spawn placement from its collision scene,
 * translating parameters on the way in and hits on the way out. Primitives wait in a queue until a
 * query needs them, so each query flushes that queue before it looks at the scene pointer: the
 * flush may be what creates the scene. A world that never had anything to collide with keeps a
 * null scene, and its queries report no hit. The queue and the primitives' PendingCollisionIndex
 * must change together, because the index is both the queued flag and the slot used for removal.
 */
#include "Engine/World.h"
#include "CollisionQueryParams.h"
#include "Collision/CollisionGlue.h"
#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"
#include "WorldCollision.h"

using namespace CollisionGlue;

const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;
const FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;

namespace CollisionGlue
{
FPhysResponses ToPhysResponses(const FCollisionResponseContainer& Responses)
{
    // Block is the starting value for any scene channel the loop does not reach.
    FPhysResponses Result(EPhysResponse::Block);
    for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
    {
        Result.Set(static_cast<EPhysChannel>(Channel), static_cast<EPhysResponse>(uint8(Responses.Responses[Channel])));
    }
    return Result;
}

FPhysShape ToPhysShape(const FCollisionShape& Shape)
{
    switch (Shape.ShapeType)
    {
    case ECollisionShape::Box: return FPhysShape::MakeBox(Shape.HalfExtent);
    case ECollisionShape::Capsule: return FPhysShape::MakeCapsule(Shape.Radius, Shape.HalfHeight);
    case ECollisionShape::Sphere: return FPhysShape::MakeSphere(Shape.Radius);
    // Shapes without a volume become a point. The queries below turn lines away or trace them
    // before converting, so they do not depend on this case.
    default: return FPhysShape::MakeSphere(0.0f);
    }
}

FPhysQueryParams MakeQueryParams(ECollisionChannel Channel, const FCollisionQueryParams& Params,
                                 const FCollisionResponseParams& ResponseParam)
{
    // Responses that are all Block filter nothing, so they take the plain trace form. A container
    // that differs in even one channel goes through ForObject with its responses converted.
    static const FCollisionResponseContainer AllBlock(ECR_Block);
    FPhysQueryParams Query = ResponseParam.CollisionResponse == AllBlock
                                 ? FPhysQueryParams::ForTrace(ToPhysChannel(Channel))
                                 : FPhysQueryParams::ForObject(ToPhysChannel(Channel),
                                                               ToPhysResponses(ResponseParam.CollisionResponse));
    Query.bFindInitialOverlaps = Params.bFindInitialOverlaps;
    for (const AActor* Actor : Params.GetIgnoredActors())
    {
        Query.AddIgnoredOwner(OwnerIdOf(Actor));
    }
    for (const UPrimitiveComponent* Component : Params.GetIgnoredComponents())
    {
        // The queries flush before building their parameters, so a queued component that still
        // wants an object has its handle by now. A handle of 0 means there is no object to ignore.
        if (Component->CollisionHandle != 0)
        {
            Query.AddIgnoredObject(ToPhysHandle(Component->CollisionHandle));
        }
    }
    return Query;
}

void SetSweepImpactNormal(const FCollisionScene& Scene, const FPhysHit& Hit, const FVector& SweepDelta,
                          FHitResult& OutHit)
{
    // An impact point this close to a face lies on it.
    constexpr double FaceTolerance = 0.1;
    const FPhysShape Shape = Scene.GetScaledShape(Hit.Object);
    // In these cases OutHit keeps the normal ToHitResult gave it: the face test needs a box, a
    // sweep direction and a contact made from outside.
    if (Hit.bStartPenetrating || Shape.Type != EPhysShapeType::Box || SweepDelta.IsNearlyZero())
    {
        return;
    }
    const FQuat Rotation = Scene.GetRotation(Hit.Object);
    // In the box's own frame each coordinate can be compared with one half extent, whatever the
    // box's rotation.
    const FVector LocalPoint = Rotation.UnrotateVector(Hit.ImpactPoint - Scene.GetLocation(Hit.Object));
    const FVector LocalAgainst = Rotation.UnrotateVector(-SweepDelta.GetSafeNormal());
    int32 BestAxis = INDEX_NONE;
    // Opposition is a component of a unit vector and so at least -1; starting at -2 lets the first
    // touched face win even when it points along the sweep.
    double BestOpposition = -2.0;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        // Keeps only the axes whose face the point lies on: one on a flat side, two on an edge,
        // three at a corner. With a half extent of 50, a coordinate of 49.95 counts as on the face
        // and 49.8 does not.
        if (FMath::Abs(LocalPoint[Axis]) < Shape.HalfExtent[Axis] - FaceTolerance)
        {
            continue;
        }
        // Measures how squarely the touched face looks back along the sweep. On the edge between
        // +X and +Z, a sweep straight down has LocalAgainst (0, 0, 1), so Z scores 1 against 0 and
        // the top wins; a sweep toward -X has (1, 0, 0) and the side wins. A tie keeps the lower
        // axis.
        const double Opposition = LocalPoint[Axis] >= 0.0 ? LocalAgainst[Axis] : -LocalAgainst[Axis];
        if (Opposition > BestOpposition)
        {
            BestOpposition = Opposition;
            BestAxis = Axis;
        }
    }
    if (BestAxis == INDEX_NONE)
    {
        return;
    }
    FVector FaceNormal = FVector::ZeroVector;
    FaceNormal[BestAxis] = LocalPoint[BestAxis] >= 0.0 ? 1.0 : -1.0;
    OutHit.ImpactNormal = Rotation.RotateVector(FaceNormal);
}

void ToHitResult(const FPhysHit& Hit, const FVector& TraceStart, const FVector& TraceEnd, FHitResult& OutHit)
{
    OutHit = FHitResult(TraceStart, TraceEnd);
    OutHit.bBlockingHit = Hit.bBlockingHit;
    OutHit.bStartPenetrating = Hit.bStartPenetrating;
    OutHit.Time = Hit.Time;
    OutHit.Distance = Hit.Distance;
    OutHit.PenetrationDepth = Hit.PenetrationDepth;
    OutHit.Location = Hit.Location;
    OutHit.ImpactPoint = Hit.ImpactPoint;
    OutHit.Normal = Hit.Normal;
    OutHit.ImpactNormal = Hit.ImpactNormal;
    // The cast relies on CreateCollisionObject storing a UPrimitiveComponent pointer as user data;
    // storing another type there would break each hit's component and actor.
    UPrimitiveComponent* Component = static_cast<UPrimitiveComponent*>(Hit.UserData);
    OutHit.Component = Component;
    OutHit.HitActor = Component ? Component->GetOwner() : nullptr;
}
}

// Creates the scene on first use and keeps ownership in the world until ReleaseCollisionScene.
// Code that must not create one asks HasCollisionScene first.
FCollisionScene& UWorld::GetCollisionScene()
{
    if (!CollisionScene)
    {
        CollisionScene = new FCollisionScene();
    }
    return *CollisionScene;
}

void UWorld::ReleaseCollisionScene()
{
    PendingCollisionObjects.Reset();
    delete CollisionScene;
    // Queries test this pointer, and a later GetCollisionScene builds a fresh scene when it is
    // null.
    CollisionScene = nullptr;
}

void UWorld::QueueCollisionObject(UPrimitiveComponent* Primitive)
{
    // An index already set means the primitive is queued, so repeated requests before a flush
    // still produce a single object.
    if (Primitive->PendingCollisionIndex == INDEX_NONE)
    {
        Primitive->PendingCollisionIndex = PendingCollisionObjects.Add(Primitive);
    }
}

void UWorld::CancelCollisionObject(UPrimitiveComponent* Primitive)
{
    const int32 Index = Primitive->PendingCollisionIndex;
    // The slot must hold this very primitive; otherwise a stale index would remove someone else's
    // entry.
    if (!PendingCollisionObjects.IsValidIndex(Index) || PendingCollisionObjects[Index] != Primitive)
    {
        return;
    }
    // The last entry moves into the hole, so its stored index has to follow. Cancelling index 1 of
    // four moves entry 3 to slot 1 and rewrites its index to 1; cancelling index 3 moves nothing,
    // and the check below skips the update.
    PendingCollisionObjects.RemoveAtSwap(Index);
    if (Index < PendingCollisionObjects.Num())
    {
        PendingCollisionObjects[Index]->PendingCollisionIndex = Index;
    }
    Primitive->PendingCollisionIndex = INDEX_NONE;
}

void UWorld::FlushCollisionObjects() const
{
    // Returning here also keeps a world with nothing queued from creating a scene just because it
    // was queried.
    if (PendingCollisionObjects.Num() == 0)
    {
        return;
    }
    // Queries are const, yet the first of them may have to create the scene and fill it.
    FCollisionScene& Scene = const_cast<UWorld*>(this)->GetCollisionScene();
    for (UPrimitiveComponent* Primitive : PendingCollisionObjects)
    {
        // Cleared whether or not an object results: CreateCollisionObject checks the primitive
        // again and makes nothing if it has stopped colliding since it was queued. The loop walks
        // the live queue, so nothing it calls may add or remove entries.
        Primitive->PendingCollisionIndex = INDEX_NONE;
        CreateCollisionObject(*Primitive, Scene);
    }
    PendingCollisionObjects.Reset();
}

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                      ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
                                      const FCollisionResponseParams& ResponseParam) const
{
    FlushCollisionObjects();
    // On a miss the caller still gets a fresh result carrying the trace's ends, not the hit of an
    // earlier call.
    OutHit = FHitResult(Start, End);
    FPhysHit Hit;
    if (!CollisionScene ||
        !CollisionScene->LineTraceSingle(Start, End, MakeQueryParams(TraceChannel, Params, ResponseParam), Hit))
    {
        return false;
    }
    ToHitResult(Hit, Start, End, OutHit);
    return true;
}

bool UWorld::LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
                                     ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
                                     const FCollisionResponseParams& ResponseParam) const
{
    FlushCollisionObjects();
    // Emptied before the scene check, so an early return leaves no old hits behind.
    OutHits.Reset();
    if (!CollisionScene)
    {
        return false;
    }
    TArray<FPhysHit> Hits;
    const bool bBlocked =
        CollisionScene->LineTraceMulti(Start, End, MakeQueryParams(TraceChannel, Params, ResponseParam), Hits);
    OutHits.SetNum(Hits.Num());
    for (int32 Index = 0; Index < Hits.Num(); ++Index)
    {
        ToHitResult(Hits[Index], Start, End, OutHits[Index]);
    }
    // This is the scene's own answer, not whether OutHits has entries.
    return bBlocked;
}

bool UWorld::LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                                    const FCollisionQueryParams& Params,
                                    const FCollisionResponseParams& ResponseParam) const
{
    FlushCollisionObjects();
    FPhysHit Hit;
    return CollisionScene &&
           CollisionScene->LineTraceSingle(Start, End, MakeQueryParams(TraceChannel, Params, ResponseParam), Hit);
}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
                                  ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                                  const FCollisionQueryParams& Params,
                                  const FCollisionResponseParams& ResponseParam) const
{
    FlushCollisionObjects();
    // A shape with no size is traced as a line, and Rot plays no part. The nested call's flush
    // finds the queue already empty.
    if (CollisionShape.IsLine() || CollisionShape.IsNearlyZero())
    {
        return LineTraceSingleByChannel(OutHit, Start, End, TraceChannel, Params, ResponseParam);
    }
    OutHit = FHitResult(Start, End);
    FPhysHit Hit;
    if (!CollisionScene || !CollisionScene->SweepSingle(ToPhysShape(CollisionShape), Rot, Start, End,
                                                         MakeQueryParams(TraceChannel, Params, ResponseParam), Hit))
    {
        return false;
    }
    ToHitResult(Hit, Start, End, OutHit);
    // Has to follow ToHitResult, which would otherwise overwrite the face normal chosen here.
    SetSweepImpactNormal(*CollisionScene, Hit, End - Start, OutHit);
    return true;
}

bool UWorld::OverlapAnyTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
                                     const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
                                     const FCollisionResponseParams& ResponseParam) const
{
    FlushCollisionObjects();
    // A line has no volume to overlap with, so it reports false without asking the scene.
    return CollisionScene && !CollisionShape.IsLine() &&
           CollisionScene->OverlapAny(ToPhysShape(CollisionShape), Pos, Rot,
                                      MakeQueryParams(TraceChannel, Params, ResponseParam));
}

bool UWorld::OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
                                          const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
                                          const FCollisionResponseParams& ResponseParam) const
{
    FlushCollisionObjects();
    return CollisionScene && !CollisionShape.IsLine() &&
           CollisionScene->OverlapBlocking(ToPhysShape(CollisionShape), Pos, Rot,
                                           MakeQueryParams(TraceChannel, Params, ResponseParam));
}

// Judged with the root primitive's current shape as an object of its type, so a capsule
// resized before FinishSpawning is placed at its final size.
bool UWorld::FindTeleportSpot(const AActor* TestActor, FVector& TestLocation, FRotator TestRotation) const
{
    FlushCollisionObjects();
    if (!TestActor || !CollisionScene)
    {
        return true;
    }
    const UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(TestActor->GetRootComponent());
    FCollisionShape Shape;
    // An actor whose root does not collide fits anywhere, so its location is accepted unchanged.
    if (!Root || !CollidesInWorld(*Root) || !Root->GetCollisionShape(Shape) || Shape.IsLine())
    {
        return true;
    }
    FPhysQueryParams Params = FPhysQueryParams::ForObject(ToPhysChannel(Root->GetCollisionObjectType()),
                                                          ToPhysResponses(Root->GetCollisionResponseToChannels()));
    // Without this the actor's own components, already in the scene, could count as obstacles to
    // its placement.
    Params.AddIgnoredOwner(OwnerIdOf(TestActor));
    const FQuat Rotation = TestRotation.Quaternion();
    // The search works on the shape's centre, which for a mesh may lie away from the component's
    // origin.
    const FVector Center = CollisionCenterAt(*Root, FTransform(Rotation, TestLocation, Root->GetComponentScale()));
    FVector Found;
    const bool bFound = CollisionScene->FindSpawnSpot(ToPhysShape(Shape), Rotation, Center, Params, Found);
    // Only the shift is applied, which keeps the offset between origin and centre. With the
    // location at Z 0 and the centre at Z 50, a spot found at Z 60 moves the location to Z 10.
    TestLocation += Found - Center;
    return bFound;
}
