#pragma once

// Which faces of an instanced cube component to draw. Voxel chunks hold equal, unrotated cubes
// on a grid, and most of their faces touch a neighbour; those faces can never be seen, so the
// renderer draws only the others.
#include <cstdint>
#include <vector>

#include "Renderer/RenderMath.h"

// Face bits, in the order the shaders number the cube's faces.
enum ECubeFace : uint8_t
{
    CubeFace_PosX = 1 << 0,
    CubeFace_NegX = 1 << 1,
    CubeFace_PosY = 1 << 2,
    CubeFace_NegY = 1 << 3,
    CubeFace_PosZ = 1 << 4,
    CubeFace_NegZ = 1 << 5,
    CubeFace_All = 0x3F,
};

// Edge length of the engine cube in units.
constexpr float EngineCubeSize = 100.0f;

// True when the map squashes some axis to nothing (or holds NaN/inf): such a cube draws nothing.
bool IsDegenerateTransform(const FAffine3x4& M);

// Fills one mask per instance (instance transforms in component space, the cube being
// EngineCubeSize wide). When every instance is an equal, unrotated cube on one grid, a face is
// left out exactly when another instance occupies the neighbouring cell, and the result is
// true. Otherwise every instance keeps all six faces and the result is false. Degenerate
// instances always get 0.
bool ComputeInstanceFaceMasks(const FAffine3x4* Instances, int32_t Count, uint8_t* OutMasks);

// The grid a set of equal, unrotated cubes sits on.
struct FInstanceGrid
{
    FVec3f Origin;    // centre of cell (0, 0, 0) in component space
    float Pitch = 0;  // cell size (the cubes' edge length)
    int32_t CellMin[3] = {0, 0, 0};
    int32_t CellMax[3] = {0, 0, 0};
    bool bHasDuplicates = false;     // two instances in one cell
    std::vector<int32_t> Cells;      // per instance: x, y, z
};

// As above; when the instances form a grid it is described in OutGrid.
bool ComputeInstanceFaceMasks(const FAffine3x4* Instances, int32_t Count, uint8_t* OutMasks, FInstanceGrid* OutGrid);

// A run of coplanar visible faces merged into one rectangle: cells Start .. Start + Size - 1
// along the two axes after the normal's (Axis + 1 and Axis + 2, modulo 3), all in one layer.
struct FFaceRect
{
    int32_t Start[3];
    uint8_t Face;  // 0..5 as in ECubeFace
    int32_t Size1, Size2;
};

// Greedy rectangles covering exactly the visible faces of a grid (cells relative to CellMin),
// grouped by face direction; OutGroupStart[f] .. OutGroupStart[f + 1] are the rectangles of face f.
void MergeGridFaces(const FInstanceGrid& Grid, const uint8_t* Masks, std::vector<FFaceRect>& OutRects,
                    int32_t OutGroupStart[7]);
