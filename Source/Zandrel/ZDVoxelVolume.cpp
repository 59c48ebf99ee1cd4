/*
 * Keeps a box of voxels as one byte per cell and turns it, chunk by chunk, into instanced cubes
 * for drawing and merged boxes for collision. A build fills the grid, creates the chunks and
 * rebuilds them all; a carve clears cells and rebuilds just the chunks whose look or neighbours
 * could have changed. Each rebuild first packs the chunk and its border into bit rows, which both
 * the instance and the collider pass read. The scratch buffers are static and shared by all
 * volumes, so builds and carves must run one at a time.
 */
#include "ZDVoxelVolume.h"

#include "Components/BoxComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDDebrisSystem.h"
#include "Zandrel.h"

#include <bit>
#include <cstdlib>
#include <cstring>

// One chunk's occupancy as bit rows along x, with a one-voxel border of its neighbours
// (outside the grid counts as empty): bit 0 is x = Min.X - 1, bit i + 1 is x = Min.X + i.
struct FZDChunkRows
{
    // Leaves room for 32 rows plus a border row on each side; a chunk extent above 32 would no
    // longer fit in Bits.
    static constexpr int32 RowPitch = 34;

    FIntVector Min = FIntVector(0, 0, 0);
    FIntVector Extent = FIntVector(0, 0, 0);
    uint64 Bits[RowPitch * RowPitch];

    void Load(const FZDVoxelGrid& Grid, const FIntVector& InMin, const FIntVector& InMax);
    // Chunk-local y and z, -1 … Extent inclusive.
    uint64 At(int32 LocalY, int32 LocalZ) const { return Bits[(LocalY + 1) + RowPitch * (LocalZ + 1)]; }
    // One bit per voxel along x without the border: an extent of 3 gives binary 111. The extent
    // must stay below 64 for the shift to be defined.
    uint64 ChunkMask() const { return (uint64(1) << Extent.X) - 1; }
};

namespace
{
constexpr int32 ChunkSize = AZDVoxelVolume::ChunkSize;
// The engine cube is 100 units on a side.
constexpr float CubeScale = 0.01f;


// Rounds up, so a partly filled chunk at the far end still counts: size 0 gives 0 chunks, size 1
// gives 1 and ChunkSize + 1 gives 2.
int32 ChunkCount(int32 Size)
{
    return (Size + ChunkSize - 1) / ChunkSize;
}

// The brightness jitter of a shaped voxel: 0.92 … 1.08, differing between volumes.
float JitterBrightness(uint32 ObjectIndex, int32 X, int32 Y, int32 Z)
{
    // Unsigned arithmetic lets the products wrap with a defined result. The same volume and cell
    // always give the same hash, so the jitter needs no storage of its own.
    const uint32 Hash = (ObjectIndex * 0x9E3779B1u) ^ (uint32(X) * 73856093u) ^ (uint32(Z) * 83492791u) ^
                        (uint32(Y) * 19349663u);
    return 0.92f + 0.00016f * float(Hash % 1000u);
}

// Debris keeps only three bits a channel so that carved voxels share few colour groups.
FLinearColor DebrisColor(const FColor& Stored)
{
    // 0xE0 keeps the top three bits, so a channel of 200 becomes 192. The darkening by 0.6 comes
    // after the conversion to linear colour.
    const FColor Masked(Stored.R & 0xE0, Stored.G & 0xE0, Stored.B & 0xE0, 255);
    return FLinearColor(Masked) * 0.6f;
}

// Removed voxels of the carve in progress; reused by every carve.
struct FCarveScratch
{
    // World-space centres. Colors runs parallel to this array but is filled only for volumes with
    // per-voxel colour; otherwise it stays empty and must not be indexed.
    TArray<FVector> Centers;
    TArray<FLinearColor> Colors;
};

FCarveScratch& GetCarveScratch()
{
    static FCarveScratch Scratch;
    return Scratch;
}

// Instance and collider work lists of the chunk rebuild in progress.
struct FRebuildScratch
{
    // Transforms, CellIndices and EdgeFlags are parallel: entry i of each describes the chunk's
    // instance i.
    TArray<FTransform> Transforms;
    TArray<int32> CellIndices;
    TArray<uint8> EdgeFlags;
    TArray<float> CustomData;
    uint64 Free[ChunkSize * ChunkSize];
};

FRebuildScratch& GetRebuildScratch()
{
    static FRebuildScratch Scratch;
    return Scratch;
}

// Packs eight 0/1 cells into the low eight bits, the first cell lowest.
uint64 PackEightCells(const uint8* Cells)
{
    // The multiplication moves the low bit of byte i to bit 56 + i, and the shift brings these
    // bits down. A 1 in the fourth cell alone gives 8. Cells must hold exactly 0 or 1, as a 2
    // would show up as its neighbour's bit. The byte order is that of a little-endian machine, and
    // the copy avoids an unaligned read.
    uint64 Bytes;
    std::memcpy(&Bytes, Cells, sizeof(Bytes));
    return (Bytes * 0x0102040810204080ull) >> 56;
}

uint64 PackCells(const uint8* Cells, int32 Count)
{
    uint64 Bits = 0;
    int32 X = 0;
    // Takes whole groups of eight only, so the eight-byte read never goes past Count; 13 cells
    // make one group and five single steps. Count may be at most 64.
    for (; X + 8 <= Count; X += 8)
    {
        Bits |= PackEightCells(Cells + X) << X;
    }
    for (; X < Count; ++X)
    {
        Bits |= uint64(Cells[X] != 0) << X;
    }
    return Bits;
}

FZDChunkRows& GetChunkRows()
{
    // Holds one chunk at a time, about 9 KB kept off the stack. The next Load overwrites it, so no
    // reference to its contents may outlive a rebuild.
    static FZDChunkRows Rows;
    return Rows;
}
}

// InMax is exclusive. The border rows are read from the whole grid, not from the neighbouring
// chunks' own data, so the order in which chunks are rebuilt does not matter.
void FZDChunkRows::Load(const FZDVoxelGrid& Grid, const FIntVector& InMin, const FIntVector& InMax)
{
    Min = InMin;
    Extent = InMax - InMin;
    for (int32 LocalZ = -1; LocalZ <= Extent.Z; ++LocalZ)
    {
        for (int32 LocalY = -1; LocalY <= Extent.Y; ++LocalY)
        {
            const int32 Y = Min.Y + LocalY;
            const int32 Z = Min.Z + LocalZ;
            uint64 Row = 0;
            // Rows outside the grid stay 0, which leaves the faces at the volume's outer sides
            // open.
            if (Y >= 0 && Z >= 0 && Y < Grid.SizeY && Z < Grid.SizeZ)
            {
                const uint8* Cells = &Grid.Cells[Grid.Index(0, Y, Z)];
                // The shift frees bit 0 for the neighbour at Min.X - 1. Cells 1, 0, 1, 1 pack to
                // binary 1101 and shift to 11010; a solid left neighbour then makes it 11011.
                Row = PackCells(Cells + Min.X, Extent.X) << 1;
                if (Min.X > 0 && Cells[Min.X - 1])
                {
                    Row |= 1;
                }
                if (InMax.X < Grid.SizeX && Cells[InMax.X])
                {
                    Row |= uint64(1) << (Extent.X + 1);
                }
            }
            Bits[(LocalY + 1) + RowPitch * (LocalZ + 1)] = Row;
        }
    }
}

AZDVoxelVolume::AZDVoxelVolume()
{
    PrimaryActorTick.bCanEverTick = false;
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
}

AZDVoxelVolume::~AZDVoxelVolume() = default;

void AZDVoxelVolume::InitGrid(const FIntVector& Size, uint8 Fill)
{
    // Negative sizes become 0, giving a grid without cells. The chunk counts are then 0 as well
    // and the rebuild loops do not run.
    Grid.SizeX = FMath::Max(0, Size.X);
    Grid.SizeY = FMath::Max(0, Size.Y);
    Grid.SizeZ = FMath::Max(0, Size.Z);
    Grid.Cells.Init(Fill, Grid.SizeX * Grid.SizeY * Grid.SizeZ);
}

void AZDVoxelVolume::BuildSolid(const FIntVector& Size, const FLinearColor& InColor, float InEdgeGlow)
{
    EdgeGlow = InEdgeGlow;
    Color = InColor;
    InitGrid(Size, 1);
    VoxelCount = InitialCount = Grid.Cells.Num();
    Material = MakeVoxelMaterial(this, Color, EdgeGlow);
    // The chunks need the grid's sizes and the rebuild needs the chunks, so these steps must keep
    // their order. The one custom float per instance carries the edge flag.
    CreateChunks(Material, 1, false);
    RebuildChunkRange(FIntVector(0, 0, 0), FIntVector(ChunksX - 1, ChunksY - 1, ChunksZ - 1));
}

// Asks Shape once for each cell and stores the colour and value of the solid ones. The brightness
// jitter is baked into the stored colour, so later rebuilds show the same shade.
void AZDVoxelVolume::BuildShaped(const FIntVector& Size, FZDVoxelShapeFunction Shape, bool bCastShadow,
                                 float InVoxelSize)
{
    bPerVoxelColor = true;
    // A voxel of no size has no place to be drawn or collide.
    const bool bDegenerate = !(InVoxelSize > 0.0f) || !FMath::IsFinite(InVoxelSize);
    // An unusable size leaves the previous VoxelSize in place, so NaN or infinity never reaches
    // the divisions by it in Carve.
    if (!bDegenerate)
    {
        VoxelSize = InVoxelSize;
    }
    InitGrid(bDegenerate ? FIntVector(0, 0, 0) : Size, 0);
    const int32 NumCells = Grid.Cells.Num();
    VoxelColors.Init(FColor(0, 0, 0, 0), NumCells);
    VoxelValues.Init(0.0f, NumCells);

    const uint32 ObjectIndex = GetUniqueID();
    int32 Solid = 0;
    FLinearColor Sum(0.0f, 0.0f, 0.0f, 0.0f);
    // Counts along with the loops instead of calling Grid.Index, so the loop order must match the
    // grid's layout: x fastest, then y, then z.
    int32 Index = 0;
    for (int32 Z = 0; Z < Grid.SizeZ; ++Z)
    {
        for (int32 Y = 0; Y < Grid.SizeY; ++Y)
        {
            for (int32 X = 0; X < Grid.SizeX; ++X, ++Index)
            {
                const FZDVoxelSample Sample = Shape(X, Y, Z);
                if (!Sample.bSolid)
                {
                    continue;
                }
                Grid.Cells[Index] = 1;
                const float K = JitterBrightness(ObjectIndex, X, Y, Z);
                const FLinearColor Base(Sample.Color);
                const FLinearColor Lit(K * Base.R, K * Base.G, K * Base.B, K * float(Sample.Color.A) / 255.0f);
                // Stored as sRGB bytes, with channels pushed above 1 by the jitter clamped.
                // RebuildInstances converts back to linear.
                VoxelColors[Index] = Lit.ToFColor(true);
                VoxelValues[Index] = Sample.Value;
                ++Solid;
                Sum += Lit;
            }
        }
    }

    VoxelCount = InitialCount = Solid;
    // The average of the solid voxels' linear colours; white for an empty shape avoids a division
    // by zero.
    Color = Solid > 0 ? FLinearColor(Sum.R / float(Solid), Sum.G / float(Solid), Sum.B / float(Solid))
                      : FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Four custom floats per instance: red, green, blue and the voxel's value. RebuildInstances
    // writes exactly this many.
    CreateChunks(GetSolidVoxelMaterial(), 4, bCastShadow);
    RebuildChunkRange(FIntVector(0, 0, 0), FIntVector(ChunksX - 1, ChunksY - 1, ChunksZ - 1));
}

void AZDVoxelVolume::CreateChunks(UMaterialInterface* ChunkMaterial, int32 NumCustomData, bool bCastShadow)
{
    ChunksX = ChunkCount(Grid.SizeX);
    ChunksY = ChunkCount(Grid.SizeY);
    ChunksZ = ChunkCount(Grid.SizeZ);
    const int32 NumChunks = ChunksX * ChunksY * ChunksZ;
    Chunks.Empty(NumChunks);
    ChunkColliders.Empty(NumChunks);
    // Every chunk starts with an empty collider list, which RebuildColliders fills and later
    // reuses.
    ChunkColliders.SetNum(NumChunks);
    UStaticMesh* Cube = GetCubeMesh();
    for (int32 ChunkIndex = 0; ChunkIndex < NumChunks; ++ChunkIndex)
    {
        UInstancedStaticMeshComponent* Chunk = NewObject<UInstancedStaticMeshComponent>(this);
        Chunk->SetStaticMesh(Cube);
        Chunk->SetMaterial(0, ChunkMaterial);
        Chunk->SetNumCustomDataFloats(NumCustomData);
        // The instances are only drawn; collision comes from the merged boxes.
        Chunk->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Chunk->SetCastShadow(bCastShadow);
        Chunk->SetupAttachment(RootComponent);
        Chunk->RegisterComponent();
        Chunks.Add(Chunk);
    }
}

// Both ends are inclusive, so a Last below First on any axis does nothing. That is how a volume
// without chunks passes through.
void AZDVoxelVolume::RebuildChunkRange(const FIntVector& First, const FIntVector& Last)
{
    for (int32 ChunkZ = First.Z; ChunkZ <= Last.Z; ++ChunkZ)
    {
        for (int32 ChunkY = First.Y; ChunkY <= Last.Y; ++ChunkY)
        {
            for (int32 ChunkX = First.X; ChunkX <= Last.X; ++ChunkX)
            {
                RebuildChunk(ChunkX, ChunkY, ChunkZ);
            }
        }
    }
}

void AZDVoxelVolume::RebuildChunk(int32 ChunkX, int32 ChunkY, int32 ChunkZ)
{
    if (ChunkX < 0 || ChunkY < 0 || ChunkZ < 0 || ChunkX >= ChunksX || ChunkY >= ChunksY || ChunkZ >= ChunksZ)
    {
        return;
    }
    const int32 ChunkIndex = GetChunkIndex(ChunkX, ChunkY, ChunkZ);
    const FIntVector Min(ChunkX * ChunkSize, ChunkY * ChunkSize, ChunkZ * ChunkSize);
    // Exclusive upper corner, cut off at the grid's edge, so the last chunk on an axis may be
    // smaller than ChunkSize.
    const FIntVector Max(FMath::Min(Min.X + ChunkSize, Grid.SizeX), FMath::Min(Min.Y + ChunkSize, Grid.SizeY),
                         FMath::Min(Min.Z + ChunkSize, Grid.SizeZ));
    FZDChunkRows& Rows = GetChunkRows();
    Rows.Load(Grid, Min, Max);
    RebuildInstances(ChunkIndex, Rows);
    RebuildColliders(ChunkIndex, Rows);
}

// Emits an instance only for solid voxels with at least one open face, since buried ones cannot be
// seen. The chunk's instances are replaced as a whole.
void AZDVoxelVolume::RebuildInstances(int32 ChunkIndex, const FZDChunkRows& Rows)
{
    FRebuildScratch& Scratch = GetRebuildScratch();
    Scratch.Transforms.Reset();
    Scratch.CellIndices.Reset();
    Scratch.EdgeFlags.Reset();

    const FVector Scale(VoxelSize * CubeScale);
    const uint64 ChunkMask = Rows.ChunkMask();
    for (int32 LocalZ = 0; LocalZ < Rows.Extent.Z; ++LocalZ)
    {
        for (int32 LocalY = 0; LocalY < Rows.Extent.Y; ++LocalY)
        {
            // Voxel i sits at bit i + 1, so a shift of 1 lines up the voxel itself, a shift of 2
            // its +x neighbour and no shift its -x neighbour. For row 11011 and extent 4, Solid is
            // 1101; the +x faces open at 1001 and the -x faces at 0100.
            const uint64 Row = Rows.At(LocalY, LocalZ);
            const uint64 Solid = (Row >> 1) & ChunkMask;
            if (!Solid)
            {
                continue;
            }
            // Per neighbour direction (+x, -x, +y, -y, +z, -z), the solid voxels whose face
            // there is open; counted bitwise to "at least one" and "at least two".
            const uint64 Open[6] = {Solid & ~(Row >> 2), Solid & ~Row, Solid & ~(Rows.At(LocalY + 1, LocalZ) >> 1),
                                    Solid & ~(Rows.At(LocalY - 1, LocalZ) >> 1),
                                    Solid & ~(Rows.At(LocalY, LocalZ + 1) >> 1),
                                    Solid & ~(Rows.At(LocalY, LocalZ - 1) >> 1)};
            uint64 AtLeastOne = 0;
            uint64 AtLeastTwo = 0;
            for (const uint64 Faces : Open)
            {
                // Must run before AtLeastOne takes in these faces, or a single open face would
                // already count as two.
                AtLeastTwo |= AtLeastOne & Faces;
                AtLeastOne |= Faces;
            }
            const int32 Y = Rows.Min.Y + LocalY;
            const int32 Z = Rows.Min.Z + LocalZ;
            const int32 RowStart = Grid.Index(Rows.Min.X, Y, Z);
            // Clearing the lowest set bit each round visits the exposed voxels in rising x and
            // skips the rest without testing them.
            for (uint64 Bits = AtLeastOne; Bits; Bits &= Bits - 1)
            {
                const int32 LocalX = int32(std::countr_zero(Bits));
                const int32 X = Rows.Min.X + LocalX;
                const FVector Location((X + 0.5) * VoxelSize, (Y + 0.5) * VoxelSize, (Z + 0.5) * VoxelSize);
                Scratch.Transforms.Emplace(FQuat::Identity, Location, Scale);
                Scratch.CellIndices.Add(RowStart + LocalX);
                // Set where two or more faces are open, as on the edges and corners of a solid
                // block; a voxel inside a flat side has one open face and gets 0.
                Scratch.EdgeFlags.Add(uint8((AtLeastTwo >> LocalX) & 1));
            }
        }
    }

    UInstancedStaticMeshComponent* Chunk = Chunks[ChunkIndex];
    // Starting from an empty component makes instance numbers equal the scratch indices, which the
    // custom data loops below rely on.
    Chunk->ClearInstances();
    const int32 NumInstances = Scratch.Transforms.Num();
    if (NumInstances > 0)
    {
        Chunk->AddInstances(Scratch.Transforms, false, false);
        if (bPerVoxelColor)
        {
            TArray<float>& Data = Scratch.CustomData;
            Data.SetNum(4);
            for (int32 Instance = 0; Instance < NumInstances; ++Instance)
            {
                const int32 Cell = Scratch.CellIndices[Instance];
                const FLinearColor Linear(VoxelColors[Cell]);
                Data[0] = Linear.R;
                Data[1] = Linear.G;
                Data[2] = Linear.B;
                Data[3] = VoxelValues[Cell];
                Chunk->SetCustomData(Instance, Data, false);
            }
        }
        else
        {
            for (int32 Instance = 0; Instance < NumInstances; ++Instance)
            {
                Chunk->SetCustomDataValue(Instance, 0, Scratch.EdgeFlags[Instance] ? 1.0f : 0.0f, false);
            }
        }
    }
    // The custom data calls above pass false for the render update, so this one call publishes
    // them all, and also the case where no instance is left.
    Chunk->MarkRenderStateDirty();
}

// Covers the chunk's solid voxels with non-overlapping boxes, each grown greedily along x, then y,
// then z. With rows 111 and 011 in one layer, the first box takes three voxels of the first row,
// as the second row cannot match that span, and the next box takes the remaining two. Boxes never
// cross a chunk border, so a carve can rebuild chunks separately.
void AZDVoxelVolume::RebuildColliders(int32 ChunkIndex, const FZDChunkRows& Rows)
{
    // Solid and not yet covered, one row of the chunk per (y, z).
    const FIntVector& Extent = Rows.Extent;
    uint64* Free = GetRebuildScratch().Free;
    const uint64 ChunkMask = Rows.ChunkMask();
    for (int32 LocalZ = 0; LocalZ < Extent.Z; ++LocalZ)
    {
        for (int32 LocalY = 0; LocalY < Extent.Y; ++LocalY)
        {
            Free[LocalY + ChunkSize * LocalZ] = (Rows.At(LocalY, LocalZ) >> 1) & ChunkMask;
        }
    }

    TArray<UBoxComponent*>& Colliders = ChunkColliders[ChunkIndex];
    int32 NumBoxes = 0;
    for (int32 Z0 = 0; Z0 < Extent.Z; ++Z0)
    {
        for (int32 Y0 = 0; Y0 < Extent.Y; ++Y0)
        {
            // A reference, so clearing the span further down also shrinks this row. Each pass
            // removes at least one bit, and the loop ends.
            uint64& Row = Free[Y0 + ChunkSize * Z0];
            while (Row)
            {
                // The first free voxel in visit order and the run of free voxels after it.
                const int32 X0 = int32(std::countr_zero(Row));
                const int32 Run = int32(std::countr_one(Row >> X0));
                // A run of 3 starting at x 2 gives binary 11100.
                const uint64 Span = ((uint64(1) << Run) - 1) << X0;
                int32 Y1 = Y0;
                while (Y1 + 1 < Extent.Y && (Free[Y1 + 1 + ChunkSize * Z0] & Span) == Span)
                {
                    ++Y1;
                }
                int32 Z1 = Z0;
                // A further layer is taken only if every row from Y0 to Y1 has the full span free;
                // one gap stops the growth and leaves Z1 at the last complete layer.
                for (bool bGrow = true; bGrow && Z1 + 1 < Extent.Z;)
                {
                    for (int32 Y = Y0; Y <= Y1 && bGrow; ++Y)
                    {
                        bGrow = (Free[Y + ChunkSize * (Z1 + 1)] & Span) == Span;
                    }
                    Z1 += bGrow ? 1 : 0;
                }
                for (int32 Z = Z0; Z <= Z1; ++Z)
                {
                    for (int32 Y = Y0; Y <= Y1; ++Y)
                    {
                        // Marks the voxels as covered so that no later box takes them again.
                        Free[Y + ChunkSize * Z] &= ~Span;
                    }
                }
                const FIntVector BoxMin = Rows.Min + FIntVector(X0, Y0, Z0);
                const FIntVector BoxMax = Rows.Min + FIntVector(X0 + Run, Y1 + 1, Z1 + 1);
                PlaceCollider(Colliders, NumBoxes++, BoxMin, BoxMax);
            }
        }
    }
    // Boxes are reused by slot, so whatever lies beyond the new count is left over from the
    // previous, larger set and is destroyed.
    while (Colliders.Num() > NumBoxes)
    {
        UBoxComponent* Surplus = Colliders.Pop();
        if (Surplus)
        {
            Surplus->DestroyComponent();
        }
    }
}

void AZDVoxelVolume::PlaceCollider(TArray<UBoxComponent*>& Colliders, int32 Slot, const FIntVector& BoxMin,
                                   const FIntVector& BoxMax)
{
    // Half a voxel's size turns the sum of two corners into a centre and their difference into a
    // half extent. For x from 2 to 5 and size 10, Half is 5, the centre 35 and the half extent 15,
    // covering 20 to 50.
    const double Half = double(VoxelSize) / 2.0;
    const FVector Center(double(BoxMin.X + BoxMax.X) * Half, double(BoxMin.Y + BoxMax.Y) * Half,
                         double(BoxMin.Z + BoxMax.Z) * Half);
    const FVector HalfExtent(double(BoxMax.X - BoxMin.X) * Half, double(BoxMax.Y - BoxMin.Y) * Half,
                             double(BoxMax.Z - BoxMin.Z) * Half);
    // Slots must be filled in rising order without gaps, because a new box is appended and thereby
    // takes the next slot.
    if (Slot < Colliders.Num())
    {
        // A box that keeps its place and size needs no collision update.
        UBoxComponent* Box = Colliders[Slot];
        if (Box->GetRelativeLocation() != Center)
        {
            Box->SetRelativeLocation(Center);
        }
        if (Box->GetUnscaledBoxExtent() != HalfExtent)
        {
            Box->SetBoxExtent(HalfExtent, true);
        }
        return;
    }
    // A new box is placed and sized before it registers, so its collision object is made once,
    // where it belongs.
    static const FName BlockAll(TEXT("BlockAll"));
    UBoxComponent* Box = NewObject<UBoxComponent>(this);
    Box->SetCollisionProfileName(BlockAll);
    Box->SetHiddenInGame(true, true);
    Box->SetupAttachment(RootComponent);
    Box->SetRelativeLocation(Center);
    Box->SetBoxExtent(HalfExtent, true);
    Box->RegisterComponent();
    Colliders.Add(Box);
}

// Removes the solid voxels around a world-space centre, rebuilds the chunks concerned, throws
// debris and returns the number removed. A result of 0 means that neither the grid nor its
// components were touched.
int32 AZDVoxelVolume::Carve(const FVector& Center, float Radius, const FVector& Direction, int32 MaxDebris)
{
    const FTransform& RootTransform = RootComponent->GetComponentTransform();
    // From here on the work is in voxel units within the volume's own space, where cell X spans X
    // to X + 1.
    const FVector C = RootTransform.InverseTransformPosition(Center) / VoxelSize;
    const float R = Radius / VoxelSize;
    if (C.ContainsNaN() || !FMath::IsFinite(R))
    {
        return 0;
    }

    // Clamped while still floating point, so a far-away centre cannot overflow the conversion.
    const double Sizes[3] = {double(Grid.SizeX - 1), double(Grid.SizeY - 1), double(Grid.SizeZ - 1)};
    const double Centers[3] = {C.X, C.Y, C.Z};
    int32 Lo[3];
    int32 Hi[3];
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        // Rounds outward: centre 5.3 and radius 2 give cells 3 to 8 before the limit at the grid's
        // edge.
        const double First = FMath::Max(0.0, FMath::FloorToDouble(Centers[Axis] - R));
        const double Last = FMath::Min(Sizes[Axis], FMath::CeilToDouble(Centers[Axis] + R));
        // Catches a sphere beside the grid as well as an empty axis, whose upper limit is -1. Past
        // this point both ends are valid cell indices.
        if (!(First <= Last))
        {
            return 0;
        }
        Lo[Axis] = int32(First);
        Hi[Axis] = int32(Last);
    }

    // Unrotated and unscaled, as volumes are spawned, the world transform is a plain offset and
    // gives the same centres as the full transform.
    const bool bPlainOffset = RootTransform.GetRotation().Equals(FQuat::Identity, 0.0) &&
                              RootTransform.GetScale3D() == FVector::OneVector;
    const FVector Offset = RootTransform.GetTranslation();
    FCarveScratch& Removed = GetCarveScratch();
    Removed.Centers.Reset();
    Removed.Colors.Reset();
    uint8* const Cells = Grid.Cells.GetData();
    for (int32 Z = Lo[2]; Z <= Hi[2]; ++Z)
    {
        const double DZ = FMath::Square(Z + 0.5 - C.Z);
        for (int32 Y = Lo[1]; Y <= Hi[1]; ++Y)
        {
            const double DY = FMath::Square(Y + 0.5 - C.Y);
            const int32 RowStart = Grid.Index(0, Y, Z);
            for (int32 X = Lo[0]; X <= Hi[0]; ++X)
            {
                const int32 Index = RowStart + X;
                if (!Cells[Index])
                {
                    continue;
                }
                // Drawn anew for each solid voxel, which makes the crater's rim ragged. For draws
                // from 0 to 1 the factor runs from 0.8 to 1.1, so solid voxels within 0.8 of the
                // radius always go.
                const float F = 0.8f + 0.3f * ZDRandUnit();
                const float Reach = R * F;
                if (FMath::Square(X + 0.5 - C.X) + DY + DZ > double(Reach * Reach))
                {
                    continue;
                }
                // Only the occupancy is cleared; the stored colour stays and is read for the
                // debris just below.
                Cells[Index] = 0;
                const FVector Local = FVector(X + 0.5, Y + 0.5, Z + 0.5) * VoxelSize;
                Removed.Centers.Add(bPlainOffset ? Local + Offset : RootTransform.TransformPosition(Local));
                if (bPerVoxelColor)
                {
                    Removed.Colors.Add(DebrisColor(VoxelColors[Index]));
                }
            }
        }
    }

    const int32 NumRemoved = Removed.Centers.Num();
    if (NumRemoved == 0)
    {
        return 0;
    }
    VoxelCount -= NumRemoved;

    const FIntVector LastChunk(ChunksX - 1, ChunksY - 1, ChunksZ - 1);
    // Widened by one voxel, because a removed voxel opens a face of its neighbour, which may lie
    // in the next chunk. With Lo at ChunkSize, the chunk before it is rebuilt too. At Lo 0, -1 /
    // ChunkSize truncates to 0.
    const FIntVector First(FMath::Clamp((Lo[0] - 1) / ChunkSize, 0, LastChunk.X),
                           FMath::Clamp((Lo[1] - 1) / ChunkSize, 0, LastChunk.Y),
                           FMath::Clamp((Lo[2] - 1) / ChunkSize, 0, LastChunk.Z));
    const FIntVector Last(FMath::Clamp((Hi[0] + 1) / ChunkSize, 0, LastChunk.X),
                          FMath::Clamp((Hi[1] + 1) / ChunkSize, 0, LastChunk.Y),
                          FMath::Clamp((Hi[2] + 1) / ChunkSize, 0, LastChunk.Z));
    RebuildChunkRange(First, Last);

    // Has to run before another carve resets the scratch lists it reads.
    ThrowDebris(Center, Direction, MaxDebris);
    return NumRemoved;
}

// Launches up to MaxDebris pieces from the voxels that the current Carve left in the scratch
// lists; it needs at least one entry there whenever MaxDebris is positive.
void AZDVoxelVolume::ThrowDebris(const FVector& Center, const FVector& Direction, int32 MaxDebris)
{
    AZDDebrisSystem* Debris = AZDDebrisSystem::Get(GetWorld());
    if (!Debris)
    {
        return;
    }
    const FCarveScratch& Removed = GetCarveScratch();
    const int32 NumRemoved = Removed.Centers.Num();
    const FVector D = Direction.GetSafeNormal();
    const int32 NumPieces = FMath::Min(NumRemoved, MaxDebris);
    for (int32 Piece = 0; Piece < NumPieces; ++Piece)
    {
        // Picks with replacement, so one voxel may throw several pieces. The minimum keeps a draw
        // of exactly 1 inside the array.
        const int32 Pick = FMath::Min(NumRemoved - 1, FMath::FloorToInt(ZDRandUnit() * float(NumRemoved)));
        const FVector& From = Removed.Centers[Pick];
        // Becomes the zero vector for a voxel right at the centre, which then gets no outward
        // push.
        const FVector Out = (From - Center).GetSafeNormal();
        const float S = 150.0f + 300.0f * ZDRandUnit();
        const float U = 100.0f + 250.0f * ZDRandUnit();
        const float W = 100.0f + 250.0f * ZDRandUnit();
        // Outward from the centre, back against the carving direction and upward. A zero Direction
        // just drops the middle term.
        const FVector Velocity = Out * S - D * U + FVector(0.0, 0.0, W);
        Debris->Spawn(From, Velocity, VoxelSize, bPerVoxelColor ? Removed.Colors[Pick] : Color);
    }
}

int32 AZDVoxelVolume::CarveInRadius(UWorld* World, const FVector& Center, float Radius, const FVector& Direction,
                                    int32 DebrisBudget)
{
    if (!World)
    {
        return 0;
    }
    // Collected before any carving, because each volume's debris share depends on how many are in
    // range.
    TArray<AZDVoxelVolume*> InRange;
    const double RadiusSquared = double(Radius) * double(Radius);
    for (TActorIterator<AZDVoxelVolume> It(World); It; ++It)
    {
        // The distance is 0 inside the box, so a centre within a volume always qualifies. This is
        // a coarse choice; Carve may still remove nothing.
        if (It->GetBounds().ComputeSquaredDistanceToPoint(Center) <= RadiusSquared)
        {
            InRange.Add(*It);
        }
    }
    if (InRange.Num() == 0)
    {
        return 0;
    }
    // The floor of 10 can exceed the budget: 100 shared by 20 volumes would be 5 each, but each
    // gets 10, or 200 in all.
    const int32 PerVolume = FMath::Max(10, DebrisBudget / InRange.Num());
    int32 Total = 0;
    for (AZDVoxelVolume* Volume : InRange)
    {
        Total += Volume->Carve(Center, Radius, Direction, PerVolume);
    }
    return Total;
}

FBox AZDVoxelVolume::GetBounds() const
{
    // The actor's location is the grid's low corner, not its middle. Rotation and scale are not
    // considered, and the box keeps its full size however much has been carved away.
    const FVector Location = GetActorLocation();
    return FBox(Location, Location + FVector(Grid.SizeX, Grid.SizeY, Grid.SizeZ) * VoxelSize);
}

void AZDVoxelVolume::SetColor(const FLinearColor& InColor, float InEdgeGlow)
{
    Color = InColor;
    // A negative glow keeps the current one, so the colour can change alone.
    if (InEdgeGlow >= 0.0f)
    {
        EdgeGlow = InEdgeGlow;
    }
    // BuildSolid sets this material; BuildShaped does not, as its voxels take their colours from
    // the instance data.
    if (Material)
    {
        Material->SetVectorParameterValue(FName(TEXT("Color")), Color);
        Material->SetScalarParameterValue(FName(TEXT("EdgeGlow")), EdgeGlow);
    }
}
