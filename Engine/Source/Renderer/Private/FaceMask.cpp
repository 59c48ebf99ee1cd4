/*
 * Finds which faces of instanced cubes are exposed, and joins exposed faces into larger
 * rectangles. Instances are first mapped to integer cells relative to the first one; each cell
 * then looks up its six neighbours in a bitmap or a hash set. If the instances don't share one
 * grid, each usable cube keeps all its faces. MergeGridFaces takes the grid and masks from a
 * successful ComputeInstanceFaceMasks call, and both rely on the same face bit order.
 */
#include "Renderer/FaceMask.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace
{
// Grid positions must agree to this fraction of a cell, scales to this relative amount.
constexpr float GridTolerance = 1e-3f;
constexpr float ScaleTolerance = 1e-5f;
// A dense occupancy bitmap is used while it stays below this many cells per instance.
constexpr int64_t DenseCellsPerInstance = 64;

bool IsUnrotatedCube(const FAffine3x4& M, float Scale)
{
    // The tolerance grows with the cube: a scale of 100 allows an error of about 0.001 in each
    // matrix entry.
    const float Tolerance = ScaleTolerance * Scale;
    for (int Row = 0; Row < 3; ++Row)
    {
        for (int Col = 0; Col < 3; ++Col)
        {
            const float Expected = Row == Col ? Scale : 0.0f;
            // Written as a negated <= so that a NaN entry fails the test too.
            if (!(std::fabs(M.R[Row][Col] - Expected) <= Tolerance))
            {
                return false;
            }
        }
    }
    return true;
}

struct FCell
{
    int32_t X, Y, Z;
};

// Packs three signed coordinates into 21 bits each. That holds -1048576..1048575, and
// FindGridCells caps coordinates at one million, so even a neighbour one step outside keeps a
// unique key.
uint64_t PackCell(int64_t X, int64_t Y, int64_t Z)
{
    return (static_cast<uint64_t>(X & 0x1FFFFF) << 42) | (static_cast<uint64_t>(Y & 0x1FFFFF) << 21) |
           static_cast<uint64_t>(Z & 0x1FFFFF);
}

// Cell coordinates of every instance, or false when they are not all on one grid.
bool FindGridCells(const FAffine3x4* Instances, int32_t Count, std::vector<FCell>& OutCells)
{
    // The first instance sets the scale, pitch and origin for all, so Count must be at least 1. A
    // mirrored, zero or NaN scale is refused here.
    const float Scale = Instances[0].R[0][0];
    if (!(Scale > 0.0f) || !std::isfinite(Scale))
    {
        return false;
    }
    const float Pitch = EngineCubeSize * Scale;
    const FVec3f Origin = Instances[0].Translation();
    OutCells.resize(Count);
    for (int32_t I = 0; I < Count; ++I)
    {
        if (!IsUnrotatedCube(Instances[I], Scale))
        {
            return false;
        }
        // Distance from the first instance in cells. With a pitch of 100, an offset of 300 gives
        // cell 3, while 350 gives 3.5 and rejects the whole set.
        const FVec3f Offset = (Instances[I].Translation() - Origin) * (1.0f / Pitch);
        int32_t K[3];
        for (int A = 0; A < 3; ++A)
        {
            const float Rounded = std::nearbyint(Offset[A]);
            if (!(std::fabs(Offset[A] - Rounded) <= GridTolerance) || std::fabs(Rounded) > 1e6f)
            {
                return false;
            }
            K[A] = static_cast<int32_t>(Rounded);
        }
        OutCells[I] = {K[0], K[1], K[2]};
    }
    return true;
}

// The row number is the bit number in the masks: bit 0 is +X, bit 1 is -X, up to bit 5 for -Z.
// MergeGridFaces depends on this pairing when it takes F / 2 as the axis.
constexpr int32_t NeighbourOffsets[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// Sets a bit for each side with no neighbour. A cell never tests itself, so instances sharing a
// cell get equal masks and don't hide each other.
template <typename FOccupied>
void MaskAgainstNeighbours(const std::vector<FCell>& Cells, uint8_t* OutMasks, const FOccupied& Occupied)
{
    for (size_t I = 0; I < Cells.size(); ++I)
    {
        uint8_t Mask = 0;
        for (int F = 0; F < 6; ++F)
        {
            const FCell& C = Cells[I];
            if (!Occupied(C.X + NeighbourOffsets[F][0], C.Y + NeighbourOffsets[F][1], C.Z + NeighbourOffsets[F][2]))
            {
                Mask |= static_cast<uint8_t>(1u << F);
            }
        }
        OutMasks[I] = Mask;
    }
}
}

bool IsDegenerateTransform(const FAffine3x4& M)
{
    for (int Row = 0; Row < 3; ++Row)
    {
        for (int Col = 0; Col < 4; ++Col)
        {
            if (!std::isfinite(M.R[Row][Col]))
            {
                return true;
            }
        }
    }
    const float L0 = Length(M.Column(0)), L1 = Length(M.Column(1)), L2 = Length(M.Column(2));
    const float Det = std::fabs(M.Determinant());
    // Relative to the axis lengths, so long thin beams still count while flat ones do not.
    return !(L0 > 1e-8f && L1 > 1e-8f && L2 > 1e-8f) || !(Det > 1e-6f * L0 * L1 * L2);
}

bool ComputeInstanceFaceMasks(const FAffine3x4* Instances, int32_t Count, uint8_t* OutMasks)
{
    return ComputeInstanceFaceMasks(Instances, Count, OutMasks, nullptr);
}

bool ComputeInstanceFaceMasks(const FAffine3x4* Instances, int32_t Count, uint8_t* OutMasks, FInstanceGrid* OutGrid)
{
    std::vector<FCell> Cells;
    if (Count <= 0)
    {
        // Nothing is written to OutMasks or OutGrid for an empty set.
        return false;
    }
    if (!FindGridCells(Instances, Count, Cells))
    {
        for (int32_t I = 0; I < Count; ++I)
        {
            // Without a shared grid no neighbour can be trusted to cover a face, so only
            // degenerate instances lose theirs. OutGrid is left untouched, and the false result
            // tells the caller not to use it.
            OutMasks[I] = IsDegenerateTransform(Instances[I]) ? 0 : CubeFace_All;
        }
        return false;
    }

    FCell Lo = Cells[0], Hi = Cells[0];
    for (const FCell& C : Cells)
    {
        Lo = {std::min(Lo.X, C.X), std::min(Lo.Y, C.Y), std::min(Lo.Z, C.Z)};
        Hi = {std::max(Hi.X, C.X), std::max(Hi.Y, C.Y), std::max(Hi.Z, C.Z)};
    }
    if (OutGrid)
    {
        OutGrid->Origin = Instances[0].Translation();
        OutGrid->Pitch = EngineCubeSize * Instances[0].R[0][0];
        OutGrid->CellMin[0] = Lo.X;
        OutGrid->CellMin[1] = Lo.Y;
        OutGrid->CellMin[2] = Lo.Z;
        OutGrid->CellMax[0] = Hi.X;
        OutGrid->CellMax[1] = Hi.Y;
        OutGrid->CellMax[2] = Hi.Z;
        OutGrid->bHasDuplicates = false;
        OutGrid->Cells.resize(Cells.size() * 3);
        for (size_t I = 0; I < Cells.size(); ++I)
        {
            OutGrid->Cells[I * 3] = Cells[I].X;
            OutGrid->Cells[I * 3 + 1] = Cells[I].Y;
            OutGrid->Cells[I * 3 + 2] = Cells[I].Z;
        }
    }
    const int64_t SX = int64_t(Hi.X) - Lo.X + 1, SY = int64_t(Hi.Y) - Lo.Y + 1, SZ = int64_t(Hi.Z) - Lo.Z + 1;
    // Each side spans at most 2000001 cells, so the product, about 8.0e18, still fits in 64 bits.
    const int64_t Volume = SX * SY * SZ;
    // Ten instances allow 64 * 10 + 4096 = 4736 cells, so a 16 x 16 x 16 box (4096) uses the
    // bitmap. Widely scattered cells go to the hash set, whose size follows the instance count.
    if (Volume <= DenseCellsPerInstance * Count + 4096)
    {
        std::vector<uint8_t> Grid(static_cast<size_t>(Volume), 0);
        auto Index = [&](int64_t X, int64_t Y, int64_t Z) { return (X - Lo.X) + SX * ((Y - Lo.Y) + SY * (Z - Lo.Z)); };
        for (const FCell& C : Cells)
        {
            uint8_t& G = Grid[static_cast<size_t>(Index(C.X, C.Y, C.Z))];
            if (G && OutGrid)
            {
                OutGrid->bHasDuplicates = true;
            }
            G = 1;
        }
        MaskAgainstNeighbours(Cells, OutMasks, [&](int64_t X, int64_t Y, int64_t Z) {
            // The bounds test must come first: neighbours of border cells lie outside the bitmap,
            // and their index would be out of range or land on another row.
            return X >= Lo.X && X <= Hi.X && Y >= Lo.Y && Y <= Hi.Y && Z >= Lo.Z && Z <= Hi.Z &&
                   Grid[static_cast<size_t>(Index(X, Y, Z))] != 0;
        });
    }
    else
    {
        std::unordered_set<uint64_t> Occupied;
        Occupied.reserve(Cells.size() * 2);
        for (const FCell& C : Cells)
        {
            if (!Occupied.insert(PackCell(C.X, C.Y, C.Z)).second && OutGrid)
            {
                OutGrid->bHasDuplicates = true;
            }
        }
        MaskAgainstNeighbours(Cells, OutMasks,
                              [&](int64_t X, int64_t Y, int64_t Z) { return Occupied.count(PackCell(X, Y, Z)) != 0; });
    }
    return true;
}

void MergeGridFaces(const FInstanceGrid& Grid, const uint8_t* Masks, std::vector<FFaceRect>& OutRects,
                    int32_t OutGroupStart[7])
{
    OutRects.clear();
    const int32_t Dims[3] = {Grid.CellMax[0] - Grid.CellMin[0] + 1, Grid.CellMax[1] - Grid.CellMin[1] + 1,
                             Grid.CellMax[2] - Grid.CellMin[2] + 1};
    const size_t Volume = static_cast<size_t>(Dims[0]) * Dims[1] * Dims[2];
    // Per cell, the faces still to cover.
    std::vector<uint8_t> Open(Volume, 0);
    auto Index = [&](const int32_t C[3]) { return static_cast<size_t>(C[0] + Dims[0] * (C[1] + Dims[1] * C[2])); };
    const size_t Count = Grid.Cells.size() / 3;
    for (size_t I = 0; I < Count; ++I)
    {
        const int32_t C[3] = {Grid.Cells[I * 3] - Grid.CellMin[0], Grid.Cells[I * 3 + 1] - Grid.CellMin[1],
                              Grid.Cells[I * 3 + 2] - Grid.CellMin[2]};
        // Masks are combined with OR, so duplicates in one cell yield a single set of faces.
        Open[Index(C)] |= Masks[I];
    }
    for (int F = 0; F < 6; ++F)
    {
        // Rectangles of face F occupy OutGroupStart[F] up to OutGroupStart[F + 1]; the seventh
        // entry closes the last group.
        OutGroupStart[F] = static_cast<int32_t>(OutRects.size());
        // A is the face normal's axis, and the other two span the plane. For F = 3 that is A = 1
        // (Y), A1 = 2 (Z) and A2 = 0 (X).
        const int A = F / 2, A1 = (A + 1) % 3, A2 = (A + 2) % 3;
        const uint8_t Bit = static_cast<uint8_t>(1u << F);
        int32_t C[3];
        for (C[A] = 0; C[A] < Dims[A]; ++C[A])
        {
            for (C[A2] = 0; C[A2] < Dims[A2]; ++C[A2])
            {
                for (C[A1] = 0; C[A1] < Dims[A1]; ++C[A1])
                {
                    if (!(Open[Index(C)] & Bit))
                    {
                        continue;
                    }
                    // Grow along the first axis, then add whole rows along the second.
                    int32_t P[3] = {C[0], C[1], C[2]};
                    int32_t N1 = 1;
                    for (P[A1] = C[A1] + 1; P[A1] < Dims[A1] && (Open[Index(P)] & Bit); ++P[A1])
                    {
                        ++N1;
                    }
                    int32_t N2 = 1;
                    // A row joins only if all N1 cells are open. With rows of 3 and 2 cells, the
                    // first rectangle stays 3 x 1 and the second row becomes its own 2 x 1.
                    for (bool bRowFull = true; bRowFull && C[A2] + N2 < Dims[A2];)
                    {
                        P[A2] = C[A2] + N2;
                        for (P[A1] = C[A1]; P[A1] < C[A1] + N1 && bRowFull; ++P[A1])
                        {
                            bRowFull = (Open[Index(P)] & Bit) != 0;
                        }
                        N2 += bRowFull ? 1 : 0;
                    }
                    P[A] = C[A];
                    for (P[A2] = C[A2]; P[A2] < C[A2] + N2; ++P[A2])
                    {
                        for (P[A1] = C[A1]; P[A1] < C[A1] + N1; ++P[A1])
                        {
                            // Clearing the covered bits keeps later cells of the scan from
                            // emitting the same faces again.
                            Open[Index(P)] &= static_cast<uint8_t>(~Bit);
                        }
                    }
                    // The corner is stored relative to Grid.CellMin, not as an absolute cell.
                    OutRects.push_back({{C[0], C[1], C[2]}, static_cast<uint8_t>(F), N1, N2});
                }
            }
        }
    }
    OutGroupStart[6] = static_cast<int32_t>(OutRects.size());
}
