/*
 * Keeps a set of collision objects in a Bullet bounds tree and answers traces, sweeps, overlaps,
 * moves and spawn searches against it. Callers hold an index and serial, which are resolved to a
 * record on each call. Setters change the record and may mark its bounds dirty, and the next query
 * brings the tree up to date before reading it. Rays walk the tree directly, while shapes go
 * through Bullet's contact and sweep tests, with one filter deciding the response for both.
 * Queries share scratch storage and flush bounds even from const methods, so a scene handles one
 * query at a time.
 */
#include "Physics/CollisionScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "Physics/BulletConvert.h"
#include "Physics/RayShapeTests.h"
#include "Physics/ShapePool.h"

namespace
{
// Broadphase bounds are padded so contact tests find objects a little apart (touching skin).
constexpr btScalar AabbPadding = btScalar(0.1);
// Contacts closer than this where a sweep starts count as touching.
constexpr btScalar StartContactSkin = btScalar(0.05);
// A move leads into a contact when its direction points into the normal by more than this
// (cosine); less is sliding along or leaving, which float noise alone can produce.
constexpr btScalar LeadIntoTolerance = btScalar(1e-4);
// Shorter moves and traces do nothing.
constexpr btScalar MinMoveLength = btScalar(1e-4);
// A point this close to a box face lies on it (for the impact normal).
constexpr btScalar FaceTolerance = btScalar(0.01);
// Spawn adjustment: push-out steps, the extra distance pushed, the offset pattern.
constexpr int32 MaxSpawnPushSteps = 8;
// Added to the measured depth, so a pushed shape ends clear of the blocker instead of exactly on
// its surface.
constexpr btScalar SpawnPushSkin = btScalar(0.5);
constexpr int32 SpawnPatternRings = 4;
constexpr int32 SpawnPatternDirections = 8;
// Keeps the search useful for tiny shapes, whose own size would give offsets too small to get past
// a blocker.
constexpr btScalar MinSpawnPatternStep = btScalar(10);
}

// State of one object slot. The slot outlives the object: destroying marks it dead and a later
// create reuses it, so its address stays valid for the life of the scene. The 16-byte alignment
// suits Bullet's vector types, which the embedded object contains.
struct alignas(16) FObjectRecord
{
    // Holds the pose and the tree handle. It is not added to the Bullet world's own object list;
    // queries reach it through the tree.
    btCollisionObject Bullet;
    // As the caller gave it, before scaling, so a later change of scale starts from the original
    // dimensions.
    FPhysShape Shape;
    FVector Scale = FVector(1.0, 1.0, 1.0);
    // Describes the scaled shape that BulletShape was made for. Ray tests and box normals read
    // their dimensions from here.
    FShapeKey Key;
    FPooledShape* PooledShape = nullptr;
    // Points into PooledShape, so both must change together.
    btConvexShape* BulletShape = nullptr;
    uint32 Index = 0;
    // Starts at 1 and skips 0 when it wraps, because Find rejects serial 0.
    uint32 Serial = 1;
    bool bAlive = false;
    // True while the record waits in DirtyBounds, which keeps it from being queued twice.
    bool bBoundsDirty = false;
    EPhysChannel ObjectType = EPhysChannel::WorldStatic;
    FPhysResponses Responses;
    EPhysEnabled Enabled = EPhysEnabled::QueryAndPhysics;
    uint64 OwnerId = 0;
    void* UserData = nullptr;

    FPhysObjectHandle Handle() const { return FPhysObjectHandle{Index, Serial}; }
    // The handle doubles as the membership flag, so it must be cleared whenever the proxy is
    // destroyed.
    bool InBroadphase() const { return Bullet.getBroadphaseHandle() != nullptr; }
};

namespace
{
const FObjectRecord& RecordOf(const btCollisionObject* Object)
{
    return *static_cast<const FObjectRecord*>(Object->getUserPointer());
}

// The client object is the one given to createProxy in AddToBroadphase.
const FObjectRecord& RecordOf(const btBroadphaseProxy* Proxy)
{
    return RecordOf(static_cast<const btCollisionObject*>(Proxy->m_clientObject));
}

// An ordinary query takes the object's response to the query's channel. An object query also looks
// up its own response to the object's type, and the lower of the two values wins.
EPhysResponse ResponseOf(const FPhysQueryParams& Params, const FObjectRecord& Record)
{
    const EPhysResponse Response = Record.Responses.Get(Params.Channel);
    if (!Params.bObjectQuery)
    {
        return Response;
    }
    // Relies on the numeric order of EPhysResponse, so reordering that enum would change which
    // side prevails.
    return std::min(Response, Params.ObjectResponses.Get(Record.ObjectType));
}

// An object is left out when either its owner or its exact handle is listed. Handles compare with
// their serial, so an entry for a destroyed object does not hide the next one in that slot.
bool IsIgnored(const FPhysQueryParams& Params, const FObjectRecord& Record)
{
    for (int32 Index = 0; Index < Params.IgnoredOwners.Num(); ++Index)
    {
        if (Params.IgnoredOwners[Index] == Record.OwnerId)
        {
            return true;
        }
    }
    const FPhysObjectHandle Handle = Record.Handle();
    for (int32 Index = 0; Index < Params.IgnoredObjects.Num(); ++Index)
    {
        if (Params.IgnoredObjects[Index] == Handle)
        {
            return true;
        }
    }
    return false;
}

// Which objects one query looks at: the parameters, plus objects left out by the query itself
// (the moving object, blockers a move is leaving).
struct FQueryFilter
{
    // Held by reference, like the Excluded list by pointer, so both must outlive the filter.
    const FPhysQueryParams& Params;
    const FObjectRecord* Self = nullptr;
    const std::vector<const FObjectRecord*>* Excluded = nullptr;

    EPhysResponse Response(const FObjectRecord& Record) const
    {
        // Checked before the channel responses, so an exclusion wins even over an object that
        // would block.
        if (&Record == Self || IsIgnored(Params, Record))
        {
            return EPhysResponse::Ignore;
        }
        if (Excluded && std::find(Excluded->begin(), Excluded->end(), &Record) != Excluded->end())
        {
            return EPhysResponse::Ignore;
        }
        return ResponseOf(Params, Record);
    }
};

// Tests a segment against the exact shape. Boxes and capsules are tested in the object's own
// space; the transform has no scale, so the hit time along the segment is the same in both spaces.
bool RayHitRecord(const FObjectRecord& Record, const btVector3& From, const btVector3& Delta, FRayShapeHit& OutHit)
{
    const btTransform& Transform = Record.Bullet.getWorldTransform();
    const btMatrix3x3& Basis = Transform.getBasis();
    bool bHit = false;
    switch (Record.Key.Type)
    {
    case EPhysShapeType::Box:
        // Multiplying the vector on the left of the basis applies its transpose, which for a
        // rotation is the inverse: world to local.
        bHit = RayHitBox(Transform.invXform(From), Delta * Basis, btVector3(Record.Key.A, Record.Key.B, Record.Key.C), OutHit);
        break;
    case EPhysShapeType::Capsule:
        bHit = RayHitCapsule(Transform.invXform(From), Delta * Basis, Record.Key.A, Record.Key.B - Record.Key.A, OutHit);
        break;
    case EPhysShapeType::Sphere:
        // Returns at once because the sphere test works in world space and its normal needs no
        // rotation back.
        return RayHitSphere(From, Delta, Transform.getOrigin(), Record.Key.A, OutHit);
    }
    // A start inside has no surface normal to rotate; FRayQuery::Visit supplies one for that case.
    if (bHit && !OutHit.bStartInside)
    {
        OutHit.Normal = Basis * OutHit.Normal;
    }
    return bHit;
}

// The face normal of a box at a point on it: of the faces the point lies on, the one closest
// to the contact normal (an edge or corner contact picks the face it leans against most).
btVector3 BoxFaceNormal(const FObjectRecord& Record, const btVector3& Point, const btVector3& Normal)
{
    const btTransform& Transform = Record.Bullet.getWorldTransform();
    const btVector3 Local = Transform.invXform(Point);
    const btVector3 LocalNormal = Normal * Transform.getBasis();
    const btVector3 HalfExtent(Record.Key.A, Record.Key.B, Record.Key.C);
    // Two candidates are tracked: the best aligned face among those the point lies on, and the
    // nearest face as a fallback when rounding leaves the point on none.
    int BestAxis = -1;
    btScalar BestAlignment = -BT_LARGE_FLOAT;
    int NearestAxis = 0;
    btScalar NearestGap = -BT_LARGE_FLOAT;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        // Zero on the face, negative inside, positive outside. With a half extent of 50, a local
        // coordinate of 49.995 gives -0.005, which is within the 0.01 tolerance.
        const btScalar Gap = std::fabs(Local[Axis]) - HalfExtent[Axis];
        if (Gap > NearestGap)
        {
            NearestGap = Gap;
            NearestAxis = Axis;
        }
        if (Gap >= -FaceTolerance)
        {
            // The sign picks the face on the point's side. For a point on the edge of +X and +Y
            // and a local normal of (0.6, 0.8, 0), the alignments are 0.6 and 0.8, so +Y is
            // chosen.
            const btScalar Alignment = Local[Axis] >= 0 ? LocalNormal[Axis] : -LocalNormal[Axis];
            if (Alignment > BestAlignment)
            {
                BestAlignment = Alignment;
                BestAxis = Axis;
            }
        }
    }
    const int Axis = BestAxis >= 0 ? BestAxis : NearestAxis;
    btVector3 FaceNormal(0, 0, 0);
    FaceNormal[Axis] = Local[Axis] >= 0 ? 1 : -1;
    return Transform.getBasis() * FaceNormal;
}

// A sweep that clips a box edge reports a slanted normal; this gives the flat face behind it.
// Other shapes keep the contact normal.
btVector3 ImpactNormalOf(const FObjectRecord& Record, const btVector3& Point, const btVector3& Normal)
{
    return Record.Key.Type == EPhysShapeType::Box ? BoxFaceNormal(Record, Point, Normal) : Normal;
}

// Copies identity into the hit by value, so the hit stays readable after the object is destroyed,
// though its handle then no longer resolves.
void FillObject(FPhysHit& Hit, const FObjectRecord& Record)
{
    Hit.Object = Record.Handle();
    Hit.OwnerId = Record.OwnerId;
    Hit.UserData = Record.UserData;
}

// The objects a segment meets, tested exactly as the tree walk reaches them.
struct FRayQuery
{
    // A reference to the caller's filter, which must live as long as the query.
    const FQueryFilter& Filter;
    btVector3 From;
    btVector3 Delta;
    bool bCollectOverlaps = false;
    const FObjectRecord* Block = nullptr;
    FRayShapeHit BlockHit;
    // Nothing past the closest block matters.
    btScalar Limit = 1;
    // Gathered in tree order and possibly past the final block, so LineTraceMulti trims and sorts
    // them afterwards.
    std::vector<std::pair<const FObjectRecord*, FRayShapeHit>> Overlaps;

    FRayQuery(const FQueryFilter& InFilter, const btVector3& InFrom, const btVector3& InTo, bool bInCollectOverlaps)
        : Filter(InFilter), From(InFrom), Delta(InTo - InFrom), bCollectOverlaps(bInCollectOverlaps)
    {
    }

    void Visit(const btBroadphaseProxy* Proxy)
    {
        const FObjectRecord& Record = RecordOf(Proxy);
        const EPhysResponse Response = Filter.Response(Record);
        if (Response == EPhysResponse::Ignore || (Response == EPhysResponse::Overlap && !bCollectOverlaps))
        {
            return;
        }
        FRayShapeHit Hit;
        // A hit exactly at the limit is let through, so that the tie rule below can compare it.
        if (!RayHitRecord(Record, From, Delta, Hit) || Hit.Time > Limit)
        {
            return;
        }
        if (Hit.bStartInside)
        {
            // With initial overlaps off, an object that contains the start is passed over
            // entirely, including the point where the segment would leave it.
            if (!Filter.Params.bFindInitialOverlaps)
            {
                return;
            }
            // As the engine reports a trace that starts inside: facing back along the trace.
            Hit.Normal = -Delta.normalized();
        }
        if (Response == EPhysResponse::Overlap)
        {
            Overlaps.emplace_back(&Record, Hit);
        }
        // Ties go to the lower index so results do not depend on the tree's shape.
        else if (!Block || Hit.Time < BlockHit.Time || (Hit.Time == BlockHit.Time && Record.Index < Block->Index))
        {
            Block = &Record;
            BlockHit = Hit;
            // Shrinking the limit is what lets TraceRay skip whole branches behind this block.
            Limit = Hit.Time;
        }
    }
};

// Where the segment From + t Delta first enters a box, for t in 0..MaxTime.
bool EnterBounds(const btDbvtVolume& Bounds, const btVector3& From, const btVector3& InverseDelta, btScalar MaxTime, btScalar& OutTime)
{
    // Starting at 0 means a segment that begins inside the bounds reports entry at 0 and not at a
    // negative time.
    btScalar Enter = 0;
    btScalar Exit = MaxTime;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        // Times at which the segment crosses the two planes of this axis. From 0 with a delta of
        // 10, bounds of 2 to 4 give 0.2 and 0.4. A zero delta uses a huge inverse: outside the
        // slab both times land far on one side and fail, inside they straddle the range and do not
        // restrict it.
        btScalar Near = (Bounds.Mins()[Axis] - From[Axis]) * InverseDelta[Axis];
        btScalar Far = (Bounds.Maxs()[Axis] - From[Axis]) * InverseDelta[Axis];
        if (Near > Far)
        {
            // A negative delta crosses the far plane first.
            std::swap(Near, Far);
        }
        Enter = std::max(Enter, Near);
        Exit = std::min(Exit, Far);
        if (Enter > Exit)
        {
            return false;
        }
    }
    OutTime = Enter;
    return true;
}

// Turns a shape-level hit into the public form. A line has no thickness, so location and impact
// point coincide, as do the two normals.
FPhysHit MakeRayHit(const FObjectRecord& Record, const FRayShapeHit& RayHit, const btVector3& From, const btVector3& Delta,
                    bool bBlocking)
{
    FPhysHit Hit;
    Hit.bBlockingHit = bBlocking;
    Hit.bStartPenetrating = RayHit.bStartInside;
    Hit.Time = float(RayHit.Time);
    Hit.Distance = float(RayHit.Time * Delta.length());
    Hit.Location = ToEngine(From + Delta * RayHit.Time);
    Hit.ImpactPoint = Hit.Location;
    Hit.Normal = ToEngine(RayHit.Normal);
    Hit.ImpactNormal = Hit.Normal;
    FillObject(Hit, Record);
    return Hit;
}

// One contact point, not one object: a box resting on another can yield several entries with the
// same record.
struct FContact
{
    const FObjectRecord* Record = nullptr;
    btVector3 Normal;  // out of the object, toward the query shape
    btVector3 Point;   // on the object
    btScalar Distance; // negative when overlapping
};

struct FContactQuery final : btCollisionWorld::ContactResultCallback
{
    const FQueryFilter& Filter;
    const btCollisionObject* QueryObject;
    btScalar MaxDistance;
    bool bBlockingOnly;
    bool bStopAtFirst;
    std::vector<FContact>& Contacts;

    FContactQuery(const FQueryFilter& InFilter, const btCollisionObject* InQuery, btScalar InMaxDistance, bool bInBlockingOnly,
                  bool bInStopAtFirst, std::vector<FContact>& OutContacts)
        : Filter(InFilter), QueryObject(InQuery), MaxDistance(InMaxDistance), bBlockingOnly(bInBlockingOnly),
          bStopAtFirst(bInStopAtFirst), Contacts(OutContacts)
    {
        // The threshold says how far apart shapes may be and still be reported, so a negative
        // limit is raised to 0 here. The exact limit is applied in addSingleResult.
        m_closestDistanceThreshold = std::max(MaxDistance, btScalar(0));
    }

    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        // Once one contact is known, a yes-or-no query needs no further shape tests.
        if (bStopAtFirst && !Contacts.empty())
        {
            return false;
        }
        const EPhysResponse Response = Filter.Response(RecordOf(Proxy));
        return bBlockingOnly ? Response == EPhysResponse::Block : Response != EPhysResponse::Ignore;
    }

    btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper* Wrapper0, int, int,
                             const btCollisionObjectWrapper* Wrapper1, int, int) override
    {
        // With a limit of minus the penetration tolerance, only overlaps deeper than the tolerance
        // remain; with a positive skin, near misses are kept as well.
        if (Point.getDistance() >= MaxDistance || (bStopAtFirst && !Contacts.empty()))
        {
            return 0;
        }
        // Bullet's normal points from body B toward body A.
        const bool bQueryIsA = Wrapper0->getCollisionObject() == QueryObject;
        const btCollisionObject* Other = bQueryIsA ? Wrapper1->getCollisionObject() : Wrapper0->getCollisionObject();
        FContact Contact;
        Contact.Record = &RecordOf(Other);
        // Bullet may put the query object on either side, so the normal is flipped as needed to
        // point out of the scene object.
        Contact.Normal = bQueryIsA ? Point.m_normalWorldOnB : -Point.m_normalWorldOnB;
        Contact.Point = bQueryIsA ? Point.m_positionWorldOnB : Point.m_positionWorldOnA;
        Contact.Distance = Point.getDistance();
        Contacts.push_back(Contact);
        return 0;
    }
};

// Keeps the nearest blocking hit of a convex sweep. Overlap responses are filtered out, so sweeps
// report blockers alone.
struct FSweepQuery final : btCollisionWorld::ConvexResultCallback
{
    const FQueryFilter& Filter;
    const FObjectRecord* Hit = nullptr;
    btVector3 Normal = btVector3(0, 0, 0);
    btVector3 Point = btVector3(0, 0, 0);

    explicit FSweepQuery(const FQueryFilter& InFilter) : Filter(InFilter) {}

    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        return Filter.Response(RecordOf(Proxy)) == EPhysResponse::Block;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& Result, bool bNormalInWorldSpace) override
    {
        // Overwriting is enough: Bullet reports a hit only when it is nearer than the current
        // closest fraction, which is lowered below.
        Hit = &RecordOf(Result.m_hitCollisionObject);
        Normal = bNormalInWorldSpace ? Result.m_hitNormalLocal
                                     : Result.m_hitCollisionObject->getWorldTransform().getBasis() * Result.m_hitNormalLocal;
        Point = Result.m_hitPointLocal;
        m_closestHitFraction = Result.m_hitFraction;
        return Result.m_hitFraction;
    }
};

// The most negative distance is the deepest. Returns null for an empty list, keeps the earlier
// contact on a tie, and points into the vector, so the result is valid until that vector changes.
const FContact* Deepest(const std::vector<FContact>& Contacts)
{
    const FContact* Best = nullptr;
    for (const FContact& Contact : Contacts)
    {
        if (!Best || Contact.Distance < Best->Distance)
        {
            Best = &Contact;
        }
    }
    return Best;
}

FPhysHit MakeStartPenetratingHit(const FContact& Contact, const btVector3& Start)
{
    FPhysHit Hit;
    Hit.bBlockingHit = true;
    Hit.bStartPenetrating = true;
    Hit.Time = 0.0f;
    Hit.Distance = 0.0f;
    // Distance is negative when overlapping, so -0.3 becomes a depth of 0.3.
    Hit.PenetrationDepth = float(-Contact.Distance);
    Hit.Location = ToEngine(Start);
    Hit.ImpactPoint = ToEngine(Contact.Point);
    Hit.Normal = ToEngine(Contact.Normal);
    Hit.ImpactNormal = Hit.Normal;
    FillObject(Hit, *Contact.Record);
    return Hit;
}

bool Contains(const std::vector<const FObjectRecord*>& Records, const FObjectRecord* Record)
{
    return std::find(Records.begin(), Records.end(), Record) != Records.end();
}

// Queries create collision algorithms only for the moment of a test, so small pools do.
btDefaultCollisionConstructionInfo MakeConstructionInfo()
{
    btDefaultCollisionConstructionInfo Info;
    Info.m_defaultMaxPersistentManifoldPoolSize = 64;
    Info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return Info;
}
}

// Owns the Bullet objects and the record slots. Declaration order matters: the dispatcher,
// broadphase and world each point at members above them, and members are destroyed in reverse.
struct FCollisionScene::FImpl
{
    btDefaultCollisionConfiguration Configuration{MakeConstructionInfo()};
    btCollisionDispatcher Dispatcher{&Configuration};
    // No pairs are ever needed: queries walk the tree themselves.
    btNullPairCache PairCache;
    btDbvtBroadphase Broadphase{&PairCache};
    btCollisionWorld World{&Dispatcher, &Broadphase, &Configuration};
    FShapePool Shapes;
    // Held by pointer because Bullet user pointers, tree proxies and DirtyBounds store record
    // addresses, which must survive growth of the vector.
    std::vector<std::unique_ptr<FObjectRecord>> Records;
    // Slots of destroyed objects, reused last in, first out before the vector grows.
    std::vector<uint32> FreeIndices;
    int32 NumAlive = 0;
    // Bounds are brought up to date before the next query, so a box resized and moved in one
    // frame updates the tree once.
    std::vector<FObjectRecord*> DirtyBounds;
    // The entry time is stored so that a waiting branch can be dropped later without testing its
    // bounds again.
    struct FWalkEntry
    {
        const btDbvtNode* Node;
        btScalar Enter;
    };
    // A member so that its capacity carries over from one trace to the next.
    std::vector<FWalkEntry> WalkStack;
    // Stands in for the query shape in contact tests.
    btCollisionObject QueryObject;

    FImpl()
    {
        // Pair finding on insert and move is wasted work without dynamics.
        Broadphase.m_deferedcollide = true;
    }

    ~FImpl()
    {
        // Proxies go first, while the broadphase and dispatcher they belong to still exist.
        for (const std::unique_ptr<FObjectRecord>& Record : Records)
        {
            RemoveFromBroadphase(*Record);
        }
    }

    // Resolves a handle to its live record, or null when the handle is out of range, stale or
    // dead. The public methods rely on this to turn calls with an old handle into no-ops or
    // defaults.
    FObjectRecord* Find(FPhysObjectHandle Handle) const
    {
        if (Handle.Serial == 0 || Handle.Index >= Records.size())
        {
            return nullptr;
        }
        FObjectRecord* Record = Records[Handle.Index].get();
        // The serial rejects handles from earlier uses of the slot. The alive flag covers a slot
        // that is waiting for reuse and already carries its next serial.
        return Record->bAlive && Record->Serial == Handle.Serial ? Record : nullptr;
    }

    // The padding must be at least StartContactSkin: contact tests use the query shape's own
    // bounds, so the 0.1 added here is what lets an object 0.05 away be found.
    void PaddedBounds(const FObjectRecord& Record, btVector3& OutMin, btVector3& OutMax) const
    {
        Record.BulletShape->getAabb(Record.Bullet.getWorldTransform(), OutMin, OutMax);
        const btVector3 Padding(AabbPadding, AabbPadding, AabbPadding);
        OutMin -= Padding;
        OutMax += Padding;
    }

    // Needs a current shape and pose, as the bounds are computed here and not deferred.
    void AddToBroadphase(FObjectRecord& Record)
    {
        btVector3 Min;
        btVector3 Max;
        PaddedBounds(Record, Min, Max);
        // The filter bits decide no query result: both Bullet callbacks override needsCollision,
        // and the ray walk asks FQueryFilter.
        Record.Bullet.setBroadphaseHandle(Broadphase.createProxy(Min, Max, Record.BulletShape->getShapeType(), &Record.Bullet,
                                                                 btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter,
                                                                 &Dispatcher));
    }

    void RemoveFromBroadphase(FObjectRecord& Record)
    {
        // The check makes this callable for objects that are already out of the tree, such as
        // those with queries disabled.
        if (btBroadphaseProxy* Proxy = Record.Bullet.getBroadphaseHandle())
        {
            Broadphase.destroyProxy(Proxy, &Dispatcher);
            Record.Bullet.setBroadphaseHandle(nullptr);
        }
    }

    void RefreshBounds(FObjectRecord& Record)
    {
        // An object outside the tree needs no update, since AddToBroadphase computes fresh bounds
        // when it enters.
        if (Record.InBroadphase() && !Record.bBoundsDirty)
        {
            Record.bBoundsDirty = true;
            DirtyBounds.push_back(&Record);
        }
    }

    // Runs at the start of each kind of query, so moves made since the last one are seen.
    void FlushBounds()
    {
        for (FObjectRecord* Record : DirtyBounds)
        {
            Record->bBoundsDirty = false;
            // A queued object may have been disabled or destroyed since. Its flag is still
            // cleared, so that it can be queued again later.
            if (Record->InBroadphase())
            {
                btVector3 Min;
                btVector3 Max;
                PaddedBounds(*Record, Min, Max);
                Broadphase.setAabb(Record->Bullet.getBroadphaseHandle(), Min, Max, &Dispatcher);
            }
        }
        DirtyBounds.clear();
    }

    // Walks the tree along the segment, nearest bounds first, skipping bounds entered after
    // the query's limit (which shrinks as blocks are found).
    void TraceRay(FRayQuery& Query)
    {
        FlushBounds();
        btVector3 InverseDelta;
        for (int Axis = 0; Axis < 3; ++Axis)
        {
            InverseDelta[Axis] = Query.Delta[Axis] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / Query.Delta[Axis];
        }
        // Bullet keeps its proxies in two trees. The limit carries over, so a block found in the
        // first prunes the second.
        for (const btDbvt& Set : Broadphase.m_sets)
        {
            btScalar Enter = 0;
            if (!Set.m_root || !EnterBounds(Set.m_root->volume, Query.From, InverseDelta, Query.Limit, Enter))
            {
                continue;
            }
            WalkStack.clear();
            WalkStack.push_back({Set.m_root, Enter});
            while (!WalkStack.empty())
            {
                const FWalkEntry Entry = WalkStack.back();
                WalkStack.pop_back();
                // The limit may have shrunk since this branch was pushed.
                if (Entry.Enter > Query.Limit)
                {
                    continue;
                }
                if (Entry.Node->isleaf())
                {
                    Query.Visit(static_cast<const btDbvtProxy*>(Entry.Node->data));
                    continue;
                }
                FWalkEntry Children[2];
                int32 NumChildren = 0;
                for (const btDbvtNode* Child : Entry.Node->childs)
                {
                    if (EnterBounds(Child->volume, Query.From, InverseDelta, Query.Limit, Enter))
                    {
                        Children[NumChildren++] = {Child, Enter};
                    }
                }
                // The nearer child goes last, so it is popped first. Finding close blocks early
                // shrinks the limit sooner.
                if (NumChildren == 2 && Children[0].Enter < Children[1].Enter)
                {
                    std::swap(Children[0], Children[1]);
                }
                for (int32 Index = 0; Index < NumChildren; ++Index)
                {
                    WalkStack.push_back(Children[Index]);
                }
            }
        }
    }

    // Puts the object in the tree or takes it out to match its alive and enabled state. It does
    // nothing when the two already agree, so it can be called after any change.
    void RefreshMembership(FObjectRecord& Record)
    {
        const bool bWanted = Record.bAlive && PhysQueriesEnabled(Record.Enabled);
        if (bWanted && !Record.InBroadphase())
        {
            AddToBroadphase(Record);
        }
        else if (!bWanted && Record.InBroadphase())
        {
            RemoveFromBroadphase(Record);
        }
    }

    // Points the object at the pooled shape for its current shape and scale.
    void RefreshShape(FObjectRecord& Record)
    {
        const FShapeKey Key = FShapeKey::FromShape(Record.Shape.Scaled(Record.Scale));
        // SetTransform comes through here even when the scale is unchanged, so an equal key ends
        // the work without touching the pool.
        if (Record.BulletShape && Key == Record.Key)
        {
            return;
        }
        FPooledShape* Pooled = Shapes.Acquire(Key);
        Shapes.Release(Record.PooledShape);
        Record.Key = Key;
        Record.PooledShape = Pooled;
        Record.BulletShape = Pooled->Shape.get();
        Record.Bullet.setCollisionShape(Record.BulletShape);
        // A new shape changes the bounds even when the object has not moved.
        RefreshBounds(Record);
    }

    // Fills the list with contacts of a shape at a pose. A negative MaxDistance asks for real
    // overlaps of at least that depth, a positive one also accepts gaps up to that size.
    void Gather(const btConvexShape* Shape, const btTransform& Pose, const FQueryFilter& Filter, btScalar MaxDistance,
                bool bBlockingOnly, bool bStopAtFirst, std::vector<FContact>& OutContacts)
    {
        FlushBounds();
        OutContacts.clear();
        // Bullet's setter takes a non-const shape. The object is shared by all contact queries, so
        // shape and pose are set again each time.
        QueryObject.setCollisionShape(const_cast<btConvexShape*>(Shape));
        QueryObject.setWorldTransform(Pose);
        FContactQuery Query(Filter, &QueryObject, MaxDistance, bBlockingOnly, bStopAtFirst, OutContacts);
        World.contactTest(&QueryObject, Query);
    }

    // A yes-or-no test that stops at the first contact deeper than the tolerance. Shapes that
    // merely touch do not count.
    bool Overlaps(const btConvexShape* Shape, const btTransform& Pose, const FQueryFilter& Filter, bool bBlockingOnly)
    {
        std::vector<FContact> Contacts;
        Gather(Shape, Pose, Filter, -PhysPenetrationTolerance, bBlockingOnly, true, Contacts);
        return !Contacts.empty();
    }

    // The closest blocking hit of a sweep, without looking at the start pose.
    bool Sweep(const btConvexShape* Shape, const btTransform& From, const btTransform& To, const FQueryFilter& Filter,
               FPhysHit& OutHit)
    {
        FlushBounds();
        FSweepQuery Query(Filter);
        World.convexSweepTest(Shape, From, To, Query, 0);
        if (!Query.Hit)
        {
            return false;
        }
        const btVector3 Delta = To.getOrigin() - From.getOrigin();
        const btScalar Time = Query.m_closestHitFraction;
        OutHit = FPhysHit();
        OutHit.bBlockingHit = true;
        OutHit.Time = float(Time);
        OutHit.Distance = float(Time * Delta.length());
        OutHit.Location = ToEngine(From.getOrigin() + Delta * Time);
        OutHit.ImpactPoint = ToEngine(Query.Point);
        // Falls back to a fixed axis for a zero-length vector instead of dividing by zero.
        const btVector3 Normal = Query.Normal.safeNormalize();
        OutHit.Normal = ToEngine(Normal);
        OutHit.ImpactNormal = ToEngine(ImpactNormalOf(*Query.Hit, Query.Point, Normal));
        FillObject(OutHit, *Query.Hit);
        return true;
    }

    // Moves a shape until it is blocked. Contacts at the start are sorted into those the move
    // leads into and those it leaves or slides along; the first kind can stop it at once, the
    // second is excluded from the sweep. Without that split a shape resting on a floor would be
    // stopped by the floor while walking.
    FPhysMoveResult SweepMove(const btConvexShape* Shape, const btQuaternion& Rotation, const btVector3& Start,
                              const btVector3& Delta, const FPhysQueryParams& Params, const FObjectRecord* Self)
    {
        FPhysMoveResult Result;
        Result.Location = ToEngine(Start);
        const btScalar Length = Delta.length();
        if (Length < MinMoveLength)
        {
            return Result;
        }
        const btVector3 Direction = Delta / Length;
        const btTransform From(Rotation, Start);
        const FQueryFilter StartFilter{Params, Self, nullptr};
        std::vector<FContact> Contacts;
        // Contacts up to 0.05 away are included, so a surface the shape rests just above is
        // classified as well.
        Gather(Shape, From, StartFilter, StartContactSkin, true, false, Contacts);

        // Objects the move leads into stay in the sweep (and block at once when overlapped);
        // those it only slides along or leaves are left out of it.
        std::vector<const FObjectRecord*> LeadInto;
        const FContact* Stuck = nullptr;
        for (const FContact& Contact : Contacts)
        {
            // Normals point toward the moving shape. Moving along +X, a wall with normal (-1, 0,
            // 0) gives -1 and is led into; a floor with normal (0, 0, 1) gives 0 and is skipped.
            if (Direction.dot(Contact.Normal) >= -LeadIntoTolerance)
            {
                continue;
            }
            LeadInto.push_back(Contact.Record);
            // Touching is not being stuck: the overlap must exceed the tolerance, and of several
            // the deepest is reported.
            if (-Contact.Distance > PhysPenetrationTolerance && (!Stuck || Contact.Distance < Stuck->Distance))
            {
                Stuck = &Contact;
            }
        }
        if (Stuck)
        {
            Result.bBlocked = true;
            Result.Hit = MakeStartPenetratingHit(*Stuck, Start);
            return Result;
        }
        std::vector<const FObjectRecord*> Leaving;
        for (const FContact& Contact : Contacts)
        {
            // One contact that leads in is enough to keep the whole object in the sweep, even when
            // its other contacts slide.
            if (!Contains(LeadInto, Contact.Record) && !Contains(Leaving, Contact.Record))
            {
                Leaving.push_back(Contact.Record);
            }
        }

        const FQueryFilter SweepFilter{Params, Self, &Leaving};
        FPhysHit Hit;
        if (!Sweep(Shape, From, btTransform(Rotation, Start + Delta), SweepFilter, Hit))
        {
            Result.Location = ToEngine(Start + Delta);
            return Result;
        }
        // Back along the move, and far enough that the surface is a skin away along its normal:
        // a shape left closer would catch on the edges where coplanar boxes meet.
        btScalar PullBack = btScalar(PhysMovePullBack) / Length;
        // How far the full move would travel into the surface, measured along the normal.
        const btScalar Approach = -Delta.dot(ToBt(Hit.Normal));
        if (Approach > 0)
        {
            // For a move of 100 meeting a surface at a grazing angle with an approach of 50, a
            // skin of 1 takes 1/50 = 0.02 of the move, or 2 units back along the path. The larger
            // of the two pull-backs wins.
            PullBack = std::max(PullBack, btScalar(PhysMoveSkin) / Approach);
        }
        // Clamped at 0, so pulling back cannot carry the shape behind its start.
        const btScalar Time = std::max(btScalar(Hit.Time) - PullBack, btScalar(0));
        Result.bBlocked = true;
        Result.Location = ToEngine(Start + Delta * Time);
        // Time, distance and location are rewritten to match the pulled-back position. The impact
        // point stays on the surface that was hit.
        Hit.Time = float(Time);
        Hit.Distance = float(Time * Length);
        Hit.Location = Result.Location;
        Result.Hit = Hit;
        return Result;
    }

    // Finds a free pose near a location in two stages: push out of the deepest blocker step by
    // step, then try fixed offsets around the original location. The first free pose wins, so an
    // unobstructed location is returned unchanged.
    bool FindSpawnSpot(const btConvexShape* Shape, const FShapeKey& Key, const btQuaternion& Rotation, const btVector3& Location,
                       const FPhysQueryParams& Params, btVector3& OutLocation)
    {
        const FQueryFilter Filter{Params, nullptr, nullptr};
        const btScalar Size = Key.Type == EPhysShapeType::Box ? std::max(Key.A, Key.B) : Key.A;
        const btScalar PatternStep = std::max(Size, MinSpawnPatternStep);
        // Nearby only: a spot found by pushing out of a thick blocker may be far away.
        const btScalar MaxAdjustment = PatternStep * btScalar(SpawnPatternRings);
        std::vector<FContact> Contacts;
        btVector3 Candidate = Location;
        for (int32 Step = 0;; ++Step)
        {
            Gather(Shape, btTransform(Rotation, Candidate), Filter, -PhysPenetrationTolerance, true, false, Contacts);
            if (Contacts.empty())
            {
                OutLocation = Candidate;
                return true;
            }
            // Checked after the overlap test, so the pose reached by the eighth push is still
            // tested before giving up.
            if (Step == MaxSpawnPushSteps)
            {
                break;
            }
            // One blocker at a time: pushing out of several overlapping floor boxes at once
            // would add up their depths.
            const FContact& Worst = *Deepest(Contacts);
            // An overlap of depth 2 moves the shape 2.5 along the normal.
            Candidate += Worst.Normal * (-Worst.Distance + SpawnPushSkin);
            // Measured from the requested location, so several short pushes cannot add up to a
            // long one.
            if ((Candidate - Location).length() > MaxAdjustment)
            {
                break;
            }
        }

        // Works outward, so the nearest ring with a free spot is used. Four rings of nine offsets
        // make at most 36 tests.
        for (int32 Ring = 1; Ring <= SpawnPatternRings; ++Ring)
        {
            const btScalar Radius = PatternStep * btScalar(Ring);
            // The extra ninth step keeps the initial offset, straight up by the ring's radius, and
            // is tried after the eight horizontal ones.
            for (int32 Direction = 0; Direction <= SpawnPatternDirections; ++Direction)
            {
                btVector3 Offset(0, 0, Radius);
                if (Direction < SpawnPatternDirections)
                {
                    // Eight directions are 45 degrees apart, starting along +X.
                    const btScalar Angle = SIMD_2_PI * btScalar(Direction) / btScalar(SpawnPatternDirections);
                    Offset = btVector3(std::cos(Angle) * Radius, std::sin(Angle) * Radius, 0);
                }
                // Offsets start from the requested location, not from where the pushes ended.
                Candidate = Location + Offset;
                if (!Overlaps(Shape, btTransform(Rotation, Candidate), Filter, true))
                {
                    OutLocation = Candidate;
                    return true;
                }
            }
        }
        OutLocation = Location;
        return false;
    }
};

FCollisionScene::FCollisionScene() : Impl(std::make_unique<FImpl>()) {}

FCollisionScene::~FCollisionScene() = default;

// Takes a free slot or adds one, fills it from the description and enters it in the tree if its
// queries are enabled. The serial is left alone because DestroyObject already advanced it.
FPhysObjectHandle FCollisionScene::CreateObject(const FPhysObjectDesc& Desc)
{
    uint32 Index = 0;
    if (!Impl->FreeIndices.empty())
    {
        Index = Impl->FreeIndices.back();
        Impl->FreeIndices.pop_back();
    }
    else
    {
        Index = uint32(Impl->Records.size());
        Impl->Records.push_back(std::make_unique<FObjectRecord>());
        Impl->Records.back()->Index = Index;
        // Set once per slot, since the record's address does not change when the slot is reused.
        Impl->Records.back()->Bullet.setUserPointer(Impl->Records.back().get());
    }
    FObjectRecord& Record = *Impl->Records[Index];
    Record.bAlive = true;
    Record.Shape = Desc.Shape;
    Record.Scale = Desc.Scale;
    Record.ObjectType = Desc.ObjectType;
    Record.Responses = Desc.Responses;
    Record.Enabled = Desc.Enabled;
    Record.OwnerId = Desc.OwnerId;
    Record.UserData = Desc.UserData;
    Record.Bullet.setWorldTransform(btTransform(ToBt(Desc.Rotation), ToBt(Desc.Location)));
    // The shape must come before membership, because entering the tree computes bounds from it.
    // Scale and pose are set above for the same reason.
    Impl->RefreshShape(Record);
    Impl->RefreshMembership(Record);
    ++Impl->NumAlive;
    return Record.Handle();
}

// Frees the slot for reuse and makes existing handles to it stale. A second call with the same
// handle does nothing.
void FCollisionScene::DestroyObject(FPhysObjectHandle Object)
{
    FObjectRecord* Record = Impl->Find(Object);
    if (!Record)
    {
        return;
    }
    // Leaves the tree before the shape is released, so no proxy leads to a record without a shape.
    Impl->RemoveFromBroadphase(*Record);
    Impl->Shapes.Release(Record->PooledShape);
    Record->PooledShape = nullptr;
    Record->BulletShape = nullptr;
    Record->Bullet.setCollisionShape(nullptr);
    Record->bAlive = false;
    Record->UserData = nullptr;
    // Advancing the serial is what invalidates old handles. At the maximum it wraps to 1, passing
    // over the invalid 0.
    Record->Serial = Record->Serial == UINT32_MAX ? 1 : Record->Serial + 1;
    Impl->FreeIndices.push_back(Record->Index);
    --Impl->NumAlive;
}

bool FCollisionScene::IsValid(FPhysObjectHandle Object) const
{
    return Impl->Find(Object) != nullptr;
}

int32 FCollisionScene::NumObjects() const
{
    return Impl->NumAlive;
}

void FCollisionScene::SetShape(FPhysObjectHandle Object, const FPhysShape& Shape)
{
    if (FObjectRecord* Record = Impl->Find(Object))
    {
        Record->Shape = Shape;
        Impl->RefreshShape(*Record);
    }
}

// Replaces the whole pose. A change of scale may select another pooled shape, while location and
// rotation affect the bounds alone.
void FCollisionScene::SetTransform(FPhysObjectHandle Object, const FVector& Location, const FQuat& Rotation, const FVector& Scale)
{
    if (FObjectRecord* Record = Impl->Find(Object))
    {
        Record->Scale = Scale;
        Record->Bullet.setWorldTransform(btTransform(ToBt(Rotation), ToBt(Location)));
        Impl->RefreshShape(*Record);
        // Needed even after RefreshShape, which returns early when the scaled shape is unchanged.
        // If both mark the bounds, the dirty flag keeps one entry.
        Impl->RefreshBounds(*Record);
    }
}

void FCollisionScene::SetTransform(FPhysObjectHandle Object, const FTransform& Transform)
{
    SetTransform(Object, Transform.GetLocation(), Transform.GetRotation(), Transform.GetScale3D());
}

// Leaves the scale alone, so the shape lookup is skipped.
void FCollisionScene::SetLocationAndRotation(FPhysObjectHandle Object, const FVector& Location, const FQuat& Rotation)
{
    if (FObjectRecord* Record = Impl->Find(Object))
    {
        Record->Bullet.setWorldTransform(btTransform(ToBt(Rotation), ToBt(Location)));
        Impl->RefreshBounds(*Record);
    }
}

// The type is read at query time and is not stored in the tree, so no refresh is needed. The same
// holds for responses and owner.
void FCollisionScene::SetObjectType(FPhysObjectHandle Object, EPhysChannel ObjectType)
{
    if (FObjectRecord* Record = Impl->Find(Object))
    {
        Record->ObjectType = ObjectType;
    }
}

void FCollisionScene::SetResponses(FPhysObjectHandle Object, const FPhysResponses& Responses)
{
    if (FObjectRecord* Record = Impl->Find(Object))
    {
        Record->Responses = Responses;
    }
}

void FCollisionScene::SetResponse(FPhysObjectHandle Object, EPhysChannel Channel, EPhysResponse Response)
{
    if (FObjectRecord* Record = Impl->Find(Object))
    {
        Record->Responses.Set(Channel, Response);
    }
}

// Turning queries off removes the object from the tree but keeps its slot, shape and pose. It can
// still be moved meanwhile, and turning them on again computes bounds from the current pose.
void FCollisionScene::SetEnabled(FPhysObjectHandle Object, EPhysEnabled Enabled)
{
    if (FObjectRecord* Record = Impl->Find(Object))
    {
        Record->Enabled = Enabled;
        Impl->RefreshMembership(*Record);
    }
}

void FCollisionScene::SetOwner(FPhysObjectHandle Object, uint64 OwnerId, void* UserData)
{
    if (FObjectRecord* Record = Impl->Find(Object))
    {
        Record->OwnerId = OwnerId;
        Record->UserData = UserData;
    }
}

// Returns the unscaled shape as set. Like the getters below, it gives a default for a handle that
// no longer resolves, so callers who must tell the two apart should ask IsValid.
FPhysShape FCollisionScene::GetShape(FPhysObjectHandle Object) const
{
    const FObjectRecord* Record = Impl->Find(Object);
    return Record ? Record->Shape : FPhysShape();
}

FPhysShape FCollisionScene::GetScaledShape(FPhysObjectHandle Object) const
{
    const FObjectRecord* Record = Impl->Find(Object);
    return Record ? Record->Shape.Scaled(Record->Scale) : FPhysShape();
}

FVector FCollisionScene::GetLocation(FPhysObjectHandle Object) const
{
    const FObjectRecord* Record = Impl->Find(Object);
    return Record ? ToEngine(Record->Bullet.getWorldTransform().getOrigin()) : FVector(0.0, 0.0, 0.0);
}

// Bullet stores the pose as a matrix, so the quaternion is rebuilt from it. It may differ from the
// one that was set by rounding or by an overall sign, which is the same rotation.
FQuat FCollisionScene::GetRotation(FPhysObjectHandle Object) const
{
    const FObjectRecord* Record = Impl->Find(Object);
    return Record ? ToEngine(Record->Bullet.getWorldTransform().getRotation()) : FQuat(0.0, 0.0, 0.0, 1.0);
}

FVector FCollisionScene::GetScale(FPhysObjectHandle Object) const
{
    const FObjectRecord* Record = Impl->Find(Object);
    return Record ? Record->Scale : FVector(1.0, 1.0, 1.0);
}

FTransform FCollisionScene::GetTransform(FPhysObjectHandle Object) const
{
    return FTransform(GetRotation(Object), GetLocation(Object), GetScale(Object));
}

EPhysChannel FCollisionScene::GetObjectType(FPhysObjectHandle Object) const
{
    const FObjectRecord* Record = Impl->Find(Object);
    return Record ? Record->ObjectType : EPhysChannel::WorldStatic;
}

// A missing object answers Ignore on all channels, so it appears to collide with nothing.
FPhysResponses FCollisionScene::GetResponses(FPhysObjectHandle Object) const
{
    const FObjectRecord* Record = Impl->Find(Object);
    return Record ? Record->Responses : FPhysResponses(EPhysResponse::Ignore);
}

EPhysEnabled FCollisionScene::GetEnabled(FPhysObjectHandle Object) const
{
    const FObjectRecord* Record = Impl->Find(Object);
    return Record ? Record->Enabled : EPhysEnabled::NoCollision;
}

uint64 FCollisionScene::GetOwnerId(FPhysObjectHandle Object) const
{
    const FObjectRecord* Record = Impl->Find(Object);
    return Record ? Record->OwnerId : 0;
}

void* FCollisionScene::GetUserData(FPhysObjectHandle Object) const
{
    const FObjectRecord* Record = Impl->Find(Object);
    return Record ? Record->UserData : nullptr;
}

// Builds parameters for a query that behaves like the object itself, using its type and responses.
// A missing object falls back to a dynamic type that blocks everything.
FPhysQueryParams FCollisionScene::MakeObjectQueryParams(FPhysObjectHandle Object) const
{
    const FObjectRecord* Record = Impl->Find(Object);
    if (!Record)
    {
        return FPhysQueryParams::ForObject(EPhysChannel::WorldDynamic, FPhysResponses(EPhysResponse::Block));
    }
    FPhysQueryParams Params = FPhysQueryParams::ForObject(Record->ObjectType, Record->Responses);
    // Without this, a query from the object's own position would find the object.
    Params.AddIgnoredObject(Object);
    return Params;
}

bool FCollisionScene::LineTraceSingle(const FVector& Start, const FVector& End, const FPhysQueryParams& Params, FPhysHit& OutHit) const
{
    // Reset first, so a miss leaves a default hit and not the result of an earlier call.
    OutHit = FPhysHit();
    const btVector3 From = ToBt(Start);
    const btVector3 To = ToBt(End);
    // Also guards the later normalizing of the delta, which a zero length would break.
    if ((To - From).length() < MinMoveLength)
    {
        return false;
    }
    const FQueryFilter Filter{Params};
    FRayQuery Query(Filter, From, To, false);
    Impl->TraceRay(Query);
    if (!Query.Block)
    {
        return false;
    }
    OutHit = MakeRayHit(*Query.Block, Query.BlockHit, From, Query.Delta, true);
    return true;
}

// Reports the overlaps up to the first block in order along the line, then the block itself. The
// result is true only when something blocks, so OutHits can hold overlaps even when it returns
// false.
bool FCollisionScene::LineTraceMulti(const FVector& Start, const FVector& End, const FPhysQueryParams& Params,
                                     TArray<FPhysHit>& OutHits) const
{
    OutHits.Reset();
    const btVector3 From = ToBt(Start);
    const btVector3 To = ToBt(End);
    if ((To - From).length() < MinMoveLength)
    {
        return false;
    }
    const FQueryFilter Filter{Params};
    FRayQuery Query(Filter, From, To, true);
    Impl->TraceRay(Query);

    const btScalar Limit = Query.Limit;
    // An overlap at 0.8 may be recorded before a block at 0.5 is found; it lies behind the block
    // and is dropped here.
    std::erase_if(Query.Overlaps, [Limit](const auto& Entry) { return Entry.second.Time > Limit; });
    std::sort(Query.Overlaps.begin(), Query.Overlaps.end(), [](const auto& A, const auto& B) {
        // The index breaks ties, so the order does not depend on how the tree was walked.
        return A.second.Time != B.second.Time ? A.second.Time < B.second.Time : A.first->Index < B.first->Index;
    });
    for (const auto& [Record, RayHit] : Query.Overlaps)
    {
        OutHits.Add(MakeRayHit(*Record, RayHit, From, Query.Delta, false));
    }
    if (Query.Block)
    {
        OutHits.Add(MakeRayHit(*Query.Block, Query.BlockHit, From, Query.Delta, true));
    }
    return Query.Block != nullptr;
}

// Sweeps a shape and returns its nearest blocker. Starting contacts are examined first: a real
// overlap is either reported at time 0 or excluded, depending on the parameters, and surfaces
// merely touched are excluded unless the sweep leads into them.
bool FCollisionScene::SweepSingle(const FPhysShape& Shape, const FQuat& Rotation, const FVector& Start, const FVector& End,
                                  const FPhysQueryParams& Params, FPhysHit& OutHit) const
{
    OutHit = FPhysHit();
    const btConvexShape* Bullet = Impl->Shapes.Borrow(FShapeKey::FromShape(Shape));
    const btQuaternion Orientation = ToBt(Rotation);
    const btVector3 From = ToBt(Start);
    const btVector3 To = ToBt(End);
    const FQueryFilter Filter{Params};
    std::vector<FContact> Contacts;
    Impl->Gather(Bullet, btTransform(Orientation, From), Filter, StartContactSkin, true, false, Contacts);

    // Examined before the length check, so a sweep of zero length still reports an overlap at its
    // start.
    const FContact* Worst = Deepest(Contacts);
    if (Params.bFindInitialOverlaps && Worst && -Worst->Distance > PhysPenetrationTolerance)
    {
        OutHit = MakeStartPenetratingHit(*Worst, From);
        return true;
    }
    const btVector3 Delta = To - From;
    const btScalar Length = Delta.length();
    if (Length < MinMoveLength)
    {
        return false;
    }
    // Left out: blockers the sweep starts in (only when initial overlaps are not wanted) and
    // blockers it merely touches and does not lead into.
    std::vector<const FObjectRecord*> Touched;
    for (const FContact& Contact : Contacts)
    {
        const bool bOverlapping = -Contact.Distance > PhysPenetrationTolerance;
        // Delta is not normalized here, so the tolerance is scaled by its length. This gives the
        // same cosine test that SweepMove uses.
        const bool bLeadsInto = Delta.dot(Contact.Normal) < -LeadIntoTolerance * Length;
        // Decided per contact: one overlapping or non-leading contact excludes the object even if
        // another contact leads into it.
        if ((bOverlapping || !bLeadsInto) && !Contains(Touched, Contact.Record))
        {
            Touched.push_back(Contact.Record);
        }
    }
    const FQueryFilter SweepFilter{Params, nullptr, &Touched};
    return Impl->Sweep(Bullet, btTransform(Orientation, From), btTransform(Orientation, To), SweepFilter, OutHit);
}

bool FCollisionScene::OverlapBlocking(const FPhysShape& Shape, const FVector& Location, const FQuat& Rotation,
                                      const FPhysQueryParams& Params) const
{
    const FQueryFilter Filter{Params};
    return Impl->Overlaps(Impl->Shapes.Borrow(FShapeKey::FromShape(Shape)), btTransform(ToBt(Rotation), ToBt(Location)), Filter, true);
}

bool FCollisionScene::OverlapAny(const FPhysShape& Shape, const FVector& Location, const FQuat& Rotation,
                                 const FPhysQueryParams& Params) const
{
    const FQueryFilter Filter{Params};
    return Impl->Overlaps(Impl->Shapes.Borrow(FShapeKey::FromShape(Shape)), btTransform(ToBt(Rotation), ToBt(Location)), Filter, false);
}

// Lists blocking contacts deeper than the tolerance and returns their count. An object can appear
// more than once, so summing the depths would overstate how far to push.
int32 FCollisionScene::ComputePenetration(const FPhysShape& Shape, const FVector& Location, const FQuat& Rotation,
                                          const FPhysQueryParams& Params, TArray<FPhysContact>& OutContacts) const
{
    OutContacts.Reset();
    const FQueryFilter Filter{Params};
    std::vector<FContact> Contacts;
    Impl->Gather(Impl->Shapes.Borrow(FShapeKey::FromShape(Shape)), btTransform(ToBt(Rotation), ToBt(Location)), Filter,
                 -PhysPenetrationTolerance, true, false, Contacts);
    for (const FContact& Contact : Contacts)
    {
        FPhysContact Out;
        Out.Normal = ToEngine(Contact.Normal);
        Out.Point = ToEngine(Contact.Point);
        Out.Depth = float(-Contact.Distance);
        Out.Object = Contact.Record->Handle();
        Out.OwnerId = Contact.Record->OwnerId;
        Out.UserData = Contact.Record->UserData;
        OutContacts.Add(Out);
    }
    return OutContacts.Num();
}

FPhysMoveResult FCollisionScene::SweepMove(const FPhysShape& Shape, const FQuat& Rotation, const FVector& Start, const FVector& Delta,
                                           const FPhysQueryParams& Params) const
{
    // There is no moving object to leave out, so a caller sweeping for an existing object must
    // list it in the ignored ones.
    return Impl->SweepMove(Impl->Shapes.Borrow(FShapeKey::FromShape(Shape)), ToBt(Rotation), ToBt(Start), ToBt(Delta), Params, nullptr);
}

// Moves, and if blocked makes one further move along the surface. The returned hit and blocked
// flag describe the first contact, and the location is where the slide ended; a block met during
// the slide is not reported separately.
FPhysMoveResult FCollisionScene::SweepMoveWithSlide(const FPhysShape& Shape, const FQuat& Rotation, const FVector& Start,
                                                    const FVector& Delta, const FPhysQueryParams& Params) const
{
    FPhysMoveResult First = SweepMove(Shape, Rotation, Start, Delta, Params);
    if (!First.bBlocked)
    {
        return First;
    }
    // Starts from the pulled-back location, which leaves the shape a little off the surface it is
    // about to slide along.
    const FPhysMoveResult Slide = SweepMove(Shape, Rotation, First.Location, PhysSlideDelta(Delta, First.Hit), Params);
    First.Location = Slide.Location;
    return First;
}

// Sweeps an existing object from its current pose and stores where it ended up. Its rotation stays
// as it was.
FPhysMoveResult FCollisionScene::MoveObject(FPhysObjectHandle Object, const FVector& Delta, const FPhysQueryParams& Params)
{
    FObjectRecord* Record = Impl->Find(Object);
    if (!Record)
    {
        return FPhysMoveResult();
    }
    const btTransform& Transform = Record->Bullet.getWorldTransform();
    // Passing the record as Self keeps the object from blocking itself, even when the parameters
    // do not ignore it.
    const FPhysMoveResult Result =
        Impl->SweepMove(Record->BulletShape, Transform.getRotation(), Transform.getOrigin(), ToBt(Delta), Params, Record);
    // Applied for blocked moves too, which then hold the pulled-back location, or the start if the
    // object was stuck.
    Record->Bullet.getWorldTransform().setOrigin(ToBt(Result.Location));
    Impl->RefreshBounds(*Record);
    return Result;
}

bool FCollisionScene::FindSpawnSpot(const FPhysShape& Shape, const FQuat& Rotation, const FVector& Location,
                                    const FPhysQueryParams& Params, FVector& OutLocation) const
{
    const FShapeKey Key = FShapeKey::FromShape(Shape);
    btVector3 Found;
    const bool bFound = Impl->FindSpawnSpot(Impl->Shapes.Borrow(Key), Key, ToBt(Rotation), ToBt(Location), Params, Found);
    // On failure the caller gets its own location back, without a round trip through single
    // precision.
    OutLocation = bFound ? ToEngine(Found) : Location;
    return bFound;
}
