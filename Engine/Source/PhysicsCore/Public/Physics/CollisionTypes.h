#pragma once

// Value types of the collision scene: channels and responses, shapes, object handles, query
// parameters and results. Units are engine units (cm), Z up; coordinates are used as given.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Math/Quat.h"
#include "Math/Vector.h"

// Numbered like the engine's ECollisionChannel so the Engine module converts by value. Object
// types and trace channels share one numbering; custom channels follow GameTraceChannel1.
enum class EPhysChannel : uint8
{
    WorldStatic = 0,
    WorldDynamic = 1,
    Pawn = 2,
    Visibility = 3,
    Camera = 4,
    PhysicsBody = 5,
    Vehicle = 6,
    Destructible = 7,
    GameTraceChannel1 = 8,
};

inline constexpr int32 PhysChannelCount = 32;

// Ordered like ECollisionResponse: the response between two objects is the smaller of the two.
enum class EPhysResponse : uint8
{
    Ignore,
    Overlap,
    Block,
};

// Ordered like ECollisionEnabled. Queries see only QueryOnly and QueryAndPhysics objects; with
// no dynamics here, PhysicsOnly objects are invisible like NoCollision ones.
enum class EPhysEnabled : uint8
{
    NoCollision,
    QueryOnly,
    PhysicsOnly,
    QueryAndPhysics,
};

inline bool PhysQueriesEnabled(EPhysEnabled Enabled)
{
    return Enabled == EPhysEnabled::QueryOnly || Enabled == EPhysEnabled::QueryAndPhysics;
}

// One response per channel.
struct FPhysResponses
{
    EPhysResponse Channels[PhysChannelCount];

    explicit FPhysResponses(EPhysResponse All = EPhysResponse::Block) { SetAll(All); }

    void SetAll(EPhysResponse Response)
    {
        for (EPhysResponse& Channel : Channels)
        {
            Channel = Response;
        }
    }
    void Set(EPhysChannel Channel, EPhysResponse Response) { Channels[uint8(Channel) % PhysChannelCount] = Response; }
    EPhysResponse Get(EPhysChannel Channel) const { return Channels[uint8(Channel) % PhysChannelCount]; }
};

enum class EPhysShapeType : uint8
{
    Box,
    Capsule,
    Sphere,
};

// A primitive in its own frame. Box: HalfExtent. Capsule: Z-axis, Radius and HalfHeight including
// the caps (as the engine's capsule component; a half height below the radius counts as the
// radius). Sphere: Radius.
struct FPhysShape
{
    EPhysShapeType Type = EPhysShapeType::Box;
    FVector HalfExtent = FVector(0.0, 0.0, 0.0);
    float Radius = 0.0f;
    float HalfHeight = 0.0f;

    static FPhysShape MakeBox(const FVector& InHalfExtent);
    static FPhysShape MakeCapsule(float InRadius, float InHalfHeight);
    static FPhysShape MakeSphere(float InRadius);

    // The shape under a world scale: a box scales per axis (absolute values); a capsule or a
    // sphere scales uniformly by the smallest absolute axis, as the engine's components do.
    FPhysShape Scaled(const FVector& Scale) const;
};

// Names one object of one scene. A handle goes stale when its object is destroyed and never
// names a later object that reuses the slot; the default handle names nothing.
struct FPhysObjectHandle
{
    uint32 Index = 0;
    uint32 Serial = 0;

    bool IsSet() const { return Serial != 0; }
    bool operator==(const FPhysObjectHandle& Other) const = default;
};

// What one object is made of when it is created; every field can be changed later.
struct FPhysObjectDesc
{
    FPhysShape Shape;
    FVector Location = FVector(0.0, 0.0, 0.0);
    FQuat Rotation = FQuat::Identity;
    FVector Scale = FVector(1.0, 1.0, 1.0);
    EPhysChannel ObjectType = EPhysChannel::WorldStatic;
    FPhysResponses Responses = FPhysResponses(EPhysResponse::Block);
    EPhysEnabled Enabled = EPhysEnabled::QueryAndPhysics;
    uint64 OwnerId = 0;
    void* UserData = nullptr;
};

// Which objects a query sees and how they respond.
// A trace by channel takes each object's response to Channel. An object query (a shape that
// moves as an object would: sweeps of components, spawn checks) takes the smaller of the
// object's response to Channel (the query's object type) and ObjectResponses' response to the
// object's type. Objects owned by IgnoredOwners and IgnoredObjects are skipped.
// bFindInitialOverlaps (the engine's flag of that name): whether traces and sweeps report what
// they start inside (a hit at Time 0 with bStartPenetrating) or leave it out.
struct FPhysQueryParams
{
    EPhysChannel Channel = EPhysChannel::Visibility;
    bool bObjectQuery = false;
    bool bFindInitialOverlaps = true;
    FPhysResponses ObjectResponses;
    TArray<uint64> IgnoredOwners;
    TArray<FPhysObjectHandle> IgnoredObjects;

    static FPhysQueryParams ForTrace(EPhysChannel TraceChannel);
    static FPhysQueryParams ForObject(EPhysChannel ObjectType, const FPhysResponses& Responses);

    void AddIgnoredOwner(uint64 OwnerId) { IgnoredOwners.Add(OwnerId); }
    void AddIgnoredObject(FPhysObjectHandle Object) { IgnoredObjects.Add(Object); }
};

// A trace or sweep result. Time is the fraction of the segment (0..1) and Distance the length
// travelled. Location: for a line trace the point hit, for a sweep the shape's centre when it
// stops. Normal: for a line trace the surface normal, for a sweep the direction that separates
// the shape from what it hit. ImpactNormal: the hit surface's own normal (for a box the face
// touched). bStartPenetrating: the query started inside what it hit; then Time and Distance are
// 0 and Location is the start. For a sweep, Normal points out of the blocker and
// PenetrationDepth is how far to push the shape out; for a line trace, Normal and ImpactNormal
// face back along the trace and ImpactPoint is the start.
struct FPhysHit
{
    bool bBlockingHit = false;
    bool bStartPenetrating = false;
    float Time = 1.0f;
    float Distance = 0.0f;
    float PenetrationDepth = 0.0f;
    FVector Location = FVector(0.0, 0.0, 0.0);
    FVector ImpactPoint = FVector(0.0, 0.0, 0.0);
    FVector Normal = FVector(0.0, 0.0, 0.0);
    FVector ImpactNormal = FVector(0.0, 0.0, 0.0);
    FPhysObjectHandle Object;
    uint64 OwnerId = 0;
    void* UserData = nullptr;
};

// One overlap of a shape with an object: moving the shape by Normal x Depth separates them.
struct FPhysContact
{
    FVector Normal = FVector(0.0, 0.0, 0.0);
    FVector Point = FVector(0.0, 0.0, 0.0);
    float Depth = 0.0f;
    FPhysObjectHandle Object;
    uint64 OwnerId = 0;
    void* UserData = nullptr;
};

// The outcome of a swept move: where the shape ends and, when bBlocked, what stopped it (Time
// and Location already pulled back).
struct FPhysMoveResult
{
    FVector Location = FVector(0.0, 0.0, 0.0);
    bool bBlocked = false;
    FPhysHit Hit;
};

// Overlaps shallower than this count as touching, not penetrating.
inline constexpr float PhysPenetrationTolerance = 0.02f;
// A swept move stops this far (along the move) before what blocks it, and at least
// PhysMoveSkin from the surface along its normal.
inline constexpr float PhysMovePullBack = 0.1f;
inline constexpr float PhysMoveSkin = 0.1f;

// The remaining motion of a blocked move slid along the surface hit: (1 - Time) x Delta with
// its component into Normal removed.
FVector PhysSlideDelta(const FVector& Delta, const FPhysHit& Hit);
