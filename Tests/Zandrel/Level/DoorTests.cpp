// Door panel and frame geometry, the padlock, the proximity timeline and locking.
#include "LevelTestWorld.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDDebrisSystem.h"
#include "ZDDoor.h"
#include "ZDFlash.h"
#include "ZDVoxelVolume.h"
#include "Zandrel.h"

#include <vector>

namespace
{
using FDoor = LevelWorld;

const FLinearColor RoomColor(0.0f, 1.0f, 0.65f, 1.0f);

// Corner is the piece's low corner in world units, while Size counts voxels of 10 units: a corner
// x of 480 with 3 voxels spans x 480 to 510.
struct FPiece
{
    FVector Corner;
    FIntVector Size;
};

struct FDoorCase
{
    const char* Name;
    FVector Corner;
    FIntVector Panel;
    // Compared by index with GetFrame, so the order matters: the post at the low end, the post at
    // the high end, then the lintel on top of the opening.
    std::vector<FPiece> Frame;
    FVector BodyScale;
};

// A null actor or one that is not a voxel volume gives (0, 0, 0), so a missing piece fails the
// size comparison instead of being dereferenced.
FIntVector SizeOf(const AActor* Actor)
{
    const AZDVoxelVolume* Volume = Cast<AZDVoxelVolume>(Actor);
    return Volume ? FIntVector(Volume->Grid.SizeX, Volume->Grid.SizeY, Volume->Grid.SizeZ) : FIntVector(0, 0, 0);
}

// Adds up the pieces of each colour group over every debris system in the world. Without a colour
// it counts all of them; with one, only the groups of that colour.
int32 CountDebris(UWorld* World, const FLinearColor* OnlyColor = nullptr)
{
    int32 Count = 0;
    for (TActorIterator<AZDDebrisSystem> It(World); It; ++It)
    {
        const auto& Groups = It->GetGroupPieces();
        for (int32 Group = 0; Group < Groups.Num(); ++Group)
        {
            // Keys and piece groups are read as parallel arrays. The keys hold quantized colours,
            // so the wanted linear colour has to go through the same rounding before the two can
            // be equal.
            if (!OnlyColor || It->GetGroupKeys()[Group] == OnlyColor->QuantizeRound())
            {
                Count += Groups[Group].Num();
            }
        }
    }
    return Count;
}
}

// The second case is the first turned by a quarter: the panel's length moves from x to y, and the
// frame sizes, the padlock's body scale and its side offset must swap axes with it.
TEST_F(FDoor, PanelFrameAndPadlockForBothOrientations)
{
    const std::vector<FDoorCase> Cases = {
        {"along x", FVector(510.0, 1190.0, 0.0), FIntVector(38, 2, 30),
         {{FVector(480.0, 1170.0, 0.0), FIntVector(3, 6, 33)},
          {FVector(890.0, 1170.0, 0.0), FIntVector(3, 6, 33)},
          {FVector(510.0, 1170.0, 300.0), FIntVector(38, 6, 3)}},
         FVector(0.7, 0.4, 0.6)},
        {"along y", FVector(2690.0, 4110.0, 0.0), FIntVector(2, 38, 30),
         {{FVector(2670.0, 4080.0, 0.0), FIntVector(6, 3, 33)},
          {FVector(2670.0, 4490.0, 0.0), FIntVector(6, 3, 33)},
          {FVector(2670.0, 4110.0, 300.0), FIntVector(6, 38, 3)}},
         FVector(0.4, 0.7, 0.6)},
    };
    for (const FDoorCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AZDDoor* Door = World()->SpawnActor<AZDDoor>(Case.Corner, FRotator::ZeroRotator);
        ASSERT_NE(Door, nullptr);
        Door->Setup(Case.Corner, Case.Panel, RoomColor, 4);
        // Half a voxel size is 5 units, so the first case gives (510 + 190, 1190 + 10, 0 + 150) =
        // (700, 1200, 150). The door actor sits at this centre, while its panel sits at the
        // corner.
        const FVector Centre = Case.Corner + FVector(Case.Panel.X, Case.Panel.Y, Case.Panel.Z) * 5.0;
        EXPECT_EQ(Door->Center, Centre);
        EXPECT_EQ(Door->GetActorLocation(), Centre);
        EXPECT_EQ(Door->BaseLocation, Case.Corner);
        EXPECT_EQ(Door->Height, 300.0f);
        EXPECT_EQ(Door->RoomIndex, 4);
        EXPECT_FALSE(Door->bLocked);
        EXPECT_FALSE(Door->bOpen);

        ASSERT_NE(Door->GetPanel(), nullptr);
        EXPECT_EQ(Door->GetPanel()->GetActorLocation(), Case.Corner);
        EXPECT_EQ(SizeOf(Door->GetPanel()), Case.Panel);
        ASSERT_EQ(Door->GetFrame().Num(), 3);
        for (int32 I = 0; I < 3; ++I)
        {
            EXPECT_EQ(Door->GetFrame()[I]->GetActorLocation(), Case.Frame[I].Corner) << I;
            EXPECT_EQ(SizeOf(Door->GetFrame()[I]), Case.Frame[I].Size) << I;
        }

        USceneComponent* Padlock = Door->GetPadlock();
        ASSERT_NE(Padlock, nullptr);
        EXPECT_EQ(Padlock->GetComponentLocation(), Centre + FVector(0.0, 0.0, 10.0));
        EXPECT_TRUE(Padlock->bHiddenInGame);
        ASSERT_EQ(Padlock->GetAttachChildren().Num(), 5);
        const USceneComponent* Body = Padlock->GetAttachChildren()[0];
        // The body is checked as well as its parent, because a scene component's hidden flag does
        // not reach its children unless the change is propagated.
        EXPECT_TRUE(Body->bHiddenInGame);
        EXPECT_TRUE(Body->GetRelativeScale3D().Equals(Case.BodyScale, 1e-6));
        const USceneComponent* Side = Padlock->GetAttachChildren()[2];
        // The longer horizontal side of the panel tells which way the door runs. This part of the
        // padlock lies 20 units along that axis and 25 up.
        EXPECT_EQ(Side->GetRelativeLocation(),
                  Case.Panel.X > Case.Panel.Y ? FVector(-20.0, 0.0, 25.0) : FVector(0.0, -20.0, 25.0));
    }
}

TEST_F(FDoor, SolidLookPanelShowsSeamsHazardBandAndColourBand)
{
    const FColor Door(10, 200, 120, 255);
    const FColor Yellow(240, 190, 30, 255);
    const FColor Black(30, 30, 34, 255);
    for (int32 U = 0; U < 38; ++U)
    {
        for (int32 Z = 0; Z < 30; ++Z)
        {
            const FZDVoxelSample Sample = DoorPanelSample(U, 1, Z, true, Door);
            EXPECT_TRUE(Sample.bSolid);
            if (Z >= 4 && Z <= 7)
            {
                // Diagonal stripes three voxels wide: U 0 at Z 4 gives 4 / 3 = 1, odd, so yellow;
                // U 2 at Z 4 gives 6 / 3 = 2, even, so black.
                EXPECT_EQ(Sample.Color, ((U + Z) / 3) % 2 == 1 ? Yellow : Black);
            }
            else if (Z == 16 || Z == 17)
            {
                EXPECT_EQ(Sample.Color, Door);
                EXPECT_EQ(Sample.Value, 3.0f);
            }
            else
            {
                // Seams fall on U 0, 10, 20 and 30, but only outside the two bands: at U 10, Z 16
                // the door colour wins over the seam.
                EXPECT_EQ(Sample.Color, U % 10 == 0 ? FColor(70, 76, 88, 255) : FColor(120, 128, 140, 255));
                EXPECT_EQ(Sample.Value, 0.0f);
            }
        }
    }
    // A door along y reads its seams from y.
    EXPECT_EQ(DoorPanelSample(3, 10, 0, false, Door).Color, FColor(70, 76, 88, 255));
    // Coordinates that add up to 3 give yellow and those that add up to 2 give black, in step with
    // the panel's three-wide stripes.
    EXPECT_EQ(DoorFrameSample(1, 1, 1).Color, Yellow);
    EXPECT_EQ(DoorFrameSample(1, 1, 0).Color, Black);
}

TEST_F(FDoor, TheSolidLookBuildsShapedPanelAndFrame)
{
    // Switched on before Setup, since the panel and frame volumes exist once Setup returns.
    GSolidVoxelLook = true;
    const FVector Corner(510.0, 1190.0, 0.0);
    AZDDoor* Door = World()->SpawnActor<AZDDoor>(Corner, FRotator::ZeroRotator);
    Door->Setup(Corner, FIntVector(38, 2, 30), RoomColor, 0);
    ASSERT_NE(Door->GetPanel(), nullptr);
    EXPECT_TRUE(Door->GetPanel()->bPerVoxelColor);
    // The count equals the full box, 2280 voxels, so the colouring leaves no holes in the panel.
    EXPECT_EQ(Door->GetPanel()->VoxelCount, 38 * 2 * 30);
    ASSERT_EQ(Door->GetFrame().Num(), 3);
    for (const AActor* Piece : Door->GetFrame())
    {
        EXPECT_TRUE(Cast<AZDVoxelVolume>(Piece)->bPerVoxelColor);
    }
    EXPECT_EQ(SizeOf(Door->GetFrame()[2]), FIntVector(38, 6, 3));
}

TEST_F(FDoor, OpensWithinRangeAndSoundsOncePerChange)
{
    const FVector Corner(510.0, 1190.0, 0.0);
    AZDDoor* Door = World()->SpawnActor<AZDDoor>(Corner, FRotator::ZeroRotator);
    Door->Setup(Corner, FIntVector(38, 2, 30), RoomColor, 0);
    const FVector Centre = Door->Center;

    // Exactly 420 away horizontally is still out of range, so the limit itself does not open the
    // door. The 500 units of height play no part.
    MovePlayer(Centre + FVector(0.0, 420.0, 500.0));
    Harness.StepFrames(3);
    EXPECT_FALSE(Door->bOpen);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Door")), 0);

    // 419 horizontally, whatever the height.
    MovePlayer(Centre + FVector(0.0, 419.0, 500.0));
    Harness.StepFrames(1);
    EXPECT_TRUE(Door->bOpen);
    ASSERT_EQ(CountPlaysOf(TEXT("SFX_Door")), 1);
    const FAudioPlayRecord Opening = Audio->GetPlaysOf(TEXT("SFX_Door"))[0];
    EXPECT_TRUE(Opening.bLocated);
    EXPECT_EQ(Opening.Location, Centre);
    // The opening pitch is 1.1 times a factor between 0.9 and 1.1, so only the range 0.99 to 1.21
    // can be checked. Closing uses 0.9 as its base, which gives 0.81 to 0.99.
    EXPECT_GE(Opening.Pitch, 1.1f * 0.9f - 1e-5f);
    EXPECT_LE(Opening.Pitch, 1.1f * 1.1f + 1e-5f);

    // 3.5 alpha a second: still moving after 17 frames, open on the 18th.
    float Alpha = 3.5f / 60.0f;
    EXPECT_NEAR(Door->OpenAlpha, Alpha, 1e-6);
    // The panel's sink follows a smoothstep of the alpha over 320 units. After one frame the alpha
    // is about 0.058, which lowers the panel by only about 3.14 units.
    const float Sink = (3.0f - 2.0f * Door->OpenAlpha) * Door->OpenAlpha * Door->OpenAlpha * 320.0f;
    EXPECT_NEAR(Door->GetPanel()->GetActorLocation().Z, -Sink, 1e-3);
    // Together with the first frame this makes 17, an alpha of about 0.992. The 18th would bring
    // 1.05 and is held at 1, so exact comparisons work from there on.
    Harness.StepFrames(16);
    EXPECT_LT(Door->OpenAlpha, 1.0f);
    Harness.StepFrames(1);
    EXPECT_EQ(Door->OpenAlpha, 1.0f);
    // The panel is 300 high and sinks by 320, so its top ends 20 units below the floor.
    EXPECT_EQ(Door->GetPanel()->GetActorLocation(), Corner - FVector(0.0, 0.0, 320.0));
    Harness.StepFrames(10);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Door")), 1);

    MovePlayer(Centre + FVector(420.0, 0.0, 0.0));
    Harness.StepFrames(1);
    // bOpen flips in the frame the player leaves, while the panel still has to travel back. The
    // alpha is therefore checked only after the half second below.
    EXPECT_FALSE(Door->bOpen);
    ASSERT_EQ(CountPlaysOf(TEXT("SFX_Door")), 2);
    const FAudioPlayRecord Closing = Audio->GetPlaysOf(TEXT("SFX_Door"))[1];
    EXPECT_GE(Closing.Pitch, 0.9f * 0.9f - 1e-5f);
    EXPECT_LE(Closing.Pitch, 0.9f * 1.1f + 1e-5f);
    Harness.StepSeconds(0.5);
    EXPECT_EQ(Door->OpenAlpha, 0.0f);
    EXPECT_EQ(Door->GetPanel()->GetActorLocation(), Corner);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Door")), 2);
}

TEST_F(FDoor, LockedStaysShutRocksItsPadlockAndBurstsOnUnlock)
{
    const FVector Corner(2690.0, 4110.0, 0.0);
    AZDDoor* Door = World()->SpawnActor<AZDDoor>(Corner, FRotator::ZeroRotator);
    Door->Setup(Corner, FIntVector(2, 38, 30), RoomColor, 2);
    const FVector Centre = Door->Center;
    // The player stays within range for the whole test, so the lock alone can be what closes the
    // door and keeps it shut.
    MovePlayer(Centre + FVector(100.0, 0.0, 0.0));
    Harness.StepSeconds(0.5);
    ASSERT_EQ(Door->OpenAlpha, 1.0f);

    // Locking an open door must also close it: half a second at 3.5 a second is more than the full
    // travel.
    Door->SetLocked(true);
    EXPECT_TRUE(Door->bLocked);
    EXPECT_FALSE(Door->GetPadlock()->bHiddenInGame);
    EXPECT_FALSE(Door->GetPadlock()->GetAttachChildren()[0]->bHiddenInGame);
    EXPECT_EQ(Door->GetPanel()->Color, ZDColors::Red);
    EXPECT_EQ(Door->GetPanel()->EdgeGlow, 12.0f);
    Harness.StepSeconds(0.5);
    EXPECT_FALSE(Door->bOpen);
    EXPECT_EQ(Door->OpenAlpha, 0.0f);
    EXPECT_EQ(Door->GetPanel()->GetActorLocation(), Corner);
    // The padlock's own clock is read back and used in both formulas, so small errors in the
    // summed frame times do not matter. At 0.5 the roll is 8 * sin(3), about 1.13 degrees.
    const float T = Door->PadlockTime;
    EXPECT_NEAR(T, 0.5f, 1e-3);
    EXPECT_NEAR(Door->GetPadlock()->GetRelativeRotation().Roll, 8.0f * FMath::Sin(6.0f * T), 1e-3);
    EXPECT_NEAR(Door->GetPadlock()->GetRelativeScale3D().X, 1.0f + 0.06f * FMath::Sin(9.0f * T), 1e-5);
    EXPECT_EQ(CountDebris(World()), 0);

    // The sound is counted relative to this value, so the checks hold even if it has been played
    // before the unlock.
    const int32 PickupsBefore = CountPlaysOf(TEXT("SFX_Pickup"));
    Door->SetLocked(false);
    EXPECT_FALSE(Door->bLocked);
    EXPECT_TRUE(Door->GetPadlock()->bHiddenInGame);
    EXPECT_EQ(Door->PadlockTime, 0.0f);
    EXPECT_EQ(Door->GetPanel()->Color, RoomColor);
    EXPECT_EQ(Door->GetPanel()->EdgeGlow, 8.0f);
    // The burst is 40 pieces, 14 in the ice colour and 26 in red. The two colour counts add up to
    // the total, so no third colour is present.
    EXPECT_EQ(CountDebris(World()), 40);
    EXPECT_EQ(CountDebris(World(), &ZDColors::Ice), 14);
    EXPECT_EQ(CountDebris(World(), &ZDColors::Red), 26);
    // Must stop the test on failure, because the next line dereferences the iterator without
    // looking whether it found a flash.
    ASSERT_EQ(CountActors<AZDFlash>(World()), 1);
    AZDFlash* Flash = *TActorIterator<AZDFlash>(World());
    EXPECT_EQ(Flash->GetActorLocation(), Centre);
    EXPECT_EQ(Flash->StartSize, 40.0f);
    EXPECT_EQ(Flash->EndSize, 260.0f);
    EXPECT_FLOAT_EQ(Flash->Lifetime, 0.3f);
    ASSERT_EQ(CountPlaysOf(TEXT("SFX_Pickup")), PickupsBefore + 1);
    const FAudioPlayRecord Burst = Audio->GetPlaysOf(TEXT("SFX_Pickup")).back();
    EXPECT_EQ(Burst.Location, Centre);
    EXPECT_EQ(Burst.Pitch, 0.75f);

    // Unlocking an unlocked door only resets its look.
    Door->SetLocked(false);
    EXPECT_EQ(CountDebris(World()), 40);
    EXPECT_EQ(CountActors<AZDFlash>(World()), 1);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Pickup")), PickupsBefore + 1);
    // Unlocking does not open the door by itself; the next frame finds the player still in range
    // and does.
    Harness.StepFrames(1);
    EXPECT_TRUE(Door->bOpen);
}

TEST_F(FDoor, DestroyingTheDoorRemovesPanelAndFrame)
{
    const FVector Corner(0.0, 0.0, 0.0);
    AZDDoor* Door = World()->SpawnActor<AZDDoor>(Corner, FRotator::ZeroRotator);
    Door->Setup(Corner, FIntVector(28, 2, 30), RoomColor, 0);
    // The panel and the three frame pieces are actors of their own, so they would outlive the door
    // if it did not destroy them itself.
    EXPECT_EQ(CountActors<AZDVoxelVolume>(World()), 4);
    Door->Destroy();
    Harness.StepFrames(1);
    EXPECT_EQ(CountActors<AZDVoxelVolume>(World()), 0);
    EXPECT_EQ(CountActors<AZDDoor>(World()), 0);
}
