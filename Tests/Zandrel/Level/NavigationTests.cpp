// Room lookup, blocked cells, the breadth-first flow field and the walking directions on a small
// level laid out across negative cells.
#include "LevelTestWorld.h"

#include "ZDLevel.h"

namespace
{
using FNavigation = LevelWorld;

// One room over cells x -3..1, y -2..0 with cell (-1, -1) blocked; the player in cell (1, -1).
AZDLevel* BuildSmallLevel(AZDLevel* Level)
{
    Level->AddRoom(TEXT("A"), -3, -2, 5, 3, 0, 30, false);
    Level->BuildGeometry();
    Level->MarkBlocked(FBox2D(FVector2D(-80.0, -80.0), FVector2D(-20.0, -20.0)));
    Level->UpdateFlowField(FVector(150.0, -50.0, 90.0));
    return Level;
}

struct FStep
{
    int32 X;
    int32 Y;
};

FStep StepOf(const FVector& Direction)
{
    auto Sign = [](double V) { return V > 1e-6 ? 1 : (V < -1e-6 ? -1 : 0); };
    return FStep{Sign(Direction.X), Sign(Direction.Y)};
}
}

TEST_F(FNavigation, RoomLookupAndMarkingOnCellBoundaries)
{
    AZDLevel* Level = SpawnLevel();
    Level->AddRoom(TEXT("A"), -3, -2, 5, 3, 0, 30, false);
    Level->BuildGeometry();
    EXPECT_EQ(Level->GridMinX, -4);
    EXPECT_EQ(Level->GridMinY, -3);
    EXPECT_EQ(Level->GridWidth, 8);
    EXPECT_EQ(Level->GridHeight, 6);
    // A point on a boundary belongs to the cell on its + side.
    EXPECT_EQ(Level->RoomAt(FVector(-300.0, -200.0, 0.0)), 0);
    EXPECT_EQ(Level->RoomAt(FVector(-300.01, -200.0, 0.0)), -1);
    EXPECT_EQ(Level->RoomAt(FVector(199.99, 99.99, 0.0)), 0);
    EXPECT_EQ(Level->RoomAt(FVector(200.0, 0.0, 0.0)), -1);
    EXPECT_EQ(Level->RoomAt(FVector(1e7, -1e7, 0.0)), -1);

    // 60 x 60 from a cell corner marks that cell only; reaching within 25 of the next centre
    // marks that one too.
    Level->MarkBlocked(FBox2D(FVector2D(-300.0, -200.0), FVector2D(-240.0, -140.0)));
    EXPECT_FALSE(Level->IsPassable(-3, -2));
    EXPECT_TRUE(Level->IsPassable(-2, -2));
    EXPECT_TRUE(Level->IsPassable(-3, -1));
    Level->MarkBlocked(FBox2D(FVector2D(-300.0, -100.0), FVector2D(-174.0, -40.0)));
    EXPECT_FALSE(Level->IsPassable(-3, -1));
    EXPECT_FALSE(Level->IsPassable(-2, -1));
    // Rectangles over roomless or out-of-grid cells mark nothing and read nothing outside.
    Level->MarkBlocked(FBox2D(FVector2D(-5000.0, -5000.0), FVector2D(-290.0, 5000.0)));
    EXPECT_FALSE(Level->IsPassable(-4, 0));
    EXPECT_FALSE(Level->IsCellInGrid(-4, 0));
    EXPECT_TRUE(Level->IsPassable(-3, 0));
}

TEST_F(FNavigation, BreadthFirstDistances)
{
    AZDLevel* Level = BuildSmallLevel(SpawnLevel());
    // Rows y = -2, -1, 0; columns x = -3 .. 1.
    const int32 Expected[3][5] = {
        {5, 4, 3, 2, 1},
        {6, 5, -1, 1, 0},
        {5, 4, 3, 2, 1},
    };
    for (int32 Row = 0; Row < 3; ++Row)
    {
        for (int32 Column = 0; Column < 5; ++Column)
        {
            EXPECT_EQ(Level->FlowDistanceAt(Column - 3, Row - 2), Expected[Row][Column])
                << "cell " << Column - 3 << ", " << Row - 2;
        }
    }
    // The margin stays unreached.
    EXPECT_EQ(Level->FlowDistanceAt(-4, -1), -1);
    EXPECT_EQ(Level->FlowDistanceAt(2, -1), -1);

    // A player outside every room leaves the whole field unreached, and nothing moves.
    Level->UpdateFlowField(FVector(250.0, -50.0, 90.0));
    for (const int32 Distance : Level->FlowDistance)
    {
        EXPECT_EQ(Distance, -1);
    }
    EXPECT_EQ(Level->GetFlowDirection(FVector(-150.0, -50.0, 0.0)), FVector::ZeroVector);

    // A blocked player cell is still the source.
    Level->UpdateFlowField(FVector(-50.0, -50.0, 0.0));
    EXPECT_EQ(Level->FlowDistanceAt(-1, -1), 0);
    EXPECT_EQ(Level->FlowDistanceAt(0, -1), 1);
}

TEST_F(FNavigation, DirectionsTakeTheFirstBestNeighbourWithoutCuttingCorners)
{
    AZDLevel* Level = BuildSmallLevel(SpawnLevel());
    // Per cell the neighbour walked to; (0, 0) for the player's own cell.
    const FStep Expected[3][5] = {
        {{1, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}},
        {{1, 1}, {0, 1}, {1, 0}, {1, 0}, {0, 0}},
        {{1, 0}, {1, 0}, {1, 0}, {1, -1}, {0, -1}},
    };
    for (int32 Row = 0; Row < 3; ++Row)
    {
        for (int32 Column = 0; Column < 5; ++Column)
        {
            const int32 Cx = Column - 3;
            const int32 Cy = Row - 2;
            const FVector Centre(Cx * 100.0 + 50.0, Cy * 100.0 + 50.0, 40.0);
            const FVector Direction = Level->GetFlowDirection(Centre);
            const FStep Step = StepOf(Direction);
            EXPECT_EQ(Step.X, Expected[Row][Column].X) << "cell " << Cx << ", " << Cy;
            EXPECT_EQ(Step.Y, Expected[Row][Column].Y) << "cell " << Cx << ", " << Cy;
            EXPECT_EQ(Direction.Z, 0.0);
            if (Step.X != 0 || Step.Y != 0)
            {
                EXPECT_NEAR(Direction.Size(), 1.0, 1e-9);
            }
        }
    }
    // Off the centre the vector points at the chosen neighbour's centre.
    const FVector Direction = Level->GetFlowDirection(FVector(-180.0, -90.0, 0.0));
    const FVector Toward = FVector(-150.0 - -180.0, 50.0 - -90.0, 0.0).GetSafeNormal();
    EXPECT_NEAR(Direction.X, Toward.X, 1e-9);
    EXPECT_NEAR(Direction.Y, Toward.Y, 1e-9);
    // Outside the rooms: zero.
    EXPECT_EQ(Level->GetFlowDirection(FVector(-350.0, -50.0, 0.0)), FVector::ZeroVector);
    EXPECT_EQ(Level->GetFlowDirection(FVector(1e6, 1e6, 0.0)), FVector::ZeroVector);
}

TEST_F(FNavigation, FindLevelGivesTheFirstLevelOrNone)
{
    EXPECT_EQ(AZDLevel::FindLevel(nullptr), nullptr);
    EXPECT_EQ(AZDLevel::FindLevel(World()), nullptr);
    AZDLevel* First = SpawnLevel();
    SpawnLevel();
    EXPECT_EQ(AZDLevel::FindLevel(World()), First);
}

TEST_F(FNavigation, TheLevelTickRebuildsTheFieldFourTimesASecond)
{
    AZDLevel* Level = BuildSmallLevel(SpawnLevel());
    MovePlayer(FVector(-250.0, -150.0, 90.0));
    Harness.StepFrames(1);
    EXPECT_EQ(Level->FlowDistanceAt(-3, -2), 0);
    EXPECT_EQ(Level->CurrentRoom, 0);
    MovePlayer(FVector(150.0, -50.0, 90.0));
    Harness.StepFrames(1);
    // Not yet rebuilt: a quarter second has not passed.
    EXPECT_EQ(Level->FlowDistanceAt(-3, -2), 0);
    Harness.StepSeconds(0.3);
    EXPECT_EQ(Level->FlowDistanceAt(1, -1), 0);
    MovePlayer(FVector(900.0, -50.0, 90.0));
    Harness.StepFrames(1);
    EXPECT_EQ(Level->CurrentRoom, -1);
}
