// Carving: removed voxels, rebuilt chunks and colliders, thrown debris, the sphere carve and
// what traces see afterwards.
#include "VoxelTestShapes.h"
#include "VoxelTestWorld.h"

#include "CollisionQueryParams.h"
#include "Components/BoxComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "ZDDebrisSystem.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

namespace
{
std::vector<std::vector<UBoxComponent*>> CopyColliders(const AZDVoxelVolume& Volume)
{
    std::vector<std::vector<UBoxComponent*>> Copy;
    for (const TArray<UBoxComponent*>& Chunk : Volume.GetChunkColliders())
    {
        Copy.emplace_back(Chunk.begin(), Chunk.end());
    }
    return Copy;
}

// Predicts the key of a debris group from its colour. Channels are clamped to 0..1, scaled, and
// rounded by adding a half before the cut to a whole number, so 0.6 gives 153.5 and then 153.
FColor QuantiseColor(const FLinearColor& Color)
{
    auto Channel = [](float V) { return uint8(FMath::Clamp(V, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return FColor(Channel(Color.R), Channel(Color.G), Channel(Color.B), Channel(Color.A));
}

// Voxels within 0.8 r of the centre must go, voxels beyond 1.1 r must stay.
std::string CheckRaggedRadius(const AZDVoxelVolume& Volume, const TArray<uint8>& Before, const FVector& Center,
                              float Radius)
{
    // Works in voxel units from the volume's corner. The actor's rotation is left out, so the
    // volume must not be turned. With voxels of 10, a radius of 30 becomes 3.
    const FVector C = (Center - Volume.GetActorLocation()) / Volume.VoxelSize;
    const double R = Radius / Volume.VoxelSize;
    for (int32 Z = 0; Z < Volume.Grid.SizeZ; ++Z)
    {
        for (int32 Y = 0; Y < Volume.Grid.SizeY; ++Y)
        {
            for (int32 X = 0; X < Volume.Grid.SizeX; ++X)
            {
                const int32 Index = Volume.Grid.Index(X, Y, Z);
                if (!Before[Index])
                {
                    continue;
                }
                const double Distance = FVector::Dist(C, FVector(X + 0.5, Y + 0.5, Z + 0.5));
                const bool bRemoved = Volume.Grid.Cells[Index] == 0;
                // For a radius of 3 voxels, centres up to 2.4 must be gone and centres beyond 3.3
                // must remain; between them both outcomes pass. The small factors keep rounding at
                // the two limits from failing the check.
                if ((Distance <= 0.8 * R * 0.9999 && !bRemoved) || (Distance > 1.1 * R * 1.0001 && bRemoved))
                {
                    return "voxel " + std::to_string(X) + "," + std::to_string(Y) + "," + std::to_string(Z) +
                           (bRemoved ? " removed" : " kept") + " at distance " + std::to_string(Distance / R) + " r";
                }
            }
        }
    }
    return std::string();
}

// The totals let callers prove that a run both removed voxels and missed, as a run of misses alone
// would pass the checks.
struct FCarveRunStats
{
    int32 Carves = 0;
    int32 EmptyCarves = 0;
    int32 Removed = 0;
};

// Random carves over and around the volume; checks the chunks against the grid after each.
FCarveRunStats RunRandomCarves(AZDVoxelVolume& Volume, int32 Count, uint32 Seed)
{
    // An engine of its own places the carves, so choosing centres and radii does not use up
    // rand(), which the carve itself draws from.
    std::mt19937 Random(Seed);
    const FBox Bounds = Volume.GetBounds();
    // Centres may lie up to 60 outside the box on each axis while radii run from 3 to 70, so
    // outside centres can give both hits and misses.
    const FVector Margin(60.0);
    std::uniform_real_distribution<double> Ux(Bounds.Min.X - Margin.X, Bounds.Max.X + Margin.X);
    std::uniform_real_distribution<double> Uy(Bounds.Min.Y - Margin.Y, Bounds.Max.Y + Margin.Y);
    std::uniform_real_distribution<double> Uz(Bounds.Min.Z - Margin.Z, Bounds.Max.Z + Margin.Z);
    std::uniform_real_distribution<float> Ur(3.0f, 70.0f);
    FCarveRunStats Stats;
    for (int32 Carve = 0; Carve < Count; ++Carve)
    {
        SCOPED_TRACE("carve " + std::to_string(Carve));
        const FVector Center(Ux(Random), Uy(Random), Uz(Random));
        const float Radius = Ur(Random);
        const FVolumeSnapshot Before = TakeSnapshot(Volume);
        const auto CollidersBefore = CopyColliders(Volume);

        const int32 Removed = Volume.Carve(Center, Radius, FVector(0.0, 1.0, 0.0), 3);

        ++Stats.Carves;
        Stats.Removed += Removed;
        EXPECT_EQ(Volume.VoxelCount, Before.VoxelCount - Removed);
        if (Removed == 0)
        {
            ++Stats.EmptyCarves;
            EXPECT_TRUE(SnapshotsEqual(Before, TakeSnapshot(Volume)));
            continue;
        }
        EXPECT_EQ(CheckChunksAgainstGrid(Volume), "");
        EXPECT_EQ(CheckRaggedRadius(Volume, Before.Cells, Center, Radius), "");
        // Colliders are reused in place: every surviving slot keeps its component.
        const auto CollidersAfter = CopyColliders(Volume);
        for (size_t Chunk = 0; Chunk < CollidersAfter.size(); ++Chunk)
        {
            // A carve can raise or lower a chunk's number of boxes, so the comparison stops at the
            // shorter list. Going from 1 box to 4 must keep slot 0 and may create slots 1 to 3.
            const size_t Common = std::min(CollidersBefore[Chunk].size(), CollidersAfter[Chunk].size());
            for (size_t Slot = 0; Slot < Common; ++Slot)
            {
                EXPECT_EQ(CollidersAfter[Chunk][Slot], CollidersBefore[Chunk][Slot]);
            }
        }
        // Stops after a bad carve, as later ones start from the broken state and would repeat the
        // failure. HasFailure looks at the whole test, so an earlier failure outside this function
        // also stops the run.
        if (::testing::Test::HasFailure())
        {
            break;
        }
    }
    return Stats;
}

int32 CountColliders(const AZDVoxelVolume& Volume)
{
    int32 Count = 0;
    for (const TArray<UBoxComponent*>& Chunk : Volume.GetChunkColliders())
    {
        Count += Chunk.Num();
    }
    return Count;
}
}

using VoxelCarve = VoxelWorld;

TEST_F(VoxelCarve, RandomCarvesOnASolidBlockKeepChunksExactlyMatchingTheGrid)
{
    AZDVoxelVolume* Volume = SpawnSolid({50, 60, 24}, FVector(-100.0, 300.0, 0.0));
    const FCarveRunStats Stats = RunRandomCarves(*Volume, 160, 11);
    EXPECT_GT(Stats.Removed, 1000);
    EXPECT_GT(Stats.EmptyCarves, 0);
    EXPECT_GT(CountColliders(*Volume), 6);
}

TEST_F(VoxelCarve, RandomCarvesOnNoisyShapedVolumesKeepChunksExactlyMatchingTheGrid)
{
    struct FShapeCase
    {
        const char* Name;
        FZDVoxelSample (*Shape)(int32, int32, int32);
        FIntVector Size;
        float VoxelSize;
    };
    const FShapeCase Cases[] = {
        {"scattered", VoxelTestShapes::Scattered, {70, 40, 36}, 7.5f},
        {"rough rock", VoxelTestShapes::Rough, {45, 33, 34}, 10.0f},
    };
    uint32 Seed = 23;
    for (const FShapeCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AZDVoxelVolume* Volume = SpawnVolume(FVector(40.0, -20.0, 10.0));
        Volume->BuildShaped(Case.Size, Case.Shape, false, Case.VoxelSize);
        // Checked before carving so that a bad build is not taken for a bad carve.
        ASSERT_EQ(CheckChunksAgainstGrid(*Volume), "");
        const FCarveRunStats Stats = RunRandomCarves(*Volume, 120, Seed++);
        EXPECT_GT(Stats.Removed, 1000);
        EXPECT_GT(Stats.EmptyCarves, 0);
        Volume->Destroy();
    }
}

TEST_F(VoxelCarve, CarveHollowingASlabSplitsItsColliderAndRemovingEverythingLeavesNoBoxes)
{
    AZDVoxelVolume* Volume = SpawnSolid({20, 20, 4});
    ASSERT_EQ(CountColliders(*Volume), 1);
    // The slab is 40 thick and the centre lies in its middle, so the certain radius of 40 (0.8 x
    // 50) breaks through both faces. One box can no longer cover what is left.
    EXPECT_GT(Volume->Carve(FVector(100.0, 100.0, 20.0), 50.0f, FVector(0.0, 0.0, -1.0), 0), 0);
    EXPECT_GT(CountColliders(*Volume), 1);
    EXPECT_EQ(CheckChunksAgainstGrid(*Volume), "");

    const int32 Left = Volume->VoxelCount;
    // The slab's corners are about 143 from the centre, well within 800, so the remaining voxels
    // all go and the result equals the count before.
    EXPECT_EQ(Volume->Carve(FVector(100.0, 100.0, 20.0), 1000.0f, FVector(0.0, 0.0, -1.0), 0), Left);
    EXPECT_EQ(Volume->VoxelCount, 0);
    EXPECT_EQ(Volume->InitialCount, 1600);
    EXPECT_EQ(CountColliders(*Volume), 0);
    EXPECT_EQ(Volume->GetChunks()[0]->GetInstanceCount(), 0);
    EXPECT_EQ(CheckChunksAgainstGrid(*Volume), "");
}

TEST_F(VoxelCarve, CarvesThatReachNothingChangeNothingAndThrowNothing)
{
    AZDVoxelVolume* Volume = SpawnSolid({40, 8, 12}, FVector(0.0, 0.0, 0.0));
    // Makes the hole for the case inside it below: voxels up to 24 from the centre are gone, and a
    // radius of 12 reaches 13.2 at most.
    ASSERT_GT(Volume->Carve(FVector(200.0, 40.0, 60.0), 30.0f, FVector(1.0, 0.0, 0.0), 0), 0);
    const double Inf = std::numeric_limits<double>::infinity();
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct FMissCase
    {
        const char* Name;
        FVector Center;
        float Radius;
    };
    // The far centres lie beyond what an int32 cell index can hold: 1e12 units are 1e11 voxels.
    // Comparisons with NaN are false, so those cases show whether one can slip past a range test.
    // At zero radius on a corner, the nearest voxel centre is still 8.66 away.
    const FMissCase Cases[] = {
        {"beyond reach", FVector(-200.0, 40.0, 60.0), 50.0f},
        {"far outside", FVector(1e12, -3e15, 7e11), 100.0f},
        {"far outside with a huge radius", FVector(1e30, 0.0, 0.0), 1e20f},
        {"infinite centre", FVector(Inf, 0.0, 0.0), 100.0f},
        {"NaN centre", FVector(0.0, NaN, 0.0), 100.0f},
        {"NaN radius", FVector(200.0, 40.0, 60.0), std::nanf("")},
        {"inside the hole already carved", FVector(200.0, 40.0, 60.0), 12.0f},
        {"zero radius on a voxel corner", FVector(0.0, 0.0, 0.0), 0.0f},
    };
    const FVolumeSnapshot Before = TakeSnapshot(*Volume);
    const int32 PiecesBefore = CountDebrisPieces();
    for (const FMissCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A maximum of 50 is asked for, so debris from a miss would show up in the count.
        EXPECT_EQ(Volume->Carve(Case.Center, Case.Radius, FVector(1.0, 0.0, 0.0), 50), 0);
        EXPECT_TRUE(SnapshotsEqual(Before, TakeSnapshot(*Volume)));
        EXPECT_EQ(CountDebrisPieces(), PiecesBefore);
    }
}

TEST_F(VoxelCarve, ACentreOutsideTheVolumeStillRemovesWhatIsInReach)
{
    AZDVoxelVolume* Volume = SpawnSolid({10, 10, 10}, FVector(1000.0, 0.0, 0.0));
    const int32 Removed = Volume->Carve(FVector(970.0, 50.0, 50.0), 60.0f, FVector(1.0, 0.0, 0.0), 0);
    EXPECT_GT(Removed, 0);
    // This voxel's centre is 35.7 from the carve centre, inside the certain 48. The voxel at X 9
    // is about 125 away, past 66, and must stay.
    EXPECT_TRUE(Volume->Grid.Cells[Volume->Grid.Index(0, 5, 5)] == 0);
    EXPECT_TRUE(Volume->Grid.Cells[Volume->Grid.Index(9, 5, 5)] == 1);
    EXPECT_EQ(CheckChunksAgainstGrid(*Volume), "");
}

TEST_F(VoxelCarve, OnlyChunksWithinOneVoxelOfTheCarveAreRebuilt)
{
    // 96 voxels along X make three chunks of 32, with seams at X 320 and 640.
    AZDVoxelVolume* Volume = SpawnSolid({96, 4, 4});
    ASSERT_EQ(Volume->GetChunks().Num(), 3);
    // A chunk's revision number changes when its instances are rebuilt, so comparing two lists
    // shows which chunks were touched.
    auto Revisions = [Volume]()
    {
        std::vector<uint32> Result;
        for (const UInstancedStaticMeshComponent* Chunk : Volume->GetChunks())
        {
            Result.push_back(Chunk->InstanceRevision);
        }
        return Result;
    };
    // Rebuilt has one flag per chunk. At X 295 the centre is in voxel 29 and the box ends at voxel
    // 31; chunk 1 begins at 32 and is rebuilt all the same, since removing a voxel can expose its
    // neighbour across the seam.
    struct FRingCase
    {
        const char* Name;
        double X;
        std::vector<bool> Rebuilt;
    };
    // A radius of 1 voxel: the candidate box spans x ± 1 (plus the ragged factor's ceiling).
    const FRingCase Cases[] = {
        {"middle of chunk 0", 155.0, {true, false, false}},
        {"candidate box ends on the last voxel before the seam", 295.0, {true, true, false}},
        {"middle of chunk 1", 475.0, {false, true, false}},
        {"last voxel", 955.0, {false, false, true}},
    };
    for (const FRingCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const std::vector<uint32> Before = Revisions();
        ASSERT_GT(Volume->Carve(FVector(Case.X, 5.0, 5.0), 10.0f, FVector(1.0, 0.0, 0.0), 0), 0);
        const std::vector<uint32> After = Revisions();
        for (size_t Chunk = 0; Chunk < After.size(); ++Chunk)
        {
            EXPECT_EQ(After[Chunk] != Before[Chunk], Case.Rebuilt[Chunk]) << "chunk " << Chunk;
        }
        EXPECT_EQ(CheckChunksAgainstGrid(*Volume), "");
    }
}

TEST_F(VoxelCarve, DebrisCountsFollowTheMaximumAndCarryTheVolumeColour)
{
    struct FDebrisCase
    {
        const char* Name;
        int32 MaxDebris;
    };
    const FDebrisCase Cases[] = {{"none", 0}, {"negative", -3}, {"five", 5}, {"more than removed", 100000}};
    const FLinearColor Color(0.9f, 0.3f, 0.1f, 1.0f);
    double Corner = 0.0;
    for (const FDebrisCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AZDVoxelVolume* Volume = SpawnSolid({10, 10, 10}, FVector(Corner, 0.0, 0.0), Color);
        Corner += 1000.0;
        const int32 Before = CountDebrisPieces();
        const int32 Removed = Volume->Carve(Volume->GetActorLocation() + FVector(50.0), 30.0f, FVector(0.0, 0.0, -1.0),
                                            Case.MaxDebris);
        // With more than five removed, the case of five is limited by its maximum and not by the
        // voxels.
        ASSERT_GT(Removed, 5);
        EXPECT_EQ(CountDebrisPieces() - Before, FMath::Clamp(Case.MaxDebris, 0, Removed));
    }
    AZDDebrisSystem* Debris = FindDebris();
    ASSERT_NE(Debris, nullptr);
    // The four volumes share a colour, so their debris falls into one group. A solid volume's
    // colour goes into the key undimmed.
    ASSERT_EQ(Debris->GetGroupKeys().Num(), 1);
    EXPECT_EQ(Debris->GetGroupKeys()[0], QuantiseColor(Color));
    for (const FZDDebrisPiece& Piece : Debris->GetGroupPieces()[0])
    {
        EXPECT_EQ(Piece.Size, 10.0f);
        EXPECT_EQ(Piece.Age, 0.0f);
    }
}

TEST_F(VoxelCarve, DebrisStartsAtRemovedVoxelsAndFliesAgainstTheDirection)
{
    AZDVoxelVolume* Volume = SpawnSolid({12, 12, 12}, FVector(0.0, 0.0, 1000.0));
    const TArray<uint8> Before = Volume->Grid.Cells;
    const FVector Center(60.0, 60.0, 1060.0);
    const int32 Removed = Volume->Carve(Center, 40.0f, FVector(0.0, 0.0, -7.0), 60);
    ASSERT_GE(Removed, 60);
    const AZDDebrisSystem* Debris = FindDebris();
    ASSERT_NE(Debris, nullptr);
    const TArray<FZDDebrisPiece>& Pieces = Debris->GetGroupPieces()[0];
    ASSERT_EQ(Pieces.Num(), 60);
    for (const FZDDebrisPiece& Piece : Pieces)
    {
        // Undoes the placement: pieces start at voxel centres, so taking off the corner, dividing
        // by 10 and subtracting a half gives a whole cell index.
        const FVector Local = (Piece.Position - Volume->GetActorLocation()) / 10.0 - FVector(0.5);
        const FIntVector Cell(int32(std::lround(Local.X)), int32(std::lround(Local.Y)), int32(std::lround(Local.Z)));
        ASSERT_TRUE(Local.Equals(FVector(Cell.X, Cell.Y, Cell.Z), 1e-9));
        const int32 Index = Volume->Grid.Index(Cell.X, Cell.Y, Cell.Z);
        EXPECT_EQ(Before[Index], 1);
        EXPECT_EQ(Volume->Grid.Cells[Index], 0);
        // Velocity = outward x s + (0, 0, u + w): the direction, straight down once normalised,
        // throws against itself, upward.
        const FVector Out = (Piece.Position - Center).GetSafeNormal();
        // The outward throw alone moves a piece sideways, so its speed comes from the horizontal
        // parts. Out (0.6, 0, 0.8) with a sideways velocity of 180 means a speed of 300, and the
        // vertical velocity less 240 is the lift. The limit of 0.1 keeps the division away from
        // values near zero.
        const double Horizontal = FVector(Out.X, Out.Y, 0.0).Size();
        if (Horizontal < 0.1)
        {
            continue;
        }
        const double Speed = FVector(Piece.Velocity.X, Piece.Velocity.Y, 0.0).Size() / Horizontal;
        const double Lift = Piece.Velocity.Z - Out.Z * Speed;
        EXPECT_NEAR(Piece.Velocity.X, Out.X * Speed, 1e-6);
        EXPECT_GE(Speed, 150.0 - 1e-3);
        EXPECT_LE(Speed, 450.0 + 1e-3);
        EXPECT_GE(Lift, 200.0 - 1e-3);
        EXPECT_LE(Lift, 700.0 + 1e-3);
    }
}

TEST_F(VoxelCarve, DebrisOfShapedVolumesTakesTheVoxelColourInThreeBitsAtSixTenths)
{
    AZDVoxelVolume* Volume = SpawnVolume();
    Volume->BuildShaped({10, 10, 10}, VoxelTestShapes::Scattered, false, 10.0f);
    std::vector<FColor> Expected;
    for (int32 Index = 0; Index < Volume->Grid.Cells.Num(); ++Index)
    {
        if (!Volume->Grid.Cells[Index])
        {
            continue;
        }
        const FColor Stored = Volume->VoxelColors[Index];
        // Keeping the top three bits of each channel leaves at most 512 colours, which bounds the
        // number of debris groups.
        const FLinearColor Debris = FLinearColor(FColor(Stored.R & 0xE0, Stored.G & 0xE0, Stored.B & 0xE0, 255)) * 0.6f;
        Expected.push_back(QuantiseColor(Debris));
    }
    ASSERT_GT(Volume->Carve(FVector(50.0), 45.0f, FVector(1.0, 0.0, 0.0), 200), 100);
    const AZDDebrisSystem* Debris = FindDebris();
    ASSERT_NE(Debris, nullptr);
    int32 Pieces = 0;
    for (int32 Group = 0; Group < Debris->GetGroupKeys().Num(); ++Group)
    {
        const FColor Key = Debris->GetGroupKeys()[Group];
        EXPECT_EQ(Key.A, 153);
        EXPECT_NE(std::find(Expected.begin(), Expected.end(), Key), Expected.end()) << int(Key.R) << "," << int(Key.G);
        Pieces += Debris->GetGroupPieces()[Group].Num();
    }
    EXPECT_EQ(Pieces, 200);
}

TEST_F(VoxelCarve, SameRandomStreamGivesTheSameCarveWhateverTheDirectionLength)
{
    AZDVoxelVolume* First = SpawnSolid({8, 8, 8});
    AZDVoxelVolume* Second = SpawnSolid({8, 8, 8});
    // Both volumes are built before the first seed, so each carve draws from the start of the same
    // sequence.
    srand(4242);
    const int32 RemovedFirst = First->Carve(FVector(40.0), 30.0f, FVector(0.0, 3.0, 4.0), 30);
    srand(4242);
    // (0, 3, 4) has length 5 and normalises to this same vector; rounding can differ slightly, so
    // the velocities are compared with a tolerance.
    const int32 RemovedSecond = Second->Carve(FVector(40.0), 30.0f, FVector(0.0, 0.6, 0.8), 30);
    ASSERT_EQ(RemovedFirst, RemovedSecond);
    EXPECT_EQ(First->Grid.Cells, Second->Grid.Cells);
    const TArray<FZDDebrisPiece>& Pieces = FindDebris()->GetGroupPieces()[0];
    ASSERT_EQ(Pieces.Num(), 60);
    // The first carve's pieces are 0 to 29 and the second's 30 to 59, because both volumes have
    // the same default colour and share a group.
    for (int32 Piece = 0; Piece < 30; ++Piece)
    {
        EXPECT_EQ(Pieces[Piece].Position, Pieces[Piece + 30].Position);
        EXPECT_TRUE(Pieces[Piece].Velocity.Equals(Pieces[Piece + 30].Velocity, 1e-9));
    }
}

TEST_F(VoxelCarve, CarveInRadiusSharesTheDebrisBudgetAmongTheVolumesInReach)
{
    struct FBudgetCase
    {
        const char* Name;
        int32 Volumes;
        int32 Budget;
        int32 PerVolume;
    };
    // Each volume in reach gets the budget divided by their number, but never less than 10: 140 /
    // 3 gives 46, while 140 / 20 gives 7 and is raised to 10, so 200 pieces come from a budget of
    // 140. A budget of 0 is raised as well.
    const FBudgetCase Cases[] = {
        {"no volume", 0, 140, 0},
        {"one volume", 1, 140, 140},
        {"three volumes", 3, 140, 46},
        {"twenty volumes", 20, 140, 10},
        {"three volumes, budget 0", 3, 0, 10},
    };
    double Base = 0.0;
    float CaseShade = 0.0f;
    for (const FBudgetCase& Case : Cases)
    {
        // The shade changes per case and the red channel per volume, so each volume's debris has a
        // group of its own.
        CaseShade += 0.15f;
        SCOPED_TRACE(Case.Name);
        Base += 100000.0;
        const FVector Center(Base, 0.0, 0.0);
        // Small cubes on a 5 x 4 grid around the centre, 60 units apart, all fully inside the
        // carve; and one well out of reach.
        std::vector<AZDVoxelVolume*> Volumes;
        for (int32 Index = 0; Index < Case.Volumes; ++Index)
        {
            // The farthest cube corner is about 244 from the centre, inside the certain reach of
            // 0.8 x 320 = 256, so the cubes go entirely.
            const FVector Corner = Center + FVector(-150.0 + 70.0 * (Index % 5), -140.0 + 70.0 * (Index / 5), 0.0);
            const FLinearColor Color(0.05f * Index, CaseShade, 0.5f, 1.0f);
            Volumes.push_back(SpawnSolid({6, 6, 6}, Corner, Color));
        }
        AZDVoxelVolume* Far = SpawnSolid({6, 6, 6}, Center + FVector(0.0, 2000.0, 0.0));

        AZDDebrisSystem* Debris = FindDebris();
        // The system may not exist before the first debris is thrown, so a missing one counts as
        // no groups.
        const int32 GroupsBefore = Debris ? Debris->GetGroupKeys().Num() : 0;
        const int32 PiecesBefore = CountDebrisPieces();
        const int32 Removed = AZDVoxelVolume::CarveInRadius(World(), Center, 320.0f, FVector(0.0, 0.0, -1.0), Case.Budget);

        EXPECT_EQ(Removed, Case.Volumes * 216);
        EXPECT_EQ(Far->VoxelCount, 216);
        EXPECT_EQ(CountDebrisPieces() - PiecesBefore, Case.Volumes * Case.PerVolume);
        Debris = FindDebris();
        for (int32 Index = 0; Index < Case.Volumes; ++Index)
        {
            EXPECT_EQ(Volumes[Index]->VoxelCount, 0);
            ASSERT_NE(Debris, nullptr);
            // New groups are added in the order the volumes throw, so this index also needs
            // CarveInRadius to visit them in spawn order.
            EXPECT_EQ(Debris->GetGroupPieces()[GroupsBefore + Index].Num(), Case.PerVolume) << "volume " << Index;
        }
    }
    EXPECT_EQ(AZDVoxelVolume::CarveInRadius(nullptr, FVector::ZeroVector, 100.0f, FVector::ZeroVector, 10), 0);
}

TEST_F(VoxelCarve, CarveInRadiusReachesVolumesByTheirBoxAndSkipsDestroyedOnes)
{
    const FVector Center(0.0, 50.0, 50.0);
    AZDVoxelVolume* Near = SpawnSolid({10, 10, 10}, FVector(20.0, 0.0, 0.0));
    // Its box corner is 48.5 from the centre, its nearest voxel centre 57.2: collected, but
    // beyond even the longest ragged reach (1.1 x 50).
    AZDVoxelVolume* Touching = SpawnSolid({10, 10, 10}, Center - FVector(128.0));
    AZDVoxelVolume* Destroyed = SpawnSolid({10, 10, 10}, FVector(-50.0, 0.0, 0.0));
    // Its box contains the centre, so it would lose voxels if the search still found it.
    Destroyed->Destroy();
    const int32 Removed = AZDVoxelVolume::CarveInRadius(World(), Center, 50.0f, FVector::ZeroVector, 140);
    EXPECT_GT(Removed, 0);
    EXPECT_LT(Near->VoxelCount, 1000);
    EXPECT_EQ(Touching->VoxelCount, 1000);
    EXPECT_EQ(Destroyed->VoxelCount, 1000);
    EXPECT_EQ(Removed, 1000 - Near->VoxelCount);
}

TEST_F(VoxelCarve, AVisibilityTraceIsBlockedByAWallUntilAHoleIsCarvedThroughIt)
{
    // The probe tells whether the world's collision scene is wired in at all.
    AActor* Probe = World()->SpawnActor<AActor>(FVector(0.0, 0.0, 5000.0), FRotator::ZeroRotator);
    UBoxComponent* ProbeBox = NewObject<UBoxComponent>(Probe);
    ProbeBox->SetCollisionProfileName(FName(TEXT("BlockAll")));
    Probe->SetRootComponent(ProbeBox);
    ProbeBox->RegisterComponent();
    // The component became the root after the spawn, so the place given to SpawnActor has to be
    // set on it again.
    ProbeBox->SetWorldLocation(FVector(0.0, 0.0, 5000.0));
    FHitResult ProbeHit;
    const FCollisionQueryParams Params(FName(TEXT("ZDShot")), false);
    if (!World()->LineTraceSingleByChannel(ProbeHit, FVector(0.0, -500.0, 5000.0), FVector(0.0, 500.0, 5000.0),
                                           ECC_Visibility, Params))
    {
        GTEST_SKIP() << "the world's traces hit nothing yet (no collision scene)";
    }

    AZDVoxelVolume* Wall = SpawnSolid({40, 2, 30}, FVector(0.0, 0.0, 0.0));
    const FVector Start(200.0, -300.0, 150.0);
    const FVector End(200.0, 300.0, 150.0);
    FHitResult Hit;
    // The hit is read next, so a miss must end the test here. The wall's near face is at Y 0, 300
    // from the start.
    ASSERT_TRUE(World()->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params));
    EXPECT_EQ(Hit.GetActor(), Wall);
    EXPECT_NEAR(Hit.ImpactPoint.Y, 0.0, 1e-3);
    EXPECT_NEAR(Hit.Distance, 300.0, 1e-3);

    // The wall is 20 thick and the sphere is sure to clear 48 around its centre, so the hole goes
    // right through along the line. The last trace, at X 30, runs 170 to the side, beyond the
    // reach of 66.
    EXPECT_GT(Wall->Carve(FVector(200.0, 4.0, 150.0), 60.0f, FVector(0.0, 1.0, 0.0), 70), 0);
    EXPECT_FALSE(World()->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params));
    // Beside the hole the wall still blocks.
    EXPECT_TRUE(World()->LineTraceSingleByChannel(Hit, FVector(30.0, -300.0, 150.0), FVector(30.0, 300.0, 150.0),
                                                  ECC_Visibility, Params));
}
