// The two bosses' attacks. The Boss fans out bolts, slams the floor and calls minions; the fan
// boss lobs rockets and blows a gale (or, once low, a suction) that ends in an overheat.
#include "ZDEnemy.h"

#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Zandrel.h"
#include "ZDCharacter.h"
#include "ZDDebrisSystem.h"
#include "ZDFlash.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDProjectile.h"
#include "ZDVoxelVolume.h"
#include "ZDWeapons.h"

namespace
{
// Within this horizontal distance the Boss slams instead of firing; it needs no sight for it.
constexpr float SlamReach = 520.0f;
// Wider than SlamReach by 130, so a player who sets off the slam from the edge of that reach still
// has to back away during the wind-up to get clear.
constexpr float SlamHurtRadius = 650.0f;
// A player whose location is this high or higher is in the air above the shock wave.
constexpr float SlamHurtTop = 180.0f;

constexpr float WindReach = 2600.0f;
// Cosine of the wind cone's half angle.
constexpr float WindCone = 0.55f;
// Within this distance the suction feeds the player to the blades.
constexpr float BladeReach = 330.0f;
// Damage per second of the blades; 20 a frame at 60 frames a second.
constexpr float BladeDamageRate = 1200.0f;
constexpr float WindTimeTotal = 2.8f;
constexpr float OverheatTimeTotal = 3.5f;
// Shared by the rocket's parameters and by the arc worked out in FanRocketVelocity; the two must
// agree or the rockets land short or long.
constexpr float RocketGravity = 980.0f;

const FLinearColor WindDebrisColor(0.75f, 0.95f, 1.0f, 1.0f);
const FLinearColor OverheatRed(1.0f, 0.15f, 0.05f, 1.0f);

// Both bosses' shots do 8 damage.
FZDProjectileParams BossShot(const FLinearColor& Color, float Size, float Impact, float Gravity)
{
    return MakeEnemyShot(Color, Size, 8.0f, Impact, Gravity);
}

FZDProjectileParams BossBolt(const FLinearColor& Color)
{
    return BossShot(Color, 28.0f, 22.0f, 0.0f);
}

FZDProjectileParams FanRocket()
{
    return BossShot(FLinearColor(0.7f, 0.95f, 1.0f, 1.0f), 26.0f, 18.0f, RocketGravity);
}

FVector Horizontal(const FVector& V)
{
    return FVector(V.X, V.Y, 0.0);
}
}

// Solves for the launch velocity that drops a rocket on Target. Flight time is the horizontal
// distance at 1100 units a second, and the upward part makes up the height difference plus the
// fall in that time. For a target 2200 ahead at the same height this gives a time of 2, 1100
// forward and 980 up.
FVector FanRocketVelocity(const FVector& Muzzle, const FVector& Target)
{
    const FVector Delta = Target - Muzzle;
    // The lower bound keeps the divisions below away from zero when the target is straight above
    // or below; past 2420 units the upper bound makes the rocket fly faster instead of longer.
    const double Time = FMath::Clamp(Delta.Size2D() / 1100.0, 0.5, 2.2);
    return FVector(Delta.X / Time, Delta.Y / Time, Delta.Z / Time + 0.5 * RocketGravity * Time);
}

namespace
{
// Changes the material and leaves the AccentColor field alone, so the field can serve as the
// colour to go back to after an overheat.
void SetAccentColor(AZDEnemy& Enemy, const FLinearColor& Color)
{
    const TArray<TObjectPtr<UMaterialInstanceDynamic>>& Mats = Enemy.GetMats();
    if (Mats.IsValidIndex(ZDEnemySlot::Accent) && Mats[ZDEnemySlot::Accent])
    {
        Mats[ZDEnemySlot::Accent]->SetVectorParameterValue(FName(TEXT("Color")), Color);
    }
}

void PlayAtBoss(const AZDEnemy& Boss, const TCHAR* Sound, float Volume, float Pitch)
{
    PlaySfxAt(&Boss, Sound, Boss.GetActorLocation(), Volume, 0.0f, Pitch);
}

void BossVolley(AZDEnemy& Boss, AZDCharacter* Player)
{
    UWorld* World = Boss.GetWorld();
    if (!Player || !World)
    {
        return;
    }
    const FVector Muzzle = Boss.GetActorLocation() + Boss.GetActorForwardVector() * (Boss.Radius + 30.0f) +
                           FVector(0.0, 0.0, 0.3f * Boss.HalfHeight);
    const FVector ToEye = Player->GetPawnViewLocation() - FVector(0.0, 0.0, 30.0) - Muzzle;
    const FVector Aim = ToEye.SizeSquared() < 1e-8 ? FVector::ZeroVector : ToEye.GetUnsafeNormal();

    // Taken when the volley goes off, so fury during the wind-up already widens it.
    const bool bFurious = Boss.bEnraged;
    const int32 Count = bFurious ? 9 : 5;
    const float Step = bFurious ? 7.0f : 9.0f;
    const float BoltSpeed = bFurious ? 1500.0f : 1250.0f;
    for (int32 Shot = 0; Shot < Count; ++Shot)
    {
        // Centres the fan on the aim: 5 bolts at 9 degrees give -18, -9, 0, 9 and 18, and the 9
        // furious ones at 7 degrees span -28 to 28. Both counts are odd, so one bolt goes straight
        // along the aim.
        const float Angle = (float(Shot) - float(Count - 1) * 0.5f) * Step;
        const FVector Velocity = Aim.RotateAngleAxis(Angle, FVector(0.0, 0.0, 1.0)) * BoltSpeed;
        AZDProjectile::SpawnProjectile(World, BossBolt(Shot % 2 == 0 ? Boss.BodyColor : Boss.AccentColor), Muzzle,
                                       Velocity, &Boss);
    }
    PlaySfxAt(&Boss, TEXT("SFX_EnemyShoot"), Muzzle, 1.0f, 0.05f, 0.6f);
    AZDFlash::Spawn(World, Muzzle, Boss.BodyColor, 30.0f, 120.0f, 0.2f, true);
}

void BossCallMinions(AZDEnemy& Boss)
{
    // Set before the room is checked, so a boss without a room also waits out the full interval
    // before its next call.
    Boss.MinionTimer = Boss.bEnraged ? 9.0f : 13.0f;
    UWorld* World = Boss.GetWorld();
    const int32 Room = Boss.RoomIndex;
    AZDLevel* Level = AZDLevel::FindLevel(World);
    // A boss from the console belongs to no room, and minions need a room to stand in and to
    // be counted by.
    if (Level && Level->Rooms.IsValidIndex(Room))
    {
        const int32 Count = Boss.bEnraged ? 4 : 3;
        for (int32 Minion = 0; Minion < Count; ++Minion)
        {
            Level->QueueSpawn(EZDEnemyKind::Bitling, Level->RandomRoomPoint(Room, 500.0f), Room, 0.2f * float(Minion));
        }
    }
    PlayAtBoss(Boss, TEXT("SFX_Chirp"), 1.0f, 0.5f);
    if (AZDGameMode* Mode = GetZDGameMode(World))
    {
        Mode->AddPopup(TEXT("MINIONS, ATTACK!"), Boss.GetActorLocation() + FVector(0.0, 0.0, Boss.HalfHeight + 60.0f),
                       Boss.AccentColor, 1.3f, false);
    }
}

// One frame of the gale (mode 1) or the suction (mode 2).
void FanBoyBlow(AZDEnemy& Fan, float DeltaTime, AZDCharacter* Player)
{
    const bool bSuction = Fan.AttackMode == 2;
    UWorld* World = Fan.GetWorld();
    Fan.FanSpeed = 2400.0f;
    Fan.WindTime -= DeltaTime;

    const FVector Location = Fan.GetActorLocation();
    const FVector Forward = Horizontal(Fan.GetActorForwardVector()).GetSafeNormal();
    if (Player && World)
    {
        const FVector PlayerLocation = Player->GetActorLocation();
        const FVector Offset = Horizontal(PlayerLocation - Location);
        const double Reach = Offset.Size();
        const FVector Toward = Reach < 1e-4 ? FVector::ZeroVector : Offset / Reach;
        // Both vectors are horizontal, so height doesn't count; the cone reaches about 57 degrees
        // to either side. A player exactly above or below has a zero Toward, which fails the test.
        if (FVector::DotProduct(Toward, Forward) > WindCone && Reach < WindReach)
        {
            FCollisionQueryParams Query(FName(TEXT("ZDGale")), false, &Fan);
            Query.AddIgnoredActor(Player);
            FHitResult Hit;
            const FVector Start = Location + FVector(0.0, 0.0, 0.5f * Fan.HalfHeight);
            // Cover between them stops the wind and the blades alike.
            if (!World->LineTraceSingleByChannel(Hit, Start, PlayerLocation, ECC_Visibility, Query))
            {
                // Fades from 2600 at the boss to 900 at the edge of WindReach. Halfway, at 1300,
                // the gale pushes with 1750 and the suction, with its negative sign, pulls with
                // 1225.
                const float Strength = (WindReach - 0.6538461538f * float(Reach)) * (bSuction ? -0.7f : 1.0f);
                Player->PushVelocity += Toward * Strength;
                if (bSuction && Reach < BladeReach)
                {
                    // A rate, so the blades kill equally fast at any frame rate.
                    Player->PlayerTakeHit(BladeDamageRate * DeltaTime, Location);
                    Player->PushVelocity += Toward * (60000.0f * DeltaTime);
                }
            }
        }
    }

    // The stream shows whether or not it reaches the player.
    if (AZDDebrisSystem* Debris = AZDDebrisSystem::Get(World))
    {
        const FVector Side(-Forward.Y, Forward.X, 0.0);
        for (int32 Piece = 0; Piece < 3; ++Piece)
        {
            const float Spread = AZDEnemy::RandomInRange(-700.0f, 700.0f);
            const float Rise = AZDEnemy::RandomInRange(20.0f, 260.0f);
            FVector Position;
            FVector Velocity;
            if (bSuction)
            {
                Position = Location + Forward * 2200.0 + Side * (2.0f * Spread) + FVector(0.0, 0.0, Rise);
                Velocity = (Location - Position).GetSafeNormal() * 2400.0 + FVector(0.0, 0.0, 300.0);
            }
            else
            {
                Position = Location + Forward * 120.0 + FVector(0.0, 0.0, Rise);
                Velocity = Forward * 2400.0 + Side * (1.2f * Spread) + FVector(0.0, 0.0, 300.0);
            }
            Debris->Spawn(Position, Velocity, 5.0f, WindDebrisColor);
        }
    }

    if (Fan.WindTime <= 0.0f)
    {
        // From here FanBoyAttack takes its overheat branch, and EnemyTakeDamage triples head hits
        // for as long as this stays above zero.
        Fan.OverheatTime = OverheatTimeTotal;
        Fan.BarkCooldown = 0.0f;
        Fan.BarkText = TEXT("OVERHEATING! OVERHEATING!");
        Fan.BarkAge = 0.0f;
        PlayAtBoss(Fan, TEXT("SFX_Deflate"), 0.9f, 0.6f);
        if (AZDGameMode* Mode = GetZDGameMode(World))
        {
            Mode->ShowCenterText(TEXT("HE'S OVERHEATING! SHOOT THE FAN IN HIS FACE FOR TRIPLE DAMAGE!"), 3.0f);
        }
    }
}

void FanBoyRocketSalvo(AZDEnemy& Fan, AZDCharacter* Player, bool bLow)
{
    UWorld* World = Fan.GetWorld();
    if (!Player || !World)
    {
        return;
    }
    const FVector Muzzle = Fan.GetActorLocation() + Fan.GetActorForwardVector() * (Fan.Radius + 40.0f) +
                           FVector(0.0, 0.0, 0.6f * Fan.HalfHeight);
    const FVector Target = Player->GetActorLocation();
    const int32 Count = bLow ? 5 : 3;
    for (int32 Rocket = 0; Rocket < Count; ++Rocket)
    {
        // Each rocket gets its own point near where the player is now, with no lead for movement,
        // and its own arc to it.
        const FVector Aim = Target + RandomUnitVector() * 250.0;
        AZDProjectile::SpawnProjectile(World, FanRocket(), Muzzle, FanRocketVelocity(Muzzle, Aim), &Fan);
    }
    PlaySfxAt(&Fan, TEXT("SFX_EnemyShoot"), Muzzle, 0.9f, 0.05f, 0.7f);
}
}


// Runs as a small state machine. WindUp at zero or above means an attack is being prepared and
// AttackMode says which; below zero the boss is free to call minions or choose the next attack.
// Minions come first, and a call uses up that frame without resetting AttackTimer.
void AZDEnemy::BossAttack(float DeltaTime, AZDCharacter* Player, float Distance, bool bInSight)
{
    AttackTimer -= DeltaTime;
    MinionTimer -= DeltaTime;
    bWindingUp = WindUp >= 0.0f;

    if (WindUp >= 0.0f)
    {
        WindUp -= DeltaTime;
        // The countdown crosses zero in one frame, and the attack goes off there; from the next
        // frame the negative value counts as idle.
        if (WindUp < 0.0f)
        {
            if (AttackMode == 1)
            {
                BossSlam(Player);
            }
            else
            {
                BossVolley(*this, Player);
            }
        }
        return;
    }

    if (MinionTimer <= 0.0f)
    {
        BossCallMinions(*this);
        return;
    }
    if (AttackTimer > 0.0f)
    {
        return;
    }
    if (Distance < SlamReach)
    {
        AttackMode = 1;
        WindUp = bEnraged ? 0.45f : 0.65f;
        // Runs from the start of the wind-up, not from the blow: a calm slam spends 0.65 of these
        // 2 seconds winding up, which leaves about 1.35 until the next attack can begin.
        AttackTimer = bEnraged ? 1.4f : 2.0f;
        PlayAtBoss(*this, TEXT("SFX_Inflate"), 0.6f, 1.6f);
        return;
    }
    // Out of sight the run-out timer waits, so the volley comes the first frame the player shows.
    if (!bInSight)
    {
        return;
    }
    AttackMode = 0;
    WindUp = 0.55f;
    AttackTimer = bEnraged ? 1.6f : 2.3f;
    PlayAtBoss(*this, TEXT("SFX_Chirp"), 0.8f, 0.55f);
}

void AZDEnemy::BossSlam(AZDCharacter* Player)
{
    UWorld* World = GetWorld();
    const FVector Location = GetActorLocation();
    // A fixed world height, not the boss's own, so the shock wave and the crater sit near world
    // zero wherever the boss's centre is.
    const FVector Center(Location.X, Location.Y, 10.0);
    for (int32 Ring = 0; Ring < 3; ++Ring)
    {
        AZDFlash::Spawn(World, Center, Ring == 1 ? AccentColor : BodyColor, 50.0f, 700.0f + 150.0f * float(Ring),
                        0.35f + 0.1f * float(Ring), false);
    }
    PlaySfxAt(this, TEXT("SFX_Explosion"), Center, 1.0f, 0.0f, 0.7f);
    PlaySfxAt(this, TEXT("SFX_BruteStep"), Center, 1.0f, 0.0f, 0.6f);
    AZDVoxelVolume::CarveInRadius(World, Center, 200.0f, FVector(0.0, 0.0, -1.0), 60);
    if (!Player)
    {
        return;
    }
    Player->AddShake(0.8f);
    const FVector PlayerLocation = Player->GetActorLocation();
    // Measured at impact, not when the wind-up began, so running out or jumping in time avoids the
    // damage. Cover does not, as nothing is traced.
    if (Horizontal(PlayerLocation - Center).Size() < SlamHurtRadius && PlayerLocation.Z < SlamHurtTop)
    {
        Player->PlayerTakeHit(bEnraged ? 20.0f : 14.0f, Location);
    }
}

// The phases are tested in the order overheat, wind, wind-up, waiting, and a phase that is running
// returns before the later ones. A wind attack goes through wind-up, WindTime and OverheatTime
// before the boss waits again; a salvo goes from its wind-up straight back to waiting.
void AZDEnemy::FanBoyAttack(float DeltaTime, AZDCharacter* Player, float /*Distance*/, bool bInSight)
{
    const bool bLow = Health < 0.5f * MaxHealth;
    UWorld* World = GetWorld();
    AZDGameMode* Mode = GetZDGameMode(World);
    const float Now = World ? World->GetTimeSeconds() : 0.0f;
    AttackTimer -= DeltaTime;

    // bEnraged serves as a latch, so the banner shows once however often this runs below half
    // health.
    if (bLow && !bEnraged)
    {
        bEnraged = true;
        if (Mode)
        {
            Mode->AddBanner(TEXT("FAN-BOY SWITCHED TO REVERSE!"), ZDColors::Cyan, 2.5f, true);
        }
        BarkCooldown = 0.0f;
        EnemySayBark(BarksFanBoy, 1.0f);
    }

    if (OverheatTime > 0.0f)
    {
        OverheatTime -= DeltaTime;
        FanSpeed = InterpFloatTo(FanSpeed, 0.0f, DeltaTime, 3.0f);
        // Maps the sine to the range 0 to 1, about two pulses a second between the boss's own
        // accent and red.
        const float Throb = FMath::Sin(12.0f * Now) * 0.5f + 0.5f;
        SetAccentColor(*this, AccentColor + (OverheatRed - AccentColor) * Throb);
        bWindingUp = false;
        if (OverheatTime <= 0.0f)
        {
            SetAccentColor(*this, AccentColor);
            // The timer has been running down through the whole overheat, so it is set afresh to
            // give a pause before the next attack.
            AttackTimer = 1.2f;
        }
        return;
    }

    if (WindTime > 0.0f)
    {
        FanBoyBlow(*this, DeltaTime, Player);
        return;
    }

    if (WindUp >= 0.0f)
    {
        bWindingUp = true;
        WindUp -= DeltaTime;
        if (AttackMode != 0)
        {
            FanSpeed = InterpFloatTo(FanSpeed, 2400.0f, DeltaTime, 2.0f);
            Flash = FMath::Sin(20.0f * Now) * 0.5f + 0.5f;
        }
        if (WindUp < 0.0f)
        {
            if (AttackMode != 0)
            {
                WindTime = WindTimeTotal;
                PlayAtBoss(*this, TEXT("SFX_Rocket"), 1.0f, 0.5f);
                AttackTimer = 1.0f;
            }
            else
            {
                FanBoyRocketSalvo(*this, Player, bLow);
                AttackTimer = bLow ? 1.8f : 2.4f;
            }
        }
        return;
    }

    FanSpeed = InterpFloatTo(FanSpeed, 700.0f, DeltaTime, 2.0f);
    if (AttackTimer > 0.0f)
    {
        return;
    }
    ++FanAttackCount;
    // Every third attack is wind if the player is in sight. Without sight that turn goes to
    // rockets and the count still moves on, so the next chance is three attacks later.
    if (FanAttackCount % 3 != 0 || !bInSight)
    {
        AttackMode = 0;
        WindUp = 0.5f;
        if (ZDRandUnit() < 0.3f)
        {
            EnemySayBark(BarksFanBoy, 1.0f);
        }
        return;
    }
    // Below half health the winds alternate: attack 3 gives 1, a gale, attack 6 gives 2, a
    // suction, and attack 9 a gale again. With more health every wind is a gale. The choice is
    // kept in AttackMode, so losing health during the wind-up doesn't change it.
    const bool bSuction = bLow && (FanAttackCount / 3) % 2 == 0;
    AttackMode = bSuction ? 2 : 1;
    WindUp = 1.4f;
    BarkCooldown = 0.0f;
    BarkText = bSuction ? TEXT("SUCK IT UP, DOT!") : TEXT("FEEL THE BREEZE!");
    BarkAge = 0.0f;
    PlayAtBoss(*this, TEXT("SFX_Inflate"), 0.8f, 1.5f);
    if (Mode)
    {
        Mode->ShowCenterText(bSuction ? TEXT("SUCTION! RUN AWAY FROM THE BLADES OR GET BEHIND COVER!")
                                      : TEXT("GALE BLAST! GET BEHIND A TANK OR DASH (SHIFT) OUT OF THE WIND!"),
                             2.5f);
    }
}

