/*
 * Exercises the collision scene through line traces, shape sweeps, sliding moves, penetration
 * queries and spawn-spot searches. Most tests share a fixture that builds a small arena before
 * each one; a test adds its own boxes or pawns, queries the scene and compares the hit with
 * distances worked out by hand from the geometry. Query parameters decide which objects count, by
 * channel, response, ignored owner and ignored object. Moves feed their resulting location into
 * the next step, so small errors would build up and show as penetration, creeping or snagging.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Physics/CollisionScene.h"

namespace
{
// Owner ids tell a test what was struck when the exact object does not matter. Several objects may
// share one, as the wall's four boxes do.
constexpr uint64 FloorOwner = 1;
constexpr uint64 WallOwner = 2;
constexpr uint64 StepOwner = 3;
constexpr uint64 BlockOwner = 4;
constexpr uint64 CeilingOwner = 5;
constexpr uint64 EnemyOwner = 100;
constexpr uint64 PlayerOwner = 101;

constexpr float PlayerRadius = 34.0f;
// Measured from the centre to the tip of a cap, so a capsule centred at z 90 just touches a floor
// at z 0. The straight part reaches 90 - 34 = 56 units either side of the centre.
constexpr float PlayerHalfHeight = 90.0f;
// The x of the wall's near face: first voxel cell 30 times 10 units. A player capsule touching it
// has its centre at 300 - 34 = 266, the limit many tests below compare against.
constexpr double WallFace = 300.0;

const FQuat Identity(0.0, 0.0, 0.0, 1.0);

FQuat YawQuat(double Degrees)
{
    // A quaternion holds half the angle, so degrees are multiplied by pi / 360 instead of pi /
    // 180. For 45 degrees this is 22.5 degrees in radians, giving about (0, 0, 0.383, 0.924).
    const double Half = Degrees * 3.14159265358979323846 / 360.0;
    return FQuat(0.0, 0.0, std::sin(Half), std::cos(Half));
}

double Dot(const FVector& A, const FVector& B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

double Length(const FVector& V)
{
    return std::sqrt(Dot(V, V));
}

void ExpectNear(const FVector& Actual, const FVector& Expected, double Tolerance)
{
    // The checks are non-fatal, so one failure still reports the other components. A tolerance of
    // 0.0 demands exact equality, which some callers use to show that a value was passed through
    // unchanged.
    EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
    EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
    EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}

// Used both for pawns placed in the scene and for pawn queries, so the two sides agree on what a
// pawn blocks. Ignoring Visibility is what lets a default trace pass through a pawn.
FPhysResponses PawnResponses()
{
    FPhysResponses Responses(EPhysResponse::Block);
    Responses.Set(EPhysChannel::Visibility, EPhysResponse::Ignore);
    Responses.Set(EPhysChannel::Camera, EPhysResponse::Ignore);
    return Responses;
}

FPhysQueryParams PawnQuery()
{
    return FPhysQueryParams::ForObject(EPhysChannel::Pawn, PawnResponses());
}

const FPhysShape PlayerCapsule = FPhysShape::MakeCapsule(PlayerRadius, PlayerHalfHeight);

// A small arena: a slab floor with its top at z 0; a 20-unit wall on x 300..320 built, as the
// voxel volumes build theirs, from 10-unit voxels merged into a few boxes; a 30-unit step and a
// 60-unit block on the -x side; a low ceiling (underside at z 200) on the -y side.
class CollisionSceneTest : public ::testing::Test
{
protected:
    // The test framework builds a new fixture for each test, so objects added or changed in one
    // test do not reach another.
    FCollisionScene Scene;
    FPhysObjectHandle Floor;
    TArray<FPhysObjectHandle> WallBoxes;
    FPhysObjectHandle Step;
    FPhysObjectHandle Block;
    FPhysObjectHandle Ceiling;

    // A BlockAll box covering the voxel cells [Min, Max) of a 10-unit grid.
    FPhysObjectHandle AddVoxelBox(const FVector& MinCell, const FVector& MaxCell, uint64 Owner)
    {
        constexpr double VoxelSize = 10.0;
        const FVector Min(MinCell.X * VoxelSize, MinCell.Y * VoxelSize, MinCell.Z * VoxelSize);
        const FVector Max(MaxCell.X * VoxelSize, MaxCell.Y * VoxelSize, MaxCell.Z * VoxelSize);
        // Turns the cell bounds into a centre and half extents. Cells 30 to 32 on x become 300 to
        // 320, so the centre is 310 and the half extent 10; the exclusive upper bound lets
        // neighbouring boxes share a face without a gap.
        return AddBox(FVector((Min.X + Max.X) / 2, (Min.Y + Max.Y) / 2, (Min.Z + Max.Z) / 2),
                      FVector((Max.X - Min.X) / 2, (Max.Y - Min.Y) / 2, (Max.Z - Min.Z) / 2), Owner);
    }

    // The response argument affects the Visibility channel alone; the others keep the descriptor's
    // defaults. A box made with Overlap therefore has to be tested with a Visibility query to show
    // the difference.
    FPhysObjectHandle AddBox(const FVector& Center, const FVector& HalfExtent, uint64 Owner,
                             EPhysResponse VisibilityResponse = EPhysResponse::Block)
    {
        FPhysObjectDesc Desc;
        Desc.Shape = FPhysShape::MakeBox(HalfExtent);
        Desc.Location = Center;
        Desc.OwnerId = Owner;
        Desc.Responses.Set(EPhysChannel::Visibility, VisibilityResponse);
        return Scene.CreateObject(Desc);
    }

    FPhysObjectHandle AddPawn(const FVector& Center, uint64 Owner, float Radius = PlayerRadius, float HalfHeight = PlayerHalfHeight)
    {
        FPhysObjectDesc Desc;
        Desc.Shape = FPhysShape::MakeCapsule(Radius, HalfHeight);
        Desc.Location = Center;
        // The object type is what a pawn query's responses are matched against, while the
        // responses below are this object's own side of the pair. Both are needed for the
        // two-sided blocking test.
        Desc.ObjectType = EPhysChannel::Pawn;
        Desc.Responses = PawnResponses();
        Desc.OwnerId = Owner;
        return Scene.CreateObject(Desc);
    }

    void SetUp() override
    {
        // The half height of 50 around z -50 puts the top face exactly at z 0, so a capsule
        // centred at its half height rests on it without overlapping.
        Floor = AddBox(FVector(0, 0, -50), FVector(1000, 1000, 50), FloorOwner);
        // Wall cells x 30..32, y -20..20, z 0..20, merged the way the greedy merge would.
        WallBoxes.Add(AddVoxelBox(FVector(30, -20, 0), FVector(32, 20, 7), WallOwner));
        // Above z 70 the wall is split at y 30: this box has the full thickness on one side, the
        // next two share it on the other. That gives seams in the x 300 plane at z 70 and y 30 for
        // the sliding tests. Keep the order of the Add calls, since the trace cases name boxes by
        // index.
        WallBoxes.Add(AddVoxelBox(FVector(30, -20, 7), FVector(32, 3, 20), WallOwner));
        WallBoxes.Add(AddVoxelBox(FVector(30, 3, 7), FVector(31, 20, 20), WallOwner));
        WallBoxes.Add(AddVoxelBox(FVector(31, 3, 7), FVector(32, 20, 20), WallOwner));
        Step = AddBox(FVector(-250, 0, 15), FVector(50, 100, 15), StepOwner);
        Block = AddBox(FVector(-250, 250, 30), FVector(50, 50, 30), BlockOwner);
        Ceiling = AddBox(FVector(100, -500, 210), FVector(100, 100, 10), CeilingOwner);
    }

    bool Trace(const FVector& Start, const FVector& End, FPhysHit& Hit, const FPhysQueryParams& Params) const
    {
        return Scene.LineTraceSingle(Start, End, Params, Hit);
    }

    bool Trace(const FVector& Start, const FVector& End, FPhysHit& Hit) const
    {
        // Visibility is the default channel, so pawns from AddPawn are invisible to this overload
        // unless their response is changed.
        return Trace(Start, End, Hit, FPhysQueryParams::ForTrace(EPhysChannel::Visibility));
    }

    bool Penetrates(const FPhysShape& Shape, const FVector& Location, const FPhysQueryParams& Params) const
    {
        TArray<FPhysContact> Contacts;
        // Counts contacts for the unrotated shape. Touching does not count as penetration, so a
        // capsule resting on the floor gives false.
        return Scene.ComputePenetration(Shape, Location, Identity, Params, Contacts) > 0;
    }
};

TEST_F(CollisionSceneTest, VisibilityTraceHitsBlockAllBoxAndPassesCapsuleThatIgnoresVisibility)
{
    const FPhysObjectHandle Enemy = AddPawn(FVector(150, 0, 90), EnemyOwner);
    FPhysHit Hit;
    ASSERT_TRUE(Trace(FVector(0, 0, 50), FVector(500, 0, 50), Hit));
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_FALSE(Hit.bStartPenetrating);
    EXPECT_EQ(Hit.OwnerId, WallOwner);
    // The face at x 300 lies 300 units along a 500-unit segment, so the time is 300 / 500 = 0.6.
    EXPECT_NEAR(Hit.Time, 0.6f, 1e-5f);
    EXPECT_NEAR(Hit.Distance, 300.0f, 1e-3f);
    ExpectNear(Hit.Location, FVector(300, 0, 50), 1e-3);
    ExpectNear(Hit.ImpactPoint, FVector(300, 0, 50), 1e-3);
    ExpectNear(Hit.Normal, FVector(-1, 0, 0), 1e-6);
    ExpectNear(Hit.ImpactNormal, FVector(-1, 0, 0), 1e-6);

    // The same capsule blocks a trace on a channel it does block.
    FPhysHit PawnHit;
    ASSERT_TRUE(Trace(FVector(0, 0, 50), FVector(500, 0, 50), PawnHit, FPhysQueryParams::ForTrace(EPhysChannel::WorldDynamic)));
    EXPECT_EQ(PawnHit.Object, Enemy);
    // The trace at z 50 crosses the capsule's straight part, so it stops one radius before the
    // axis: 150 - 34 = 116.
    EXPECT_NEAR(PawnHit.Distance, 150.0f - PlayerRadius, 1e-3f);

    // Starting inside the capsule hits it at the start.
    ASSERT_TRUE(Trace(FVector(150, 0, 150), FVector(150, 0, 500), PawnHit, FPhysQueryParams::ForTrace(EPhysChannel::WorldDynamic)));
    EXPECT_EQ(PawnHit.Object, Enemy);
    EXPECT_TRUE(PawnHit.bStartPenetrating);
    EXPECT_EQ(PawnHit.Distance, 0.0f);
}

TEST_F(CollisionSceneTest, IgnoredOwnersAndObjectsAreSkipped)
{
    const FPhysObjectHandle Behind = AddBox(FVector(400, 0, 50), FVector(10, 10, 10), 50);

    FPhysQueryParams Params = FPhysQueryParams::ForTrace(EPhysChannel::Visibility);
    Params.AddIgnoredOwner(PlayerOwner);
    // One ignored owner removes all four wall boxes, so the trace reaches the small box behind
    // them. The player's id matches nothing in this scene and must have no effect.
    Params.AddIgnoredOwner(WallOwner);
    FPhysHit Hit;
    ASSERT_TRUE(Trace(FVector(0, 0, 50), FVector(500, 0, 50), Hit, Params));
    EXPECT_EQ(Hit.Object, Behind);

    Params.AddIgnoredObject(Behind);
    EXPECT_FALSE(Trace(FVector(0, 0, 50), FVector(500, 0, 50), Hit, Params));
    // Hit still held the box from the trace before, so this also checks that a miss clears the
    // blocking flag.
    EXPECT_FALSE(Hit.bBlockingHit);
}

TEST_F(CollisionSceneTest, BoxAddedOrRemovedIsSeenByTheNextTrace)
{
    FPhysHit Hit;
    const FVector Start(0, 0, 50);
    const FVector End(500, 0, 50);
    const FPhysObjectHandle Added = AddBox(FVector(100, 0, 50), FVector(5, 5, 5), 60);
    ASSERT_TRUE(Trace(Start, End, Hit));
    EXPECT_EQ(Hit.Object, Added);
    // The box's near face is at 100 - 5 = 95, in front of the wall at 300.
    EXPECT_NEAR(Hit.Distance, 95.0f, 1e-3f);

    Scene.DestroyObject(Added);
    ASSERT_TRUE(Trace(Start, End, Hit));
    EXPECT_EQ(Hit.OwnerId, WallOwner);

    // The slot is reused, but the old handle names nothing.
    const FPhysObjectHandle Reused = AddBox(FVector(200, 0, 50), FVector(5, 5, 5), 61);
    EXPECT_FALSE(Scene.IsValid(Added));
    // Calls through a dead handle must do nothing, even though its slot is occupied again. Were
    // the new box moved to x 50, the distance below would be 45 instead of 195; were it destroyed,
    // the trace would reach the wall.
    Scene.SetLocationAndRotation(Added, FVector(50, 0, 50), Identity);
    Scene.DestroyObject(Added);
    ASSERT_TRUE(Trace(Start, End, Hit));
    EXPECT_EQ(Hit.Object, Reused);
    EXPECT_NEAR(Hit.Distance, 195.0f, 1e-3f);
}

// A segment that starts inside a box hits it at the start, as the engine's traces do: a piercing
// shot re-traced from 2 units past a wall's face stops in the wall again. With initial overlaps
// turned off it reports the next surface it enters instead.
TEST_F(CollisionSceneTest, TraceStartingInsideABoxHitsItAtTheStart)
{
    const FPhysObjectHandle Beyond = AddBox(FVector(400, 0, 50), FVector(10, 200, 200), 70);
    struct FCase
    {
        const char* Name;
        bool bFindInitialOverlaps;
        FVector Start;
        FVector End;
        bool bHit;
        FPhysObjectHandle Object;
        double Distance;
        bool bStartPenetrating;
    };
    // Beyond has its near face at x 390, which gives 70 from the back face at 320 and 88 from x
    // 302. The start at z 72 lies in box 2, 2 units above box 0's top at z 70. Starting exactly on
    // a face counts as an entry at distance 0, not as penetration, and leaving a box through its
    // far side is no hit.
    const FCase Cases[] = {
        {"inside the wall", true, FVector(302, 0, 50), FVector(1000, 0, 50), true, WallBoxes[0], 0.0, true},
        {"inside a wall box next to another", true, FVector(302, 50, 72), FVector(302, 50, 60), true, WallBoxes[2], 0.0, true},
        {"inside the floor", true, FVector(0, 0, -10), FVector(0, 0, -500), true, Floor, 0.0, true},
        {"on the wall's back face heading out", true, FVector(320, 0, 50), FVector(1000, 0, 50), true, Beyond, 70.0, false},
        {"on the wall's face heading in", true, FVector(300, 0, 50), FVector(310, 0, 50), true, WallBoxes[0], 0.0, false},
        {"zero length", true, FVector(0, 0, 50), FVector(0, 0, 50), false, {}, 0.0, false},
        {"inside the wall, no initial overlaps", false, FVector(302, 0, 50), FVector(1000, 0, 50), true, Beyond, 88.0, false},
        {"inside a wall box next to another, no initial overlaps", false, FVector(302, 50, 72), FVector(302, 50, 60), true,
         WallBoxes[0], 2.0, false},
        {"inside the floor, no initial overlaps", false, FVector(0, 0, -10), FVector(0, 0, -500), false, {}, 0.0, false},
        {"on the wall's face heading in, no initial overlaps", false, FVector(300, 0, 50), FVector(310, 0, 50), true,
         WallBoxes[0], 0.0, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FPhysQueryParams Params = FPhysQueryParams::ForTrace(EPhysChannel::Visibility);
        // The one parameter that separates the two halves of the table; start and end points are
        // otherwise repeated so the results can be compared.
        Params.bFindInitialOverlaps = Case.bFindInitialOverlaps;
        FPhysHit Hit;
        ASSERT_EQ(Trace(Case.Start, Case.End, Hit, Params), Case.bHit);
        if (!Case.bHit)
        {
            continue;
        }
        EXPECT_TRUE(Hit.bBlockingHit);
        EXPECT_EQ(Hit.Object, Case.Object);
        EXPECT_NEAR(Hit.Distance, Case.Distance, 1e-3);
        EXPECT_EQ(Hit.bStartPenetrating, Case.bStartPenetrating);
        if (Case.bStartPenetrating)
        {
            EXPECT_EQ(Hit.Time, 0.0f);
            ExpectNear(Hit.Location, Case.Start, 0.0);
            ExpectNear(Hit.ImpactPoint, Case.Start, 0.0);
            // With no surface crossed there is no face normal to give, so the hit's normal points
            // back along the trace. The division needs a non-zero segment; the zero-length case
            // has already left through the continue above.
            const FVector Back = (Case.Start - Case.End) / Length(Case.End - Case.Start);
            ExpectNear(Hit.Normal, Back, 1e-6);
            ExpectNear(Hit.ImpactNormal, Back, 1e-6);
        }
    }
}

TEST_F(CollisionSceneTest, MultiTraceReturnsOverlapsSortedThenTheFirstBlock)
{
    // Created far-to-near so the order must come from sorting.
    const FPhysObjectHandle PastWall = AddBox(FVector(400, 0, 50), FVector(5, 5, 5), 80, EPhysResponse::Overlap);
    const FPhysObjectHandle Far = AddBox(FVector(200, 0, 50), FVector(5, 5, 5), 81, EPhysResponse::Overlap);
    const FPhysObjectHandle Near = AddBox(FVector(100, 0, 50), FVector(5, 5, 5), 82, EPhysResponse::Overlap);
    // Ignored boxes must be absent from the list altogether, unlike overlapping ones, so the count
    // below stays at three.
    AddBox(FVector(150, 0, 50), FVector(5, 5, 5), 83, EPhysResponse::Ignore);

    TArray<FPhysHit> Hits;
    const FPhysQueryParams Params = FPhysQueryParams::ForTrace(EPhysChannel::Visibility);
    // Returns true when the list ends in a blocking hit. PastWall sits at x 400, behind the wall's
    // face at 300, so it must not be reported.
    ASSERT_TRUE(Scene.LineTraceMulti(FVector(0, 0, 50), FVector(500, 0, 50), Params, Hits));
    ASSERT_EQ(Hits.Num(), 3);
    EXPECT_EQ(Hits[0].Object, Near);
    EXPECT_FALSE(Hits[0].bBlockingHit);
    EXPECT_NEAR(Hits[0].Distance, 95.0f, 1e-3f);
    EXPECT_EQ(Hits[1].Object, Far);
    EXPECT_FALSE(Hits[1].bBlockingHit);
    EXPECT_EQ(Hits[2].OwnerId, WallOwner);
    EXPECT_TRUE(Hits[2].bBlockingHit);

    // Without a block every overlap on the segment is reported.
    ASSERT_FALSE(Scene.LineTraceMulti(FVector(0, 0, 50), FVector(250, 0, 50), Params, Hits));
    // The array held three hits from the call before, so a count of two also shows that each call
    // replaces its contents.
    ASSERT_EQ(Hits.Num(), 2);
    EXPECT_EQ(Hits[1].Object, Far);

    // A single trace sees only blockers.
    FPhysHit Hit;
    EXPECT_FALSE(Trace(FVector(0, 0, 50), FVector(250, 0, 50), Hit));
    (void)PastWall;
}

TEST_F(CollisionSceneTest, TraceNormalsFollowTheShapeHit)
{
    FPhysObjectDesc Desc;
    Desc.Shape = FPhysShape::MakeBox(FVector(20, 10, 10));
    Desc.Location = FVector(0, 400, 50);
    // Turns the box's long x axis onto the diagonal (1, 1), so the trace running down that
    // diagonal meets the +x face squarely.
    Desc.Rotation = YawQuat(45.0);
    const FPhysObjectHandle Rotated = Scene.CreateObject(Desc);
    Desc.Shape = FPhysShape::MakeSphere(20);
    Desc.Location = FVector(0, 600, 50);
    // Desc is reused from the yawed box, so the rotation has to be put back; fields not set again
    // carry over.
    Desc.Rotation = Identity;
    Scene.CreateObject(Desc);
    const FPhysObjectHandle Enemy = AddPawn(FVector(0, 800, 90), EnemyOwner, 30, 60);
    // A pawn ignores Visibility by default, so without this the default trace would pass through
    // the capsule.
    Scene.SetResponse(Enemy, EPhysChannel::Visibility, EPhysResponse::Block);

    const double InvSqrt2 = 1.0 / std::sqrt(2.0);
    struct FCase
    {
        const char* Name;
        FVector Start;
        FVector End;
        double Distance;
        FVector Normal;
    };
    // Distances run from the start to the near surface. The yawed box's centre is 100 * sqrt(2) =
    // 141.42 away and its half extent is 20, giving 121.42. The capsule spans z 30 to 150, so a
    // trace down from z 300 meets the top cap after 150.
    const FCase Cases[] = {
        {"floor from above", FVector(0, 0, 100), FVector(0, 0, -100), 100.0, FVector(0, 0, 1)},
        {"ceiling from below", FVector(100, -500, 50), FVector(100, -500, 300), 150.0, FVector(0, 0, -1)},
        {"step side", FVector(-100, 0, 10), FVector(-400, 0, 10), 100.0, FVector(1, 0, 0)},
        {"yawed box's +x face", FVector(100, 500, 50), FVector(-100, 300, 50), 100.0 * std::sqrt(2.0) - 20.0,
         FVector(InvSqrt2, InvSqrt2, 0)},
        {"sphere", FVector(0, 500, 50), FVector(0, 700, 50), 80.0, FVector(0, -1, 0)},
        {"capsule side", FVector(-100, 800, 90), FVector(100, 800, 90), 70.0, FVector(-1, 0, 0)},
        {"capsule top cap", FVector(0, 800, 300), FVector(0, 800, 0), 150.0, FVector(0, 0, 1)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FPhysHit Hit;
        ASSERT_TRUE(Trace(Case.Start, Case.End, Hit));
        EXPECT_NEAR(Hit.Distance, Case.Distance, 1e-3);
        ExpectNear(Hit.Normal, Case.Normal, 1e-5);
        ExpectNear(Hit.ImpactNormal, Case.Normal, 1e-5);
    }
    (void)Rotated;
}

TEST_F(CollisionSceneTest, CapsuleSweptAtAnAngleIntoTheWallNeverPenetratesAndSlides)
{
    const FPhysQueryParams Params = PawnQuery();
    // Standing on the floor: the floor is touched all the way and must not stop the slide.
    FVector Location(150, -300, PlayerHalfHeight);
    // Moving 4 units a step on x, the centre needs 116 / 4 = 29 steps to reach the contact limit
    // of 266. The remaining steps slide, and y can reach at most -300 + 400 = 100, still within
    // the wall's length.
    const FVector Step(4, 4, 0);
    bool bReachedWall = false;
    for (int32 Index = 0; Index < 100; ++Index)
    {
        const FPhysMoveResult Move = Scene.SweepMoveWithSlide(PlayerCapsule, Identity, Location, Step, Params);
        ASSERT_FALSE(Penetrates(PlayerCapsule, Move.Location, Params)) << "step " << Index;
        ASSERT_LE(Move.Location.X, WallFace - PlayerRadius);
        // Any step that fails to advance along y means the capsule stuck, on the floor or on a
        // seam.
        ASSERT_GT(Move.Location.Y, Location.Y) << "step " << Index;
        EXPECT_NEAR(Move.Location.Z, PlayerHalfHeight, 1e-3);
        if (Move.bBlocked)
        {
            bReachedWall = true;
            EXPECT_EQ(Move.Hit.OwnerId, WallOwner);
            EXPECT_NEAR(Move.Hit.Normal.X, -1.0, 1e-3);
        }
        Location = Move.Location;
    }
    EXPECT_TRUE(bReachedWall);
    // Slid across the seam between the wall's merged boxes at y 30.
    EXPECT_GT(Location.Y, 60.0);
    // Together with the upper limit inside the loop, this keeps the capsule within half a unit of
    // contact, so sliding must not push it away from the wall either.
    EXPECT_GT(Location.X, WallFace - PlayerRadius - 0.5);
}

// Sliding along the wall at a grazing angle must neither sink into it nor snag on the seam
// where one merged box meets the next in the same plane.
TEST_F(CollisionSceneTest, CapsuleGrazingTheWallSlidesPastTheSeamsBetweenItsBoxes)
{
    const FPhysQueryParams Params = PawnQuery();
    // At 0.05 degrees a step moves under 0.01 units towards the wall, so contact builds up over
    // several steps; at 10 degrees it is about 1.74 units and contact comes on the first.
    for (const double Degrees : {0.05, 0.1, 0.5, 2.0, 10.0})
    {
        SCOPED_TRACE(Degrees);
        const double Radians = Degrees * 3.14159265358979323846 / 180.0;
        const FVector Step(10.0 * std::sin(Radians), 10.0 * std::cos(Radians), 0.0);
        // Starts 0.03 units short of contact and 90 units before the seam at y 30, so the capsule
        // is already sliding when it gets there.
        FVector Location(WallFace - PlayerRadius - 0.03, -60, PlayerHalfHeight);
        for (int32 Index = 0; Index < 20; ++Index)
        {
            const FPhysMoveResult Move = Scene.SweepMoveWithSlide(PlayerCapsule, Identity, Location, Step, Params);
            ASSERT_FALSE(Penetrates(PlayerCapsule, Move.Location, Params)) << "step " << Index;
            // The smallest forward part of a step is 10 * cos(10 degrees) = 9.85, so 9.0 leaves
            // room for the pull-back but not for a snag.
            ASSERT_GT(Move.Location.Y - Location.Y, 9.0) << "step " << Index;
            Location = Move.Location;
        }
        EXPECT_GT(Location.Y, 100.0);
    }
}

// Single precision inside the collision world: sliding must stay clean far out in a level.
TEST(CollisionSceneFarOut, CapsuleSlidesAlongAWallFarFromTheOrigin)
{
    // Adding this offset to every position repeats the wall slide at coordinates where single
    // precision is coarser.
    const FVector Origin(9000, -9000, 0);
    FCollisionScene Scene;
    auto AddBox = [&](const FVector& Center, const FVector& HalfExtent) {
        FPhysObjectDesc Desc;
        Desc.Shape = FPhysShape::MakeBox(HalfExtent);
        Desc.Location = Origin + Center;
        Scene.CreateObject(Desc);
    };
    AddBox(FVector(0, 0, -50), FVector(1000, 1000, 50));
    // This box and the next share the face at x 300 and meet at y 0. The capsule starts at y -150
    // and gains about 5 a step, so it crosses that seam around step 30, long after reaching the
    // wall.
    AddBox(FVector(310, -100, 100), FVector(10, 100, 100));
    AddBox(FVector(310, 100, 100), FVector(10, 100, 100));

    const FPhysQueryParams Params = PawnQuery();
    FVector Location = Origin + FVector(200, -150, PlayerHalfHeight);
    for (int32 Index = 0; Index < 60; ++Index)
    {
        const FPhysMoveResult Move = Scene.SweepMoveWithSlide(PlayerCapsule, Identity, Location, FVector(5, 5, 0), Params);
        TArray<FPhysContact> Contacts;
        ASSERT_EQ(Scene.ComputePenetration(PlayerCapsule, Move.Location, Identity, Params, Contacts), 0) << "step " << Index;
        // No tolerance here: the pull-back must be large enough to cover rounding at this
        // distance.
        ASSERT_LE(Move.Location.X, Origin.X + WallFace - PlayerRadius);
        ASSERT_GT(Move.Location.Y - Location.Y, 4.0) << "step " << Index;
        Location = Move.Location;
    }
    EXPECT_GT(Location.X, Origin.X + WallFace - PlayerRadius - 0.5);
}

TEST_F(CollisionSceneTest, CapsuleSweptHeadOnIntoTheWallStopsPulledBack)
{
    const FPhysQueryParams Params = PawnQuery();
    FVector Location(100, 0, PlayerHalfHeight);
    // Contact comes after about 17 steps of 10 units. The rest keep pressing into the wall, which
    // would expose any creep forwards or drift sideways.
    for (int32 Index = 0; Index < 100; ++Index)
    {
        const FPhysMoveResult Move = Scene.SweepMoveWithSlide(PlayerCapsule, Identity, Location, FVector(10, 0, 0), Params);
        ASSERT_FALSE(Penetrates(PlayerCapsule, Move.Location, Params));
        Location = Move.Location;
    }
    EXPECT_NEAR(Location.X, WallFace - PlayerRadius - PhysMovePullBack, 0.02);
    EXPECT_NEAR(Location.Y, 0.0, 1e-6);

    // Pushing again from the rest position must report an ordinary block at time near zero, not a
    // penetrating start. The gap left by the pull-back makes that possible.
    const FPhysMoveResult Blocked = Scene.SweepMove(PlayerCapsule, Identity, Location, FVector(10, 0, 0), Params);
    EXPECT_TRUE(Blocked.bBlocked);
    EXPECT_FALSE(Blocked.Hit.bStartPenetrating);
    EXPECT_NEAR(Blocked.Hit.Time, 0.0f, 1e-3f);
    ExpectNear(Blocked.Location, Location, 0.02);
}

TEST_F(CollisionSceneTest, SweepHitsReportTheFeatureTouched)
{
    const FPhysQueryParams Params = PawnQuery();
    struct FCase
    {
        const char* Name;
        FVector Start;
        FVector End;
        uint64 Owner;
        FVector ImpactNormal;
        double Time;
    };
    // A time of -1 marks a case whose exact time is not checked. The step is 30 high, below the
    // lower cap's centre at z 34, so its edge meets the cap and the sweep normal tilts up
    // slightly, to about (0.993, 0, 0.118). For the ceiling, the centre rises 20 of 110 units, a
    // time of about 0.182.
    const FCase Cases[] = {
        // The lower cap meets the step's top edge; the face it leans on is the side.
        {"step edge", FVector(-100, 0, PlayerHalfHeight), FVector(-200, 0, PlayerHalfHeight), StepOwner, FVector(1, 0, 0), -1.0},
        {"block side", FVector(-100, 250, PlayerHalfHeight), FVector(-200, 250, PlayerHalfHeight), BlockOwner, FVector(1, 0, 0),
         (100.0 - PlayerRadius) / 100.0},
        {"ceiling", FVector(100, -500, PlayerHalfHeight), FVector(100, -500, 200), CeilingOwner, FVector(0, 0, -1),
         (200.0 - 2 * PlayerHalfHeight) / (200.0 - PlayerHalfHeight)},
        {"floor from above", FVector(0, 0, 200), FVector(0, 0, 0), FloorOwner, FVector(0, 0, 1), (200.0 - PlayerHalfHeight) / 200.0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FPhysHit Hit;
        ASSERT_TRUE(Scene.SweepSingle(PlayerCapsule, Identity, Case.Start, Case.End, Params, Hit));
        EXPECT_TRUE(Hit.bBlockingHit);
        EXPECT_FALSE(Hit.bStartPenetrating);
        EXPECT_EQ(Hit.OwnerId, Case.Owner);
        ExpectNear(Hit.ImpactNormal, Case.ImpactNormal, 1e-4);
        // Normal may lean away from the face's own normal when an edge is touched, so the general
        // check is loose; the timed cases below demand a close match.
        EXPECT_GT(Dot(Hit.Normal, Case.ImpactNormal), 0.9);
        if (Case.Time >= 0.0)
        {
            EXPECT_NEAR(Hit.Time, Case.Time, 1e-4);
            ExpectNear(Hit.Normal, Case.ImpactNormal, 1e-3);
        }
        // Location is the shape's centre at the moment of contact, not the contact point, so it
        // can be rebuilt from the start, the end and the time.
        const FVector Expected = Case.Start + (Case.End - Case.Start) * double(Hit.Time);
        ExpectNear(Hit.Location, Expected, 1e-3);
        EXPECT_NEAR(Hit.Distance, Length(Case.End - Case.Start) * Hit.Time, 1e-3);
    }
}

TEST_F(CollisionSceneTest, StartPenetratingSweepMayLeaveButNotGoDeeper)
{
    const FPhysQueryParams Params = PawnQuery();
    // 10 units into the wall's face, standing on the floor.
    const FVector Stuck(WallFace - PlayerRadius + 10, 0, PlayerHalfHeight);

    FPhysHit Hit;
    // The sweep heads out of the wall and still reports the overlap at its start. Letting such a
    // move leave is the job of SweepMove, checked further down.
    ASSERT_TRUE(Scene.SweepSingle(PlayerCapsule, Identity, Stuck, Stuck + FVector(-50, 0, 0), Params, Hit));
    EXPECT_TRUE(Hit.bStartPenetrating);
    EXPECT_EQ(Hit.Time, 0.0f);
    EXPECT_EQ(Hit.OwnerId, WallOwner);
    ExpectNear(Hit.Normal, FVector(-1, 0, 0), 1e-3);
    EXPECT_NEAR(Hit.PenetrationDepth, 10.0f, 1e-2f);

    // Without initial overlaps the walls it is in are left out, and nothing else is in the way.
    FPhysQueryParams NoInitial = Params;
    NoInitial.bFindInitialOverlaps = false;
    EXPECT_FALSE(Scene.SweepSingle(PlayerCapsule, Identity, Stuck, Stuck + FVector(-50, 0, 0), NoInitial, Hit));

    struct FCase
    {
        const char* Name;
        FVector Delta;
        bool bMoves;
    };
    // The wall's normal is (-1, 0, 0), so a move is accepted when its part along that normal is
    // zero or positive. With (5, -40, 0) the part is -5 and the whole move is refused, including
    // the harmless part along the wall.
    const FCase Cases[] = {
        {"out of the wall", FVector(-50, 0, 0), true},
        {"along the wall", FVector(0, -50, 0), true},
        {"out and along", FVector(-20, -40, 0), true},
        {"into the wall", FVector(5, 0, 0), false},
        {"into and along", FVector(5, -40, 0), false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FPhysMoveResult Move = Scene.SweepMove(PlayerCapsule, Identity, Stuck, Case.Delta, Params);
        if (Case.bMoves)
        {
            EXPECT_FALSE(Move.bBlocked);
            ExpectNear(Move.Location, Stuck + Case.Delta, 1e-4);
        }
        else
        {
            EXPECT_TRUE(Move.bBlocked);
            EXPECT_TRUE(Move.Hit.bStartPenetrating);
            EXPECT_EQ(Move.Hit.Time, 0.0f);
            ExpectNear(Move.Location, Stuck, 0.0);
            ExpectNear(Move.Hit.Normal, FVector(-1, 0, 0), 1e-3);
            EXPECT_NEAR(Move.Hit.PenetrationDepth, 10.0f, 1e-2f);
        }
    }

    // Leaving the wall does not let the move go through the floor it rests on.
    const FPhysMoveResult Out = Scene.SweepMove(PlayerCapsule, Identity, Stuck, FVector(-50, 0, -20), Params);
    EXPECT_TRUE(Out.bBlocked);
    EXPECT_FALSE(Out.Hit.bStartPenetrating);
    EXPECT_EQ(Out.Hit.OwnerId, FloorOwner);
    EXPECT_NEAR(Out.Location.Z, PlayerHalfHeight, 1e-3);
}

TEST_F(CollisionSceneTest, ComputePenetrationGivesEveryBlockerWithItsDepth)
{
    const FPhysQueryParams Params = PawnQuery();
    // Sunk 5 units into the floor and 4 into the wall (two of its boxes).
    const FVector Location(WallFace - PlayerRadius + 4, -100, PlayerHalfHeight - 5);
    TArray<FPhysContact> Contacts;
    // Contacts are counted per object, not per owner. The capsule spans z -5 to 175 at y -100,
    // which meets the floor, wall box 0 up to z 70 and box 1 above it; boxes 2 and 3 start at y
    // 30.
    ASSERT_EQ(Scene.ComputePenetration(PlayerCapsule, Location, Identity, Params, Contacts), 3);
    for (const FPhysContact& Contact : Contacts)
    {
        if (Contact.OwnerId == FloorOwner)
        {
            ExpectNear(Contact.Normal, FVector(0, 0, 1), 1e-3);
            EXPECT_NEAR(Contact.Depth, 5.0f, 1e-2f);
        }
        else
        {
            EXPECT_EQ(Contact.OwnerId, WallOwner);
            ExpectNear(Contact.Normal, FVector(-1, 0, 0), 1e-3);
            EXPECT_NEAR(Contact.Depth, 4.0f, 1e-2f);
        }
    }
    EXPECT_TRUE(Scene.OverlapBlocking(PlayerCapsule, Location, Identity, Params));
    // Resting exactly on the floor is touching, not overlapping.
    EXPECT_FALSE(Scene.OverlapBlocking(PlayerCapsule, FVector(0, 0, PlayerHalfHeight), Identity, Params));
    EXPECT_FALSE(Scene.OverlapAny(PlayerCapsule, FVector(0, 0, PlayerHalfHeight), Identity, Params));

    // Overlap-only objects count for OverlapAny alone.
    AddBox(FVector(0, 300, 90), FVector(20, 20, 20), 90, EPhysResponse::Overlap);
    // A Visibility query is needed because AddBox changes that channel alone. The local name hides
    // the fixture's Trace method for the rest of this test.
    const FPhysQueryParams Trace = FPhysQueryParams::ForTrace(EPhysChannel::Visibility);
    const FPhysShape Probe = FPhysShape::MakeSphere(10);
    EXPECT_FALSE(Scene.OverlapBlocking(Probe, FVector(0, 300, 90), Identity, Trace));
    EXPECT_TRUE(Scene.OverlapAny(Probe, FVector(0, 300, 90), Identity, Trace));
}

TEST_F(CollisionSceneTest, PawnsBlockEachOtherOnlyWhenBothSidesBlock)
{
    const FPhysObjectHandle Enemy = AddPawn(FVector(150, 0, PlayerHalfHeight), EnemyOwner);
    const FVector Start(0, 0, PlayerHalfHeight);
    const FVector Delta(200, 0, 0);

    FPhysMoveResult Move = Scene.SweepMove(PlayerCapsule, Identity, Start, Delta, PawnQuery());
    ASSERT_TRUE(Move.bBlocked);
    EXPECT_EQ(Move.Hit.Object, Enemy);
    // Two equal capsules touch when their centres are two radii apart, so the mover stops at 150 -
    // 68 = 82, less the pull-back.
    EXPECT_NEAR(Move.Location.X, 150.0 - 2 * PlayerRadius - PhysMovePullBack, 0.01);

    // The enemy stops blocking pawns: the response between the two is the smaller one.
    Scene.SetResponse(Enemy, EPhysChannel::Pawn, EPhysResponse::Overlap);
    Move = Scene.SweepMove(PlayerCapsule, Identity, Start, Delta, PawnQuery());
    EXPECT_FALSE(Move.bBlocked);

    // So does a mover that ignores pawns, whatever the enemy says.
    Scene.SetResponse(Enemy, EPhysChannel::Pawn, EPhysResponse::Block);
    FPhysResponses GhostResponses = PawnResponses();
    GhostResponses.Set(EPhysChannel::Pawn, EPhysResponse::Ignore);
    Move = Scene.SweepMove(PlayerCapsule, Identity, Start, Delta, FPhysQueryParams::ForObject(EPhysChannel::Pawn, GhostResponses));
    EXPECT_FALSE(Move.bBlocked);
}

TEST_F(CollisionSceneTest, MoveObjectMovesItsOwnShapeIgnoringItself)
{
    const FPhysObjectHandle Player = AddPawn(FVector(100, 0, PlayerHalfHeight), PlayerOwner);
    // The parameters come from the object itself, so the sweep uses its own type and responses. If
    // the object were not left out, it would meet its own shape at the start instead of the wall.
    const FPhysMoveResult Move = Scene.MoveObject(Player, FVector(500, 0, 0), Scene.MakeObjectQueryParams(Player));
    ASSERT_TRUE(Move.bBlocked);
    EXPECT_EQ(Move.Hit.OwnerId, WallOwner);
    // Exact equality: the scene must store the very location it returned, or the caller and the
    // scene would drift apart.
    ExpectNear(Scene.GetLocation(Player), Move.Location, 0.0);
    EXPECT_NEAR(Move.Location.X, WallFace - PlayerRadius - PhysMovePullBack, 0.02);

    // The moved object is found where it now is.
    FPhysHit Hit;
    ASSERT_TRUE(Trace(FVector(0, 0, 50), FVector(500, 0, 50), Hit, FPhysQueryParams::ForTrace(EPhysChannel::WorldDynamic)));
    EXPECT_EQ(Hit.Object, Player);
    // The trace meets the near side of the capsule, one radius before its centre: 300 - 68 = 232,
    // less the pull-back.
    EXPECT_NEAR(Hit.Location.X, WallFace - 2 * PlayerRadius - PhysMovePullBack, 0.02);
}

TEST_F(CollisionSceneTest, TwoCapsulesSpawnedAtOnePointEndApart)
{
    const FVector Point(0, 0, PlayerHalfHeight + 10);
    FVector First;
    ASSERT_TRUE(Scene.FindSpawnSpot(PlayerCapsule, Identity, Point, PawnQuery(), First));
    // A free point comes back unchanged, even though it is 10 units above the floor; the search
    // does not drop the shape onto the ground.
    ExpectNear(First, Point, 0.0);
    // FindSpawnSpot only finds a place. The pawn has to be created before the next search, or the
    // second search would return the same point.
    AddPawn(First, EnemyOwner);

    FVector Second;
    ASSERT_TRUE(Scene.FindSpawnSpot(PlayerCapsule, Identity, Point, PawnQuery(), Second));
    const FVector Apart = Second - First;
    // Measured on x and y alone, so standing one capsule on top of the other would not pass. The
    // limit is 68 units less the tolerance.
    EXPECT_GE(std::sqrt(Apart.X * Apart.X + Apart.Y * Apart.Y), 2 * PlayerRadius - PhysPenetrationTolerance);
    EXPECT_LT(Length(Apart), 4 * PlayerRadius);
    EXPECT_FALSE(Scene.OverlapBlocking(PlayerCapsule, Second, Identity, PawnQuery()));
    AddPawn(Second, EnemyOwner + 1);

    // A third one still finds room.
    FVector Third;
    ASSERT_TRUE(Scene.FindSpawnSpot(PlayerCapsule, Identity, Point, PawnQuery(), Third));
    EXPECT_FALSE(Scene.OverlapBlocking(PlayerCapsule, Third, Identity, PawnQuery()));
}

TEST_F(CollisionSceneTest, SpawnInsideTheBlockIsPushedOut)
{
    // Half into the 60-unit block's top and side.
    const FVector Inside(-200 + 10, 250, 60 + PlayerHalfHeight - 20);
    FVector Spot;
    ASSERT_TRUE(Scene.FindSpawnSpot(PlayerCapsule, Identity, Inside, PawnQuery(), Spot));
    EXPECT_FALSE(Scene.OverlapBlocking(PlayerCapsule, Spot, Identity, PawnQuery()));
    EXPECT_LT(Length(Spot - Inside), 50.0);

    // Nowhere to go: buried in a big solid block.
    AddBox(FVector(0, 0, 2000), FVector(500, 500, 500), 95);
    const FVector Buried(0, 0, 2000);
    EXPECT_FALSE(Scene.FindSpawnSpot(PlayerCapsule, Identity, Buried, PawnQuery(), Spot));
    // Spot held the result of the search above, so this shows that a failed search writes the
    // requested point back.
    ExpectNear(Spot, Buried, 0.0);
}

TEST_F(CollisionSceneTest, ResizingAndRescalingABoxTakeEffect)
{
    const FPhysObjectHandle Box = AddBox(FVector(100, 0, 50), FVector(5, 5, 5), 60);
    FPhysHit Hit;
    // The line runs at y 40 while the box reaches just y 5, so a hit depends on the new size being
    // used.
    const FVector Start(0, 40, 50);
    const FVector End(200, 40, 50);
    EXPECT_FALSE(Trace(Start, End, Hit));

    Scene.SetShape(Box, FPhysShape::MakeBox(FVector(20, 50, 5)));
    ASSERT_TRUE(Trace(Start, End, Hit));
    EXPECT_EQ(Hit.Object, Box);
    // The new half extent of 20 puts the near face at 100 - 20 = 80.
    EXPECT_NEAR(Hit.Distance, 80.0f, 1e-3f);

    Scene.SetShape(Box, FPhysShape::MakeBox(FVector(5, 5, 5)));
    EXPECT_FALSE(Trace(Start, End, Hit));

    // The scale applies to the half extents by magnitude: (5, 5, 5) becomes (10, 50, 5) despite
    // the negative y. The box now covers y 40 and its near face is at x 90.
    Scene.SetTransform(Box, FVector(100, 0, 50), Identity, FVector(2, -10, 1));
    ASSERT_TRUE(Trace(Start, End, Hit));
    EXPECT_NEAR(Hit.Distance, 90.0f, 1e-3f);
    ExpectNear(Scene.GetScaledShape(Box).HalfExtent, FVector(10, 50, 5), 0.0);

    // Sweeps see the new size too.
    const FPhysMoveResult Move =
        Scene.SweepMove(FPhysShape::MakeSphere(10), Identity, FVector(0, 40, 50), FVector(200, 0, 0), PawnQuery());
    ASSERT_TRUE(Move.bBlocked);
    EXPECT_EQ(Move.Hit.Object, Box);
    // The sphere stops one radius before the face at 90, so its centre ends at 80, less the
    // pull-back.
    EXPECT_NEAR(Move.Location.X, 80.0 - PhysMovePullBack, 0.01);
}

TEST_F(CollisionSceneTest, DisablingCollisionTakesEffectAtOnce)
{
    const FPhysObjectHandle Box = AddBox(FVector(100, 0, 50), FVector(5, 5, 5), 60);
    const FVector Start(0, 0, 50);
    const FVector End(200, 0, 50);
    FPhysHit Hit;
    // PhysicsOnly belongs with NoCollision here: for traces, sweeps and overlap checks the object
    // is absent in both.
    for (const EPhysEnabled Enabled : {EPhysEnabled::NoCollision, EPhysEnabled::PhysicsOnly})
    {
        Scene.SetEnabled(Box, Enabled);
        EXPECT_FALSE(Trace(Start, End, Hit));
        // The sweep ends at x 200, short of the wall at 300, so the box is the one thing that
        // could block it.
        EXPECT_FALSE(Scene.SweepMove(FPhysShape::MakeSphere(3), Identity, Start, End - Start, PawnQuery()).bBlocked);
        EXPECT_FALSE(Scene.OverlapAny(FPhysShape::MakeSphere(3), FVector(100, 0, 50), Identity, PawnQuery()));
    }
    for (const EPhysEnabled Enabled : {EPhysEnabled::QueryOnly, EPhysEnabled::QueryAndPhysics})
    {
        Scene.SetEnabled(Box, Enabled);
        ASSERT_TRUE(Trace(Start, End, Hit));
        EXPECT_EQ(Hit.Object, Box);
        EXPECT_TRUE(Scene.OverlapAny(FPhysShape::MakeSphere(3), FVector(100, 0, 50), Identity, PawnQuery()));
    }

    // A disabled object keeps its changes and shows them when enabled again.
    Scene.SetEnabled(Box, EPhysEnabled::NoCollision);
    Scene.SetLocationAndRotation(Box, FVector(50, 0, 50), Identity);
    Scene.SetEnabled(Box, EPhysEnabled::QueryOnly);
    ASSERT_TRUE(Trace(Start, End, Hit));
    // The near face is now at 50 - 5 = 45. A distance of 95 would mean the move made while
    // disabled was lost.
    EXPECT_NEAR(Hit.Distance, 45.0f, 1e-3f);
}

TEST_F(CollisionSceneTest, SlideDeltaRemovesTheMotionIntoTheSurface)
{
    FPhysHit Hit;
    Hit.Time = 0.25f;
    Hit.Normal = FVector(-1, 0, 0);
    // A quarter of the move is already used, leaving 0.75 * (8, 4, 0) = (6, 3, 0). Taking out the
    // part along the normal removes the 6 and leaves (0, 3, 0).
    ExpectNear(PhysSlideDelta(FVector(8, 4, 0), Hit), FVector(0, 3, 0), 1e-6);
    Hit.Normal = FVector(0, 0, 1);
    // The time is still 0.25, so (8, 4, -4) leaves (6, 3, -3), and the floor normal removes the
    // downward 3.
    ExpectNear(PhysSlideDelta(FVector(8, 4, -4), Hit), FVector(6, 3, 0), 1e-6);
}
}
