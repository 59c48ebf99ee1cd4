// The look-test scene built into a headless world.
#include "PropTestKit.h"
#include "ZDEnemy.h"
#include "ZDLevel.h"
#include "Zandrel.h"

#include "Components/PointLightComponent.h"
#include "Engine/PointLight.h"

namespace
{
// Builds the look-test level afresh for each test and lists its voxel volumes in the order the
// world iterates them. The tests then address volumes by position, such as 4 for the wall with the
// doorway and 14 for the poster, so a prop spawned earlier in BuildLookTest shifts those indexes
// and they must be updated together. SetUp of the base class has to run first, because the level
// is spawned into its world.
class LookTestScene : public VoxelWorld
{
protected:
    void SetUp() override
    {
        VoxelWorld::SetUp();
        Level = World()->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use Level and
        // Volumes unchecked.
        ASSERT_NE(Level, nullptr);
        Level->BuildLookTest();
        Volumes = VolumesOf(World());
    }

    AZDLevel* Level = nullptr;
    TArray<AZDVoxelVolume*> Volumes;
};
} // namespace

TEST_F(LookTestScene, BuildsTheFixedRoomWithoutRooms)
{
    EXPECT_TRUE(GSolidVoxelLook);
    EXPECT_EQ(Level->StartPoint, FVector(600.0, 140.0, 100.0));
    EXPECT_EQ(Level->Rooms.Num(), 0);
    EXPECT_EQ(Level->RoomAt(FVector(600.0, 400.0, 0.0)), -1);
    // An assertion, because the fixed indexes below would run past a shorter array.
    ASSERT_EQ(Volumes.Num(), 25);

    // The microwave, coffee machine and small box stand on the counter top.
    EXPECT_EQ(Volumes[8]->GetActorLocation(), FVector(110.0, 840.0, 90.0));
    EXPECT_EQ(Volumes[9]->GetActorLocation(), FVector(300.0, 840.0, 90.0));
    EXPECT_EQ(Volumes[10]->GetActorLocation(), FVector(400.0, 850.0, 90.0));

    TArray<FVector> LightPlaces;
    for (TActorIterator<APointLight> It(World()); It; ++It)
    {
        LightPlaces.Add(It->GetActorLocation());
        EXPECT_EQ(It->PointLightComponent->IntensityUnits, ELightUnits::Candelas);
        EXPECT_EQ(It->PointLightComponent->SourceRadius, 20.0f);
    }
    EXPECT_EQ(LightPlaces.Num(), 7);

    int32 Enemies = 0;
    for (TActorIterator<AZDEnemy> It(World()); It; ++It)
    {
        EXPECT_TRUE(It->bInert);
        EXPECT_EQ(It->LifeState, 1);
        ++Enemies;
    }
    EXPECT_EQ(Enemies, 4);
}

TEST_F(LookTestScene, DoorwayIsOpenAndFramedInGold)
{
    const AZDVoxelVolume& Front = *Volumes[4];
    ASSERT_EQ(Front.Grid.SizeX, 124);
    for (int32 Z = 0; Z < 24; ++Z)
    {
        // Columns 54 to 69 leave 54 on either side of the 124, so the opening is centred.
        for (int32 X = 54; X <= 69; ++X)
        {
            ASSERT_FALSE(Front.Grid.IsSolid(X, 0, Z)) << X << "," << Z;
        }
    }
    const FColor Gold(250, 220, 70);
    EXPECT_TRUE(HasColor(Front, 52, 0, 0, Gold));
    EXPECT_TRUE(HasColor(Front, 71, 1, 10, Gold));
    EXPECT_TRUE(HasColor(Front, 60, 0, 25, Gold));
    EXPECT_FALSE(HasColor(Front, 60, 0, 26, Gold));
    // HasColor also needs a solid voxel, so this passes for an empty cell or another colour. With
    // the opening starting at x 54, the left gold jamb can only be columns 52 and 53.
    EXPECT_FALSE(HasColor(Front, 51, 0, 10, Gold));
}

TEST_F(LookTestScene, HashPosterHasNoLettersLeftOfItsFirstColumn)
{
    const AZDVoxelVolume& Poster = *Volumes[14];
    ASSERT_EQ(Poster.Grid.SizeX, 38);
    const FColor Gold(250, 220, 70);
    const FColor Letter(24, 24, 28);
    for (int32 Z = 11; Z <= 17; ++Z)
    {
        // Text column c lies at x 30 - c, so these are columns -1 to -5. Integer division
        // truncates toward zero, so -1 / 6 is 0 and a lookup without a lower bound would take them
        // for the first letter.
        for (int32 X = 31; X <= 35; ++X)
        {
            EXPECT_TRUE(HasColor(Poster, X, 0, Z, Gold)) << X << "," << Z;
        }
    }
    // "H" at c 0..4 (x 30..26): its two uprights light every row.
    for (int32 Z = 11; Z <= 17; ++Z)
    {
        EXPECT_TRUE(HasColor(Poster, 30, 0, Z, Letter)) << Z;
        EXPECT_TRUE(HasColor(Poster, 26, 0, Z, Letter)) << Z;
    }
}
