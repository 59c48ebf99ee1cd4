#pragma once

// Small look-ups shared by the damage and death tests.
#include "CoreMinimal.h"
#include "EngineUtils.h"
#include "ZDDebrisSystem.h"
#include "ZDEnemy.h"

// The first solid body voxel of a part; INDEX_NONE when the part has none.
inline int32 FirstVoxelOfPart(const AZDEnemy& Enemy, uint8 Part)
{
    for (int32 Index = 0; Index < Enemy.Solid.Num(); ++Index)
    {
        if (Enemy.Solid[Index] && Enemy.VoxelPart[Index] == Part)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

// Flying debris pieces of every debris system in the world, without creating one; only those
// of size OnlySize when it is positive.
inline int32 CountDebrisPieces(UWorld* World, float OnlySize = 0.0f)
{
    int32 Count = 0;
    for (TActorIterator<AZDDebrisSystem> It(World); It; ++It)
    {
        for (const TArray<FZDDebrisPiece>& Pieces : It->GetGroupPieces())
        {
            for (const FZDDebrisPiece& Piece : Pieces)
            {
                Count += OnlySize <= 0.0f || Piece.Size == OnlySize ? 1 : 0;
            }
        }
    }
    return Count;
}
