// Death and the burst under the game's own game mode: popups, score, the dying animations,
// the debris of the burst and the neighbours' reactions to the corpse.
#include "EnemyDamageTestKit.h"
#include "EnemyTestWorld.h"

#include "Audio/EngineAudio.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "Components/BoxComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Kismet/GameplayStatics.h"
#include "ZDCharacter.h"
#include "ZDDebrisSystem.h"
#include "ZDFlash.h"
#include "ZDGameMode.h"
#include "ZDWeapons.h"
#include "Zandrel.h"

namespace
{
// Far from anything the level builds.
const FVector Yard(60000.0, 60000.0, 0.0);
// Added to an enemy's location to give a hit point out of reach of its body voxels.
const FVector Above(0.0, 0.0, 5000.0);

// The result is the first match in array order and points into Mode.Popups, so use it before
// anything adds or removes popups. It is null when no popup carries the text.
const FZDPopup* FindPopup(const AZDGameMode& Mode, const TCHAR* Text)
{
    for (const FZDPopup& Popup : Mode.Popups)
    {
        if (Popup.Text == Text)
        {
            return &Popup;
        }
    }
    return nullptr;
}
}

// The enemy world under the game mode (no game instance: no title, no intro).
class EnemyDeath : public EnemyWorld
{
protected:
    // The recording device goes in before the map starts, so that sounds played from the first
    // moment are recorded. A failed ASSERT here also keeps the test body from running, so the
    // tests may use Mode() without a check.
    void SetUp() override
    {
        ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
        Audio = FEngineAudio::InstallRecordingDevice();
        ASSERT_TRUE(Harness.StartMap(TEXT("Main"), AZDGameMode::StaticClass()));
        ASSERT_NE(Mode(), nullptr);
        // Seeding comes last: random numbers drawn while the map starts then can't shift the ones
        // a test draws.
        ZDSeedRand(1);
    }

    AZDGameMode* Mode() const { return Harness.GetGameMode<AZDGameMode>(); }

    // Offset is relative to Yard. The zero rotation lines the body's axes up with the world's
    // whatever way it was spawned facing. Null is passed on to the caller, which must check it.
    AZDEnemy* SpawnAt(EZDEnemyKind Kind, const FVector& Offset = FVector::ZeroVector)
    {
        AZDEnemy* Enemy = SpawnAwake(Kind, Yard + Offset);
        if (Enemy)
        {
            Enemy->SetActorRotation(FRotator::ZeroRotator);
        }
        return Enemy;
    }

    // One more than the current health is enough without a multiplier: a grunt at 4 takes 5.
    // INDEX_NONE names no voxel, so neither the head nor the weak spot rule comes into play.
    // Direction need not have unit length.
    void Kill(AZDEnemy& Enemy, const FVector& Direction = FVector(1.0, 0.0, 0.0))
    {
        // Hit from far above the body, so nothing is chipped.
        Enemy.EnemyTakeDamage(Enemy.EnemyLocation() + Above, Direction, Enemy.Health + 1.0f, 0.0f, INDEX_NONE);
    }
};

TEST_F(EnemyDeath, HeadBonkShowsItsPopupAndFiveGoldStarsAndASecondHeadShotKills)
{
    AZDEnemy* Grunt = SpawnAt(EZDEnemyKind::Grunt);
    ASSERT_NE(Grunt, nullptr);
    const int32 Head = FirstVoxelOfPart(*Grunt, ZDEnemyPart::Head);
    ASSERT_NE(Head, INDEX_NONE);
    // Flashes already lit, such as the story floor's pickups appearing, are not stars.
    TSet<AZDFlash*> FlashesBefore;
    for (TActorIterator<AZDFlash> It(World()); It; ++It)
    {
        FlashesBefore.Add(*It);
    }
    Grunt->EnemyTakeDamage(Grunt->EnemyVoxelWorldPoint(Head), FVector(1.0, 0.0, 0.0), 1.4f, 0.0f, Head);
    // The head doubles the shot: 1.4 becomes 2.8 and leaves 1.2 of the grunt's 4. A second shot of
    // the same size is therefore enough to kill it, which the end of the test relies on.
    EXPECT_NEAR(Grunt->Health, 4.0f - 2.8f, 1e-5);

    const FZDPopup* Bonk = FindPopup(*Mode(), TEXT("BONK!"));
    ASSERT_NE(Bonk, nullptr);
    EXPECT_TRUE(Bonk->bBurst);
    EXPECT_EQ(Bonk->Color, ZDColors::Gold);
    // The word floats 72 units above the head pivot. B is also the centre of the stars checked
    // below.
    const FVector B = Grunt->GetPivots()[ZDEnemyPart::Head]->GetComponentLocation() + FVector(0.0, 0.0, 8.0 * 9.0);
    EXPECT_NEAR(FVector::Dist(Bonk->Location, B), 0.0, 1e-3);
    TArray<FVector> Stars;
    for (TActorIterator<AZDFlash> It(World()); It; ++It)
    {
        if (!FlashesBefore.Contains(*It))
        {
            Stars.Add(It->GetActorLocation());
        }
    }
    ASSERT_EQ(Stars.Num(), 5);
    for (const FVector& Star : Stars)
    {
        // A distance of 30 together with an unchanged height puts the stars on a flat ring around
        // the word.
        EXPECT_NEAR(FVector::Dist(Star, B), 30.0, 1e-3);
        EXPECT_NEAR(Star.Z, B.Z, 1e-3);
    }
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Boing")), 1);
    // The bonk alone is not a kill, so nothing has been reported to the score yet.
    EXPECT_EQ(Mode()->Pops, 0);

    // The hit voxel is gone; the next head voxel takes the second shot.
    const int32 NextHead = FirstVoxelOfPart(*Grunt, ZDEnemyPart::Head);
    ASSERT_NE(NextHead, INDEX_NONE);
    Grunt->EnemyTakeDamage(Grunt->EnemyVoxelWorldPoint(NextHead), FVector(1.0, 0.0, 0.0), 1.4f, 0.0f, NextHead);
    EXPECT_EQ(Grunt->LifeState, 2);
    EXPECT_EQ(Mode()->Pops, 1);
    // Exactly the grunt's points: neither the bonk nor the head shot adds a bonus.
    EXPECT_EQ(Mode()->Score, Grunt->Points);
}

TEST_F(EnemyDeath, TheFanShowsItsWeakSpotOnlyWhileOverheating)
{
    AZDEnemy* Fan = SpawnAt(EZDEnemyKind::FanBoy);
    ASSERT_NE(Fan, nullptr);
    const int32 Face = FirstVoxelOfPart(*Fan, ZDEnemyPart::Head);
    ASSERT_NE(Face, INDEX_NONE);
    // A cool fan gets no multiplier, so 2 damage costs 2 health and shows no word.
    Fan->EnemyTakeDamage(Fan->EnemyVoxelWorldPoint(Face), FVector(1.0, 0.0, 0.0), 2.0f, 0.0f, Face);
    EXPECT_EQ(FindPopup(*Mode(), TEXT("WEAK SPOT!")), nullptr);
    EXPECT_NEAR(Fan->MaxHealth - Fan->Health, 2.0f, 1e-4);

    // Set by hand to put the fan in its overheating state. No frame is stepped before the next
    // hit, so the time can't run out in between.
    Fan->OverheatTime = 1.0f;
    const int32 Blade = FirstVoxelOfPart(*Fan, ZDEnemyPart::Top);
    ASSERT_NE(Blade, INDEX_NONE);
    const FVector HitPoint = Fan->EnemyVoxelWorldPoint(Blade);
    Fan->EnemyTakeDamage(HitPoint, FVector(1.0, 0.0, 0.0), 2.0f, 0.0f, Blade);
    // The loss adds up over both hits: 2 from the first and 2 * 3 = 6 from the overheated one.
    EXPECT_NEAR(Fan->MaxHealth - Fan->Health, 8.0f, 1e-4);
    const FZDPopup* Weak = FindPopup(*Mode(), TEXT("WEAK SPOT!"));
    ASSERT_NE(Weak, nullptr);
    EXPECT_EQ(Weak->Color, ZDColors::Red);
    // This word appears exactly at the hit point, unlike the bonk, which is placed from the head
    // pivot.
    EXPECT_EQ(Weak->Location, HitPoint);
    EXPECT_EQ(FindPopup(*Mode(), TEXT("BONK!")), nullptr);
}

struct FDeathCase
{
    EZDEnemyKind Kind;
    // The burst comes in the frame the dying time passes this.
    float BurstTime;
    bool bBig;
};

// Runs one enemy of each listed kind through the same steps: chip it, kill it, then step frame by
// frame until its actor is gone. The values sampled before the last step are then checked against
// the table and the burst's debris.
TEST_F(EnemyDeath, EachKindDiesOnItsTimelineAndBurstsIntoItsRemainingVoxels)
{
    using K = EZDEnemyKind;
    const FDeathCase Cases[] = {
        {K::Bitling, 0.04f, false}, {K::Grunt, 0.22f, false}, {K::Zapper, 0.22f, false}, {K::Zipper, 1.0f, false},
        {K::Chonk, 0.75f, true},    {K::Boss, 1.6f, true},    {K::FanBoy, 1.6f, true},
    };
    const AZDCharacter* Player = Cast<AZDCharacter>(UGameplayStatics::GetPlayerPawn(World(), 0));
    for (const FDeathCase& Case : Cases)
    {
        SCOPED_TRACE(int32(Case.Kind));
        AZDEnemy* Enemy = SpawnAt(Case.Kind);
        ASSERT_NE(Enemy, nullptr);
        // A few voxels chipped first: the burst throws only what is left.
        Enemy->EnemyTakeDamage(Enemy->EnemyLocation(), FVector(1.0, 0.0, 0.0), 0.0f, 12.0f, INDEX_NONE);
        // Counted before the kill, which chips nothing itself, so this is the number of cubes the
        // burst must throw.
        const int32 Remaining = CountSolidVoxels(*Enemy);
        ASSERT_GT(Remaining, 0);
        ASSERT_LT(Remaining, Enemy->Solid.Num());
        const FVector Start = Enemy->GetActorLocation();
        // Copied now because the enemy no longer exists when the popup and the debris are checked.
        const FLinearColor Color = Enemy->BodyColor;
        const float HalfHeight = Enemy->HalfHeight;
        const float VoxelSize = Enemy->VoxelSize;
        const int32 PopsBefore = Mode()->Pops;
        Kill(*Enemy, FVector(0.0, 2.0, 0.0));
        ASSERT_EQ(Enemy->LifeState, 2);
        EXPECT_EQ(Mode()->Pops, PopsBefore + 1);

        // The weak pointer turns invalid when the burst destroys the actor. The raw pointer may be
        // read only while it is valid, hence the test at the top of the loop. The frame limit
        // turns a body that doesn't burst into a failure instead of an endless loop.
        TWeakObjectPtr<AZDEnemy> Weak(Enemy);
        float LastTime = 0.0f;
        FVector LastLocation = Start;
        FVector LastScale = FVector::OneVector;
        bool bSquashed = false;
        bool bStretched = false;
        float MaxSwell = 1.0f;
        int32 Frames = 0;
        while (Weak.IsValid() && Frames < 5000)
        {
            // Sampled before the step, so after the loop these hold the state at the start of the
            // frame in which the body burst.
            LastTime = Enemy->StateTime;
            LastLocation = Enemy->GetActorLocation();
            LastScale = Enemy->GetBodyRoot()->GetRelativeScale3D();
            // The poses last a short time, so each flag stays set once its exact scale has been
            // seen in some frame.
            bSquashed |= LastScale.Equals(FVector(1.35, 1.35, 0.6), 1e-5);
            bStretched |= LastScale.Equals(FVector(0.75, 0.75, 1.45), 1e-5);
            MaxSwell = FMath::Max(MaxSwell, float(LastScale.Z));
            // Only the burst's debris is left to count after the frame it comes in.
            for (TActorIterator<AZDDebrisSystem> It(World()); It; ++It)
            {
                It->Destroy();
            }
            Harness.StepFrames(1);
            // Hit-stops cut short, so game time runs at the fixed step.
            Mode()->HitStopUntil = 0.0;
            UGameplayStatics::SetGlobalTimeDilation(World(), 1.0f);
            ++Frames;
        }
        ASSERT_FALSE(Weak.IsValid()) << "never burst";
        EXPECT_LE(LastTime, Case.BurstTime);
        // LastTime is one step older than the burst, so it may fall short of the burst time by up
        // to a frame. For the grunt the accepted range is 0.169 to 0.22.
        EXPECT_GE(LastTime, Case.BurstTime - 0.051f);
        // Body-voxel cubes only: the big kinds' explosion throws smaller sparks of its own.
        EXPECT_EQ(CountDebrisPieces(World(), VoxelSize), Remaining);
        EXPECT_EQ(Mode()->Pops, PopsBefore + 1) << "the score is reported once";

        ASSERT_GT(Mode()->Popups.Num(), 0);
        // The burst's word is the newest popup, as the loop ends right after the frame that added
        // it.
        const FZDPopup& Word = Mode()->Popups.Last();
        EXPECT_TRUE(Word.bBurst);
        EXPECT_EQ(Word.Color, Color);
        // The tolerance covers the movement during the last step, since LastLocation was read
        // before it.
        EXPECT_NEAR(Word.Location.Z, LastLocation.Z + HalfHeight, 5.0);
        // The word may come from the general list or from the callouts of the weapon the player
        // holds, so either source is accepted.
        bool bKnownWord = false;
        for (const TCHAR* PopWord : PopWords)
        {
            bKnownWord |= Word.Text == PopWord;
        }
        if (Player)
        {
            for (const TCHAR* Callout : GetWeaponDef(Player->CurrentWeapon).Callouts)
            {
                bKnownWord |= Word.Text == Callout;
            }
        }
        EXPECT_TRUE(bKnownWord) << TCHAR_TO_UTF8(*Word.Text);

        // Motion that is particular to a kind. The bitling falls to the default, as its burst
        // comes after just 0.04 seconds.
        switch (Case.Kind)
        {
        case K::Grunt:
        case K::Zapper:
            EXPECT_TRUE(bSquashed);
            EXPECT_TRUE(bStretched);
            break;
        case K::Zipper:
            // The spiral takes it well away from where it died.
            EXPECT_GT(FVector::Dist2D(LastLocation, Start), 20.0);
            EXPECT_LT(LastLocation.Z, Start.Z);
            break;
        case K::Chonk:
        case K::Boss:
        case K::FanBoy:
            // The big kinds blow up like a balloon before they burst, to more than 1.6 times their
            // height scale.
            EXPECT_GT(MaxSwell, 1.6f);
            break;
        default:
            break;
        }
    }
    // One pop for each of the seven cases; more are allowed.
    EXPECT_GE(CountPlaysOf(TEXT("SFX_Pop")), 7);
}

// The neighbours stand around the body so that one condition differs for each. Watcher and Walled
// are both 500 away and differ by the wall, while Distant is 1150 away. Fleer and Boss are awake
// and aware.
TEST_F(EnemyDeath, NeighboursReactToTheCorpse)
{
    AZDEnemy* Body = SpawnAt(EZDEnemyKind::Bitling);
    AZDEnemy* Watcher = SpawnAt(EZDEnemyKind::Grunt, FVector(500.0, 0.0, 0.0));
    AZDEnemy* Walled = SpawnAt(EZDEnemyKind::Grunt, FVector(0.0, 500.0, 0.0));
    AZDEnemy* Distant = SpawnAt(EZDEnemyKind::Grunt, FVector(-1150.0, 0.0, 0.0));
    AZDEnemy* Fleer = SpawnAt(EZDEnemyKind::Grunt, FVector(0.0, -500.0, 0.0));
    AZDEnemy* Boss = SpawnAt(EZDEnemyKind::Boss, FVector(-700.0, 0.0, 0.0));
    // Spawn, unlike SpawnAwake, leaves the enemy assembling.
    AZDEnemy* Waking = Spawn(EZDEnemyKind::Grunt, Yard + FVector(300.0, 300.0, 0.0));
    for (AZDEnemy* Enemy : {Body, Watcher, Walled, Distant, Fleer, Boss, Waking})
    {
        ASSERT_NE(Enemy, nullptr);
    }
    for (AZDEnemy* Sleeper : {Watcher, Walled, Distant})
    {
        Sleeper->SetUnawareActivity(1, {}, FVector::ZeroVector);
    }
    // A wall between the body and one of the sleepers.
    AActor* Wall = World()->SpawnActor<AActor>(Yard + FVector(0.0, 250.0, 100.0), FRotator::ZeroRotator);
    ASSERT_NE(Wall, nullptr);
    UBoxComponent* Box = NewObject<UBoxComponent>(Wall);
    // Profile and extent are set before RegisterComponent, so the collision shape is created with
    // them.
    Box->SetCollisionProfileName(TEXT("BlockAll"));
    Box->SetBoxExtent(FVector(300.0, 20.0, 300.0), false);
    Wall->SetRootComponent(Box);
    Box->RegisterComponent();
    // The actor had no root component when it was spawned, so the box has to be placed here. It
    // then spans Y 230 to 270 and X -300 to 300 from Yard, which cuts the line to Walled at Y 500
    // but not the one to Watcher along X.
    Box->SetWorldLocation(Yard + FVector(0.0, 250.0, 100.0));

    ScriptRand(100, 16383);
    // The neighbours react inside this call: no frame is stepped before the checks, so the fear
    // and panic times have not begun to run down.
    Kill(*Body);
    const FVector Corpse = Body->EnemyLocation();

    EXPECT_FLOAT_EQ(Watcher->Suspicion, 0.75f);
    EXPECT_EQ(Watcher->FocusPoint, Corpse);
    EXPECT_TRUE(Watcher->bUnaware) << "seeing a body makes it suspicious, not alert";
    EXPECT_FALSE(Watcher->BarkText.IsEmpty());
    EXPECT_FLOAT_EQ(Walled->Suspicion, 0.0f);
    EXPECT_TRUE(Walled->BarkText.IsEmpty());
    EXPECT_FLOAT_EQ(Distant->Suspicion, 0.0f);

    EXPECT_GE(Fleer->FearTime, 1.2f);
    EXPECT_GE(Fleer->PanicTime, 1.8f);
    EXPECT_LE(Fleer->PanicTime, 3.0f);
    EXPECT_FALSE(Fleer->BarkText.IsEmpty());
    EXPECT_GE(Boss->FearTime, 1.2f);
    // The boss takes fright like the grunt but does not panic.
    EXPECT_LE(Boss->PanicTime, 0.0f);
    EXPECT_TRUE(Boss->BarkText.IsEmpty()) << "the boss says nothing";
    EXPECT_LE(Waking->FearTime, 0.0f) << "an assembling enemy does not react";
}

TEST_F(EnemyDeath, ASleeperKilledWithOneHitScoresAndStaysUnaware)
{
    AZDEnemy* Sleeper = SpawnAt(EZDEnemyKind::Zapper);
    ASSERT_NE(Sleeper, nullptr);
    Sleeper->SetUnawareActivity(2, {}, FVector::ZeroVector);
    // The damage exceeds the health at once, so the sleeper dies without passing through the alert
    // state. The score must still count it.
    Kill(*Sleeper);
    EXPECT_EQ(Sleeper->LifeState, 2);
    EXPECT_TRUE(Sleeper->bUnaware);
    EXPECT_EQ(Mode()->Pops, 1);
    EXPECT_EQ(Mode()->Score, Sleeper->Points);
}
