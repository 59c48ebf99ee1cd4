// The story floor's furniture, posters, signs, mining rigs, coolant spills and pickups, room by
// room. Positions are grid steps of 10 units; facings turn a prop's front toward -Y, +Y, -X, +X.
#include "ZDLevel.h"

#include "Engine/World.h"
#include "ZDPickup.h"
#include "ZDPropLibrary.h"
#include "ZDVoxelVolume.h"

namespace
{
// The sign table below copies several of these colours by value, so they must stay defined above
// it. Blue is also used for a break room chair, so a change to a shared colour reaches further
// than the signs.
const FColor Dark(24, 24, 28);
const FColor White(236, 236, 232);
const FColor Red(210, 44, 44);
const FColor Blue(70, 150, 235);
const FColor Gold(240, 190, 30);
const FColor Grey(120, 128, 140);

// The ore block loop wraps its index with % 5, so a change to the number of colours must be made
// in both places.
const FColor OrePalette[5] = {FColor(70, 150, 255), FColor(255, 170, 60), FColor(160, 100, 255), FColor(60, 220, 160),
                              FColor(255, 90, 140)};
const FColor CrateBrown(180, 130, 80);
const FColor CrateTan(200, 150, 90);
const FColor BarrelBlue(60, 140, 220);
const FColor TankSteel(150, 170, 180);
const FColor FanTank(170, 200, 220);
const FColor FanCrate(190, 210, 230);

// X, Y and Z are grid steps, and Facing counts 0 to 3 through -Y, +Y, -X and +X. The first row,
// {137, 279, 22, 0}, therefore stands at world (1370, 2790, 220) with its front toward -Y.
struct FPosterPlacement
{
    int32 X;
    int32 Y;
    int32 Z;
    int32 Facing;
    // Picks the artwork independently of the row's place in the table: the first row uses picture
    // 1 and the fourth uses picture 0. The twelve rows use 0 to 11 once each.
    int32 Picture;
    const TCHAR* Title;
    const TCHAR* Caption0;
    const TCHAR* Caption1;
};

// In placing order: five in the mining hall, then one each down the floor, two in the break room.
const FPosterPlacement Posters[] = {
    {137, 279, 22, 0, 1, TEXT("COOLANT"), TEXT("COOLANT IS COOL."), TEXT("YOU ARE NOT.")},
    {230, 279, 22, 0, 2, TEXT("AMBITION"), TEXT("THE TOP IS JUST MORE"), TEXT("BLOCKS. MINE THEM.")},
    {359, 95, 22, 2, 4, TEXT("HASH HARDER"), TEXT("NOBODY KNOWS WHAT IT"), TEXT("MEANS. DO IT ANYWAY.")},
    {1, 180, 22, 3, 0, TEXT("TEAMWORK"), TEXT("A THOUSAND RIGS."), TEXT("ONE BRAIN CELL.")},
    {180, 1, 22, 1, 5, TEXT("POTENTIAL"), TEXT("YOU HAVE SO MUCH."), TEXT("WE WILL TAKE IT.")},
    {260, 419, 8, 0, 11, TEXT("SAFETY"), TEXT("0 DAYS WITHOUT AN"), TEXT("INCIDENT. NEW RECORD!")},
    {51, 427, 9, 3, 3, TEXT("OVERTIME"), TEXT("SLEEP IS FOR"), TEXT("SCREENSAVERS.")},
    {152, 521, 9, 1, 10, TEXT("UNIQUENESS"), TEXT("YOU ARE #4,096,001."), TEXT("ACT LIKE IT.")},
    {292, 629, 20, 0, 9, TEXT("COFFEE"), TEXT("BECAUSE YOU CAN'T"), TEXT("MINE IN YOUR SLEEP.")},
    {279, 501, 9, 1, 7, TEXT("BALANCE"), TEXT("WORK. LIFE."), TEXT("PICK WORK.")},
    {201, 860, 12, 3, 8, TEXT("MOTIVATION"), TEXT("OVERHEAT AND YOU'RE"), TEXT("FIRED. LITERALLY.")},
    {280, 1041, 14, 1, 6, TEXT("LEADERSHIP"), TEXT("THE FOREMAN BLOWS."), TEXT("YOU FOLLOW.")},
};

// Placement works as for the posters. The three colours and the glow belong to the row, so a sign
// can be restyled here without touching PlaceSign.
struct FSignPlacement
{
    int32 X;
    int32 Y;
    int32 Z;
    int32 Facing;
    const TCHAR* Line0;
    // May be null. PlaceSign then hands over one line of text instead of adding an empty second
    // one.
    const TCHAR* Line1;
    FColor Background;
    FColor Text;
    FColor Border;
    float TextGlow;
};

// One per room, in placing order; a null second line is a one-line sign.
const FSignPlacement Signs[] = {
    {1, 30, 30, 3, TEXT("BLOCKS 7F3-81E"), nullptr, FColor(30, 60, 40), White, FColor(20, 30, 24), 0.0f},
    {200, 381, 18, 1, TEXT("<- SECURITY"), nullptr, FColor(40, 50, 70), White, FColor(20, 24, 30), 0.0f},
    {60, 361, 18, 1, TEXT("0 DAYS SINCE"), TEXT("INCIDENT"), White, Dark, Red, 0.0f},
    {30, 629, 26, 0, TEXT("NO MINING IN"), TEXT("THE SHOWERS"), White, Dark, Blue, 0.0f},
    {300, 501, 22, 1, TEXT("EMPLOYEE OF THE MONTH:"), TEXT("NOBODY"), FColor(40, 40, 50), FColor(226, 176, 64),
     FColor(226, 176, 64), 0.0f},
    {380, 959, 70, 0, TEXT("COOLANT IS LIFE"), TEXT("(RATIONED)"), FColor(200, 230, 255), FColor(24, 40, 70), Blue,
     0.0f},
    {330, 1041, 50, 1, TEXT("FOREMAN'S OFFICE"), TEXT("KEEP OUT"), Gold, Dark, Dark, 0.0f},
    {355, 1410, 28, 0, TEXT("UP: FLOOR 2"), TEXT("MINING FLOOR"), FColor(30, 28, 32), FColor(230, 190, 80),
     FColor(230, 190, 80), 1.0f},
};

// Each enumerator is the position of its row in Posters, so the two lists must keep the same
// order. PosterSafety is 5 and reads the sixth row, the one at (260, 419). Inserting a poster in
// one list means inserting it at the same place in the other.
enum EPosterIndex : int32
{
    PosterCoolant,
    PosterAmbition,
    PosterHashHarder,
    PosterTeamwork,
    PosterPotential,
    PosterSafety,
    PosterOvertime,
    PosterUniqueness,
    PosterCoffee,
    PosterBalance,
    PosterMotivation,
    PosterLeadership,
};

// Tied to Signs by position in the same way: SignEmployee is 4 and reads the fifth row.
enum ESignIndex : int32
{
    SignBlocks,
    SignSecurity,
    SignDaysSince,
    SignNoMining,
    SignEmployee,
    SignCoolant,
    SignForeman,
    SignElevator,
};

// Location is in world units, ten times the grid numbers used for props. The pistol at (800, 4250)
// is thus at grid (80, 425), by the security desk placed at (70, 420).
struct FPickupPlacement
{
    EZDPickupKind Kind;
    FVector Location;
    // Tells the two weapon rows apart, 0 in the security office and 1 further down the floor. Rows
    // of other kinds pass 0. AZDLevel::OnFloorPickup reacts to weapon 0 alone.
    int32 WeaponIndex;
};

// World units; the height is where the model floats.
const FPickupPlacement Pickups[] = {
    {EZDPickupKind::Exit, FVector(3800, 13850, 50), 0},  {EZDPickupKind::Weapon, FVector(800, 4250, 105), 0},
    {EZDPickupKind::Sword, FVector(720, 6120, 80), 0},   {EZDPickupKind::Weapon, FVector(6400, 8150, 70), 1},
    {EZDPickupKind::Ammo, FVector(6200, 8400, 50), 0},   {EZDPickupKind::BigHealth, FVector(6500, 7900, 50), 0},
    {EZDPickupKind::Health, FVector(3200, 5900, 50), 0}, {EZDPickupKind::Health, FVector(4000, 9450, 450), 0},
    {EZDPickupKind::Ammo, FVector(4500, 8800, 50), 0},   {EZDPickupKind::Health, FVector(2900, 10600, 50), 0},
    {EZDPickupKind::Ammo, FVector(4900, 10600, 50), 0},
};

// Two opposite corners in grid steps, the lower one first. The order matters: sizes are taken as
// X1 - X0 and Y1 - Y0, and the same corners become the minimum and maximum of a hazard box, which
// would contain no point if they were swapped.
struct FSpill
{
    int32 X0;
    int32 Y0;
    int32 X1;
    int32 Y1;
};

// The fan bay's glowing coolant puddles, which hurt.
const FSpill Spills[] = {
    {240, 1100, 268, 1120},
    {500, 1100, 528, 1120},
    {240, 1270, 268, 1290},
    {500, 1270, 528, 1290},
};

void PlacePoster(UWorld* World, EPosterIndex Index)
{
    const FPosterPlacement& P = Posters[Index];
    StampPoster(World, P.X, P.Y, P.Z, P.Facing, P.Picture, P.Title, {FString(P.Caption0), FString(P.Caption1)});
}

// Builds the line list at run time because a sign has one or two lines, while a poster has exactly
// two captions and can pass them directly.
void PlaceSign(UWorld* World, ESignIndex Index)
{
    const FSignPlacement& S = Signs[Index];
    TArray<FString> Lines = {FString(S.Line0)};
    if (S.Line1)
    {
        Lines.Add(FString(S.Line1));
    }
    AddSign(World, S.X, S.Y, S.Z, S.Facing, Lines, S.Background, S.Text, S.Border, S.TextGlow);
}
} // namespace

// Places the props room by room and also fills state that the floor's script depends on:
// WhackBlock for the wake-up and HazardBoxes for the puddles. Boxes are appended without clearing
// the array first, so running this twice on one level would double the puddle damage. Without a
// world nothing is placed and neither is set.
void AZDLevel::BuildFloorOneProps()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }

    // Mining hall: twelve ore blocks, the first of them the one DOT has to whack.
    for (int32 Row = 0; Row < 3; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            const bool bFirst = Row == 0 && Column == 0;
            // 2035 is 7F3 in hexadecimal, the block named in the tutorial prompt. Columns add 1
            // and rows add 16, so the labels run 7F3 to 7F6, then 803 to 806, then 813 to 816.
            const FString Label = FString::Printf(TEXT("%X"), 2035 + Column + 16 * Row);
            // Blocks stand 70 steps apart, from (40, 60) to (250, 200). The colour index runs on
            // across rows: row 1, column 0 gives 4, and the next block wraps round to 0.
            AZDVoxelVolume* Block = AddOreBlock(World, 40 + 70 * Column, 60 + 70 * Row, 20,
                                                OrePalette[(4 * Row + Column) % 5], Label, bFirst);
            if (bFirst)
            {
                // OnBlockWhacked compares the struck volume with this one. If it were left unset,
                // no whack would count and the player would never wake.
                WhackBlock = Block;
            }
        }
    }
    AddRailTrack(World, 10, 104, 300, true);
    AddRailTrack(World, 10, 174, 300, true);
    AddMineCart(World, 90, 104, true);
    AddMineCart(World, 200, 174, true);
    AddMineCart(World, 260, 104, true);
    AddToolRack(World, 1, 110, 3);
    AddToolRack(World, 1, 150, 3);
    AddCrate(World, 2, 200, 0, 8, CrateBrown);
    AddCrate(World, 2, 208, 0, 8, CrateBrown);
    // Height 8 rests it on the two size 8 crates. Starting at y 203 with size 6, it spans the seam
    // between them at 208.
    AddCrate(World, 3, 203, 8, 6, CrateTan);
    AddBarrel(World, 12, 240, BarrelBlue);
    AddBarrel(World, 20, 244, BarrelBlue);
    AddMachine(World, 300, 150, 2);
    for (EPosterIndex Poster : {PosterCoolant, PosterAmbition, PosterHashHarder, PosterTeamwork, PosterPotential})
    {
        PlacePoster(World, Poster);
    }
    PlaceSign(World, SignBlocks);
    AddRig(260, 6, 1);
    AddRig(320, 250, 0);

    // Service halls.
    AddPipe(World, 300, 285, 26, 90, false, FColor(200, 60, 50), 3);
    AddRoundVent(World, 339, 320, 12, 12, 2, FColor(60, 200, 255));
    PlaceSign(World, SignSecurity);
    PlacePoster(World, PosterSafety);
    AddBarrel(World, 300, 384, FColor(200, 60, 50));
    AddBin(World, 160, 384);

    // Security office.
    AddSecurityDesk(World, 70, 420, 0);
    AddSwivelChair(World, 96, 410, 1);
    AddFilingCabinet(World, 51, 362, 3);
    AddFilingCabinet(World, 51, 370, 3);
    AddWaterCooler(World, 128, 362, 2);
    AddPlant(World, 128, 438);
    AddClock(World, 51, 400, 22, 3);
    PlacePoster(World, PosterOvertime);
    PlaceSign(World, SignDaysSince);
    AddDesk(World, 95, 375, 1, true, true);

    // The first staff hall.
    AddCorkBoard(World, 81, 470, 14, 3);

    // Locker room: the highlighted locker is the fourth of the far row.
    AddLockers(World, 40, 622, 9, 0, 3);
    // These two rows stand back to back, the one at 572 facing -Y and the one at 578 facing +Y.
    // They pass -1 where the far row passes the index of its highlighted locker.
    AddLockers(World, 40, 572, 8, 0, -1);
    AddLockers(World, 40, 578, 8, 1, -1);
    AddBench(World, 50, 600, 40, true);
    AddBench(World, 50, 548, 40, true);
    AddBin(World, 165, 530);
    AddPlant(World, 32, 525);
    PlaceSign(World, SignNoMining);
    AddCrate(World, 160, 600, 0, 7, FColor(190, 190, 200));
    PlacePoster(World, PosterUniqueness);

    // Break room: the kitchen along the far wall, three tables.
    AddCounter(World, 270, 623, 46, 0);
    AddMicrowave(World, 274, 624, 9, 0);
    AddCoffeeMachine(World, 296, 624, 9, 0);
    AddCoffeeMachine(World, 305, 624, 9, 0);
    AddFridge(World, 318, 621, 0);
    AddVendingMachine(World, 330, 621, 0);
    AddVendingMachine(World, 345, 621, 0);
    AddWaterCooler(World, 362, 624, 0);
    PlacePoster(World, PosterCoffee);
    PlacePoster(World, PosterBalance);
    AddTable(World, 290, 560);
    AddChair(World, 293, 551, 1, FColor(240, 130, 30));
    AddTable(World, 340, 560);
    AddChair(World, 343, 572, 0, Blue);
    AddChair(World, 352, 563, 2, FColor(240, 120, 170));
    AddTable(World, 380, 530);
    AddPlant(World, 422, 505);
    AddPlant(World, 422, 615);
    AddBin(World, 400, 505);
    AddCorkBoard(World, 429, 545, 14, 2);
    AddClock(World, 429, 590, 24, 2);
    PlaceSign(World, SignEmployee);

    // Coolant pumps: tanks, pipes, four valve-and-gauge pairs, the catwalk and four rigs.
    AddTank(World, 240, 760, 25, 70, TankSteel, 0.35f);
    AddTank(World, 330, 760, 25, 70, TankSteel, 0.2f);
    AddTank(World, 420, 760, 25, 70, TankSteel, 0.5f);
    AddTank(World, 470, 820, 20, 35, FColor(160, 180, 190), 0.15f);
    AddPipe(World, 201, 820, 40, 350, true, FColor(60, 160, 230), 4);
    AddPipe(World, 201, 900, 60, 350, true, FColor(200, 70, 60), 3);
    AddPipe(World, 300, 701, 75, 240, false, FColor(240, 190, 40), 4);
    AddPipe(World, 553, 710, 20, 240, false, FColor(60, 160, 230), 3);
    // Valves land at x 205, 285, 365 and 445 with a gauge ten steps beyond each. The gauge flag
    // alternates, true for the first and third.
    for (int32 K = 0; K < 4; ++K)
    {
        AddValveWheel(World, 205 + 80 * K, 701, 14, 1);
        AddGauge(World, 215 + 80 * K, 701, 20, 1, K % 2 == 0);
    }
    // The leading :: on the two stair calls below looks the name up at global scope, so a member
    // function of that name would not be picked.
    AddCatwalk(World, 230, 920, 40, 300, 38);
    ::AddStairs(World, 232, 868, 16, 13, 2, Grey);
    ::AddStairs(World, 512, 868, 16, 13, 2, Grey);
    // Unlike the fan bay's spills, these two puddles get no hazard box, so walking through them
    // costs no health in FloorOneTick.
    AddPuddle(World, 280, 860, 30, 18, false);
    AddPuddle(World, 380, 720, 24, 14, false);
    AddRig(205, 720, 3);
    AddRig(380, 850, 1);
    AddRig(500, 720, 2);
    AddRig(300, 935, 1);
    AddBarrel(World, 530, 900, BarrelBlue);
    AddBarrel(World, 538, 906, BarrelBlue);
    AddCrate(World, 450, 905, 0, 9, CrateBrown);
    PlacePoster(World, PosterMotivation);
    PlaceSign(World, SignCoolant);

    // Supply closet.
    AddShelves(World, 602, 852, 70, 0);
    AddShelves(World, 662, 775, 70, 2);
    AddCrate(World, 610, 775, 0, 8, CrateBrown);
    AddCrate(World, 612, 783, 0, 6, CrateTan);
    // Stacked on the size 8 crate at (610, 775) and inset by one step on each side.
    AddCrate(World, 611, 776, 8, 6, FColor(160, 120, 70));

    // Fan bay.
    AddRoundVent(World, 280, 1299, 50, 40, 0, FColor(100, 220, 255));
    AddRoundVent(World, 420, 1299, 50, 40, 0, FColor(100, 220, 255));
    AddTank(World, 270, 1150, 15, 40, FanTank, 0.6f);
    AddTank(World, 470, 1150, 15, 40, FanTank, 0.6f);
    AddTank(World, 270, 1230, 15, 40, FanTank, 0.6f);
    AddTank(World, 470, 1230, 15, 40, FanTank, 0.6f);
    AddCrate(World, 360, 1100, 0, 10, FanCrate);
    AddCrate(World, 400, 1260, 0, 10, FanCrate);
    // One table row drives the visible puddle, the damage volume and the light, so moving a spill
    // keeps all three together.
    for (const FSpill& Spill : Spills)
    {
        const int32 Width = Spill.X1 - Spill.X0;
        const int32 Depth = Spill.Y1 - Spill.Y0;
        AddPuddle(World, Spill.X0, Spill.Y0, Width, Depth, true);
        // The height range is tested against a point 60 units below the player's location, so -50
        // to 90 catches locations between 10 and 150 high. The first spill becomes a box from
        // (2400, 11000) to (2680, 11200).
        HazardBoxes.Add(
            FBox(FVector(10.0 * Spill.X0, 10.0 * Spill.Y0, -50.0), FVector(10.0 * Spill.X1, 10.0 * Spill.Y1, 90.0)));
        // Hangs over the middle of the puddle: the first spill is 28 by 20 steps, giving (2540,
        // 11100, 40). The halves are integer divisions, so an odd size would shift the light by
        // half a step.
        SpawnPointLight(World, FVector(10.0 * (Spill.X0 + Width / 2), 10.0 * (Spill.Y0 + Depth / 2), 40.0),
                        FColor(80, 200, 255), 20.0f, 400.0f, false);
    }
    PlaceSign(World, SignForeman);
    PlacePoster(World, PosterLeadership);

    // Elevator: the call panel beside the doors.
    SpawnFacingShape(World, 400, 1408, 0, 6, 2, 16, 0, CallPanelSample);
    PlaceSign(World, SignElevator);

    // These locations are already world units and must not be multiplied by ten like the grid
    // positions above.
    for (const FPickupPlacement& Pickup : Pickups)
    {
        AZDPickup::SpawnPickup(World, Pickup.Kind, Pickup.Location, Pickup.WeaponIndex);
    }
}
