/*
 * Checks which cube faces an instanced batch may skip because a neighbour covers them, and how the
 * remaining faces are merged into rectangles. The grid test builds cube layouts, computes masks
 * and compares them with a slow pairwise search, then feeds the same grid and masks to the merge
 * and expands its rectangles back into single faces. The other tests cover batches where hiding
 * must not happen: cubes that don't share one grid, and instances without volume. In a mask, a set
 * bit means the face is drawn.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <functional>
#include <vector>

#include "Renderer/FaceMask.h"

namespace
{
// Puts the scale on the diagonal and the position in the fourth column, giving an unrotated cube
// centred at X, Y, Z.
FAffine3x4 Cube(float X, float Y, float Z, float Scale)
{
    FAffine3x4 M;
    for (int Row = 0; Row < 3; ++Row)
    {
        M.R[Row][Row] = Scale;
    }
    M.R[0][3] = X;
    M.R[1][3] = Y;
    M.R[2][3] = Z;
    return M;
}

// The plain definition: a face is hidden when some other cube sits one cell along its normal.
std::vector<uint8_t> BruteForceMasks(const std::vector<FAffine3x4>& Cubes, float Pitch)
{
    // The index of a direction is also its bit in the mask: +X, -X, +Y, -Y, +Z, -Z. Two cubes side
    // by side along X give 0x3E for the left one (bit 0 clear) and 0x3D for the right one.
    static const float Dirs[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<uint8_t> Masks(Cubes.size(), 0);
    for (size_t I = 0; I < Cubes.size(); ++I)
    {
        for (int F = 0; F < 6; ++F)
        {
            bool bCovered = false;
            for (size_t J = 0; J < Cubes.size() && !bCovered; ++J)
            {
                const FVec3f D = Cubes[J].Translation() - Cubes[I].Translation();
                // Positions are sums of floats, so a neighbour may be off by up to 1% of the pitch
                // on each axis and still count.
                bCovered = J != I && std::fabs(D.X - Dirs[F][0] * Pitch) < 0.01f * Pitch &&
                           std::fabs(D.Y - Dirs[F][1] * Pitch) < 0.01f * Pitch &&
                           std::fabs(D.Z - Dirs[F][2] * Pitch) < 0.01f * Pitch;
            }
            if (!bCovered)
            {
                Masks[I] |= static_cast<uint8_t>(1u << F);
            }
        }
    }
    return Masks;
}

struct FGridCase
{
    const char* Name;
    int SX, SY, SZ;
    float Scale;
    FVec3f Origin;
    // Takes cell coordinates counted from 0, before the origin and pitch are applied, and says
    // whether a cube stands there.
    std::function<bool(int, int, int)> Solid;
};
}

TEST(FaceMask, GridHidesExactlyTheFacesTouchingANeighbour)
{
    // The layouts cover the extremes: the checkerboard has no touching faces, so nothing may be
    // hidden, while the shell has an empty inside whose walls must stay visible. The sparse
    // pattern is a fixed formula, so a failure repeats on each run.
    const FGridCase Cases[] = {
        {"solid block", 3, 3, 3, 0.1f, {5, 5, 5}, [](int, int, int) { return true; }},
        {"wall two thick", 8, 2, 5, 0.1f, {0, 0, 0}, [](int, int, int) { return true; }},
        {"L shape", 4, 4, 2, 0.2f, {-40, 13, 7}, [](int X, int Y, int) { return X == 0 || Y == 0; }},
        {"checkerboard", 4, 4, 4, 0.1f, {1000, -2000, 30}, [](int X, int Y, int Z) { return (X + Y + Z) % 2 == 0; }},
        {"hollow shell", 5, 5, 5, 1.0f, {-250, -250, 0},
         [](int X, int Y, int Z) { return X == 0 || Y == 0 || Z == 0 || X == 4 || Y == 4 || Z == 4; }},
        {"sparse pattern", 6, 5, 4, 0.1f, {3.5f, 0, -17},
         [](int X, int Y, int Z) { return ((X * 73856093) ^ (Y * 19349663) ^ (Z * 83492791)) % 3 != 0; }},
        {"single cube", 1, 1, 1, 0.1f, {0, 0, 0}, [](int, int, int) { return true; }},
    };
    for (const FGridCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // Spacing equals the cube's edge length, so neighbours touch without a gap.
        const float Pitch = EngineCubeSize * C.Scale;
        std::vector<FAffine3x4> Cubes;
        for (int Z = 0; Z < C.SZ; ++Z)
        {
            for (int Y = 0; Y < C.SY; ++Y)
            {
                for (int X = 0; X < C.SX; ++X)
                {
                    if (C.Solid(X, Y, Z))
                    {
                        Cubes.push_back(Cube(C.Origin.X + X * Pitch, C.Origin.Y + Y * Pitch, C.Origin.Z + Z * Pitch, C.Scale));
                    }
                }
            }
        }
        // Starts with all bits set; bits 6 and 7 never appear in the expected masks, so an entry
        // left unwritten fails the comparison.
        std::vector<uint8_t> Masks(Cubes.size(), 0xFF);
        FInstanceGrid Grid;
        EXPECT_TRUE(ComputeInstanceFaceMasks(Cubes.data(), static_cast<int32_t>(Cubes.size()), Masks.data(), &Grid));
        EXPECT_EQ(Masks, BruteForceMasks(Cubes, Pitch));
        EXPECT_FLOAT_EQ(Grid.Pitch, Pitch);
        EXPECT_FALSE(Grid.bHasDuplicates);

        // The merged rectangles cover every visible face exactly once, and nothing else.
        std::vector<FFaceRect> Rects;
        // Six ranges need seven bounds: the rectangles of face F run from Groups[F] up to, but not
        // including, Groups[F + 1].
        int32_t Groups[7];
        MergeGridFaces(Grid, Masks.data(), Rects, Groups);
        std::map<std::array<int32_t, 4>, int> Covered;
        for (int F = 0; F < 6; ++F)
        {
            for (int32_t R = Groups[F]; R < Groups[F + 1]; ++R)
            {
                const FFaceRect& Rect = Rects[static_cast<size_t>(R)];
                EXPECT_EQ(Rect.Face, F);
                // F / 2 is the axis of the normal, and the rectangle spans the next two axes in
                // cyclic order. For F = 2 (+Y) that is A1 = 2 and A2 = 0, so Size1 runs along Z
                // and Size2 along X.
                const int A1 = (F / 2 + 1) % 3, A2 = (F / 2 + 2) % 3;
                for (int32_t J = 0; J < Rect.Size2; ++J)
                {
                    for (int32_t I = 0; I < Rect.Size1; ++I)
                    {
                        // Start counts from the grid's lowest cell; adding CellMin turns it into
                        // the numbering used by Grid.Cells, which the expected map is built from.
                        std::array<int32_t, 4> Key = {Rect.Start[0] + Grid.CellMin[0], Rect.Start[1] + Grid.CellMin[1],
                                                      Rect.Start[2] + Grid.CellMin[2], F};
                        Key[A1] += I;
                        Key[A2] += J;
                        // Counting instead of marking lets overlapping rectangles show up as 2,
                        // which differs from the expected 1.
                        ++Covered[Key];
                    }
                }
            }
        }
        std::map<std::array<int32_t, 4>, int> Expected;
        for (size_t I = 0; I < Cubes.size(); ++I)
        {
            for (int F = 0; F < 6; ++F)
            {
                if (Masks[I] & (1u << F))
                {
                    Expected[{Grid.Cells[I * 3], Grid.Cells[I * 3 + 1], Grid.Cells[I * 3 + 2], F}] = 1;
                }
            }
        }
        EXPECT_EQ(Covered, Expected);
    }
}

TEST(FaceMask, WallCubesKeepOnlyTheirOuterFaces)
{
    // A 10 x 2 x 10 wall: every cube shows its one outer side, edge cubes a little more.
    std::vector<FAffine3x4> Cubes;
    for (int Z = 0; Z < 10; ++Z)
    {
        for (int Y = 0; Y < 2; ++Y)
        {
            for (int X = 0; X < 10; ++X)
            {
                Cubes.push_back(Cube(X * 10.0f, Y * 10.0f, Z * 10.0f, 0.1f));
            }
        }
    }
    std::vector<uint8_t> Masks(Cubes.size());
    // The grid output is optional and left out here.
    ASSERT_TRUE(ComputeInstanceFaceMasks(Cubes.data(), static_cast<int32_t>(Cubes.size()), Masks.data()));
    int Faces = 0;
    for (uint8_t M : Masks)
    {
        for (int F = 0; F < 6; ++F)
        {
            Faces += (M >> F) & 1;
        }
    }
    // 2 big sides of 100 + 4 rims of 10 x 2.
    EXPECT_EQ(Faces, 2 * 100 + 4 * 20);
}

TEST(FaceMask, InstancesOffTheGridKeepAllFaces)
{
    struct FCase
    {
        const char* Name;
        std::function<void(FAffine3x4&)> Change;
    };
    const FCase Cases[] = {
        {"rotated", [](FAffine3x4& M) {
             // The rotated axes keep a length of 0.1, so only the angle sets this cube apart, not
             // its size.
             const float C = std::cos(0.3f) * 0.1f, S = std::sin(0.3f) * 0.1f;
             M.R[0][0] = C;
             M.R[0][1] = -S;
             M.R[1][0] = S;
             M.R[1][1] = C;
         }},
        {"other scale", [](FAffine3x4& M) { M.R[0][0] = M.R[1][1] = M.R[2][2] = 0.2f; }},
        {"non-uniform scale", [](FAffine3x4& M) { M.R[2][2] = 0.3f; }},
        {"half a cell off", [](FAffine3x4& M) { M.R[0][3] += 5.0f; }},
        {"mirrored", [](FAffine3x4& M) { M.R[1][1] = -0.1f; }},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // Unchanged, these three would form a proper row with a pitch of 10. Altering the middle
        // one must bring back all faces of its two neighbours as well, since hiding is given up
        // for the whole batch.
        std::vector<FAffine3x4> Cubes = {Cube(0, 0, 0, 0.1f), Cube(10, 0, 0, 0.1f), Cube(20, 0, 0, 0.1f)};
        C.Change(Cubes[1]);
        std::vector<uint8_t> Masks(Cubes.size());
        EXPECT_FALSE(ComputeInstanceFaceMasks(Cubes.data(), 3, Masks.data()));
        for (uint8_t M : Masks)
        {
            EXPECT_EQ(M, CubeFace_All);
        }
    }
}

TEST(FaceMask, DegenerateInstancesDrawNothing)
{
    FAffine3x4 Flat = Cube(10, 0, 0, 0.1f);
    Flat.R[2][2] = 0.0f;
    FAffine3x4 Broken = Cube(20, 0, 0, 0.1f);
    Broken.R[0][3] = NAN;
    std::vector<FAffine3x4> Cubes = {Cube(0, 0, 0, 0.1f), Flat, Broken, Cube(0, 0, 0, 0.0f)};
    std::vector<uint8_t> Masks(Cubes.size());
    // The return value says no grid was found, yet the masks are still filled in: 0 for a flat,
    // NaN or zero-sized instance and all faces for the sound one.
    EXPECT_FALSE(ComputeInstanceFaceMasks(Cubes.data(), 4, Masks.data()));
    EXPECT_EQ(Masks, (std::vector<uint8_t>{CubeFace_All, 0, 0, 0}));

    // A thin but real beam is not degenerate.
    FAffine3x4 Beam = Cube(0, 0, 0, 0.001f);
    // 10 long but 0.001 thick, so neither a tiny scale nor an extreme ratio may count as
    // degenerate by itself.
    Beam.R[0][0] = 10.0f;
    EXPECT_FALSE(IsDegenerateTransform(Beam));
}
