#pragma once

// The collision world of one game world: boxes, capsules and spheres that traces, sweeps and
// overlap tests see. Backed by a Bullet collision world (broadphase and narrowphase only; no
// dynamics). Game-thread only.
//
// Line traces: a segment that starts inside a shape hits it at the start (Time 0,
// bStartPenetrating), as the engine's traces do, unless the query parameters turn initial
// overlaps off; then it reports the next surface it enters. A segment that starts on a
// surface heading out does not hit that shape. A zero-length trace hits nothing.
// Sweeps and swept moves check the start pose with contact tests first (see SweepSingle and
// SweepMove).

#include <memory>

#include "Math/Transform.h"
#include "Physics/CollisionTypes.h"

class FCollisionScene
{
public:
    FCollisionScene();
    ~FCollisionScene();
    FCollisionScene(const FCollisionScene&) = delete;
    FCollisionScene& operator=(const FCollisionScene&) = delete;

    // Objects. Every change is seen by the very next query. Objects and shapes are pooled, so
    // destroying and creating thousands of boxes a frame stays cheap; calls on a stale handle
    // do nothing and getters return defaults.
    FPhysObjectHandle CreateObject(const FPhysObjectDesc& Desc);
    void DestroyObject(FPhysObjectHandle Object);
    bool IsValid(FPhysObjectHandle Object) const;
    int32 NumObjects() const;

    void SetShape(FPhysObjectHandle Object, const FPhysShape& Shape);
    void SetTransform(FPhysObjectHandle Object, const FVector& Location, const FQuat& Rotation, const FVector& Scale);
    void SetTransform(FPhysObjectHandle Object, const FTransform& Transform);
    void SetLocationAndRotation(FPhysObjectHandle Object, const FVector& Location, const FQuat& Rotation);
    void SetObjectType(FPhysObjectHandle Object, EPhysChannel ObjectType);
    void SetResponses(FPhysObjectHandle Object, const FPhysResponses& Responses);
    void SetResponse(FPhysObjectHandle Object, EPhysChannel Channel, EPhysResponse Response);
    void SetEnabled(FPhysObjectHandle Object, EPhysEnabled Enabled);
    void SetOwner(FPhysObjectHandle Object, uint64 OwnerId, void* UserData);

    FPhysShape GetShape(FPhysObjectHandle Object) const;
    // The shape as queries see it: GetShape under the object's scale.
    FPhysShape GetScaledShape(FPhysObjectHandle Object) const;
    FVector GetLocation(FPhysObjectHandle Object) const;
    FQuat GetRotation(FPhysObjectHandle Object) const;
    FVector GetScale(FPhysObjectHandle Object) const;
    FTransform GetTransform(FPhysObjectHandle Object) const;
    EPhysChannel GetObjectType(FPhysObjectHandle Object) const;
    FPhysResponses GetResponses(FPhysObjectHandle Object) const;
    EPhysEnabled GetEnabled(FPhysObjectHandle Object) const;
    uint64 GetOwnerId(FPhysObjectHandle Object) const;
    void* GetUserData(FPhysObjectHandle Object) const;

    // Query parameters for moving this object: its type and responses, ignoring itself.
    FPhysQueryParams MakeObjectQueryParams(FPhysObjectHandle Object) const;

    // Closest blocking hit on the segment. Returns whether there is one.
    bool LineTraceSingle(const FVector& Start, const FVector& End, const FPhysQueryParams& Params, FPhysHit& OutHit) const;

    // Every overlap-response hit up to and including the closest blocking one, sorted by
    // distance; the blocking hit, if any, is last. Returns whether there is a blocking hit.
    bool LineTraceMulti(const FVector& Start, const FVector& End, const FPhysQueryParams& Params, TArray<FPhysHit>& OutHits) const;

    // Closest blocking hit of a shape swept from Start to End at a fixed rotation. When the shape
    // already overlaps a blocker deeper than PhysPenetrationTolerance at Start, the result is
    // that overlap: bStartPenetrating, Time 0, Normal and PenetrationDepth of the deepest one
    // (without bFindInitialOverlaps such blockers are left out instead). Blockers merely touched
    // at Start are skipped when the sweep does not lead into them.
    bool SweepSingle(const FPhysShape& Shape, const FQuat& Rotation, const FVector& Start, const FVector& End,
                     const FPhysQueryParams& Params, FPhysHit& OutHit) const;

    // Whether the shape at the pose overlaps (deeper than PhysPenetrationTolerance) a blocking
    // object, or any non-ignoring object.
    bool OverlapBlocking(const FPhysShape& Shape, const FVector& Location, const FQuat& Rotation, const FPhysQueryParams& Params) const;
    bool OverlapAny(const FPhysShape& Shape, const FVector& Location, const FQuat& Rotation, const FPhysQueryParams& Params) const;

    // Every overlap of the shape at the pose with blocking objects, deeper than
    // PhysPenetrationTolerance. Returns the number found.
    int32 ComputePenetration(const FPhysShape& Shape, const FVector& Location, const FQuat& Rotation,
                             const FPhysQueryParams& Params, TArray<FPhysContact>& OutContacts) const;

    // Moves a shape from Start by Delta as far as the blockers let it: it stops PhysMovePullBack
    // before the first blocking hit (further back when needed to stay PhysMoveSkin off the
    // surface; never behind Start). Overlaps and contacts at Start that Delta does not lead into
    // (Delta . normal >= 0, within a hair) are ignored for the move, so a shape can leave what it
    // is stuck in; an overlap Delta leads into stops it at once with bStartPenetrating, Time 0.
    FPhysMoveResult SweepMove(const FPhysShape& Shape, const FQuat& Rotation, const FVector& Start, const FVector& Delta,
                              const FPhysQueryParams& Params) const;

    // As SweepMove, then, when blocked, one more SweepMove by PhysSlideDelta of the hit.
    // The returned hit is the first one.
    FPhysMoveResult SweepMoveWithSlide(const FPhysShape& Shape, const FQuat& Rotation, const FVector& Start, const FVector& Delta,
                                       const FPhysQueryParams& Params) const;

    // SweepMove of an object's own shape from where it is, ignoring itself; the object is moved
    // to the result.
    FPhysMoveResult MoveObject(FPhysObjectHandle Object, const FVector& Delta, const FPhysQueryParams& Params);

    // A free spot for the shape near Location: the pose itself when free, else the pose pushed
    // out of the blockers along their penetration normals, else the nearest free point of a
    // pattern of offsets around it. Returns false (OutLocation = Location) when none is free.
    bool FindSpawnSpot(const FPhysShape& Shape, const FQuat& Rotation, const FVector& Location, const FPhysQueryParams& Params,
                       FVector& OutLocation) const;

private:
    struct FImpl;
    std::unique_ptr<FImpl> Impl;
};
