// The automatic play test: the character fights its way through the level on its own, takes
// numbered screenshots and quits after a time limit. Runs on the real frame time, so hit-stop
// and slow motion do not slow it.
#include "ZDCharacter.h"

#include "Camera/CameraComponent.h"
#include "CollisionQueryParams.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Controller.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "UnrealClient.h"
#include "ZDEnemy.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDWeapons.h"

namespace
{
// RInterpTo turns the view by this rate times the frame time, so at 60 frames a second one tick
// closes 12 / 60, a fifth, of the angle that is left.
constexpr float AimSpeed = 12.0f;
constexpr float MoveScale = 0.6f;
// Closer than this the test backs off instead of strafing.
constexpr double BackOffDistance = 500.0;
constexpr float FireInterval = 0.05f;
constexpr float AimedEnough = 0.9f;
constexpr float SecondsPerGun = 6.0f;
constexpr float ActiveRoomPatience = 6.0f;
constexpr float IdlePatience = 2.5f;
constexpr float TeleportHeight = 120.0f;
constexpr float ShotInterval = 4.0f;
constexpr float TimeLimit = 600.0f;
// An arena sector only needs a short look.
constexpr float SectorTimeLimit = 30.0f;
constexpr int32 RoomCleared = 2;
constexpr int32 RoomActive = 1;
constexpr uint8 EnemyActive = 1;
}

// One step of the test. With an active enemy in plain sight it aims, moves, shoots and cycles
// guns; otherwise an idle timer runs and ends in a teleport. Screenshots and the quit check follow
// either branch, but need both a level and a game mode.
void AZDCharacter::TickAutotest(float DeltaSeconds)
{
    AutotestTime += DeltaSeconds;

    UWorld* World = GetWorld();
    AZDLevel* Level = AZDLevel::FindLevel(World);
    AZDGameMode* Mode = GetZDGameMode(World);
    if (!Level || !Mode)
    {
        return;
    }

    const FVector Here = GetActorLocation();
    const FVector Eye = Camera ? Camera->GetComponentLocation() : Here;
    FCollisionQueryParams Params(FName(TEXT("ZDAuto")));
    Params.AddIgnoredActor(this);
    AZDEnemy* Target = nullptr;
    FVector TargetLocation = FVector::ZeroVector;
    double TargetDistance = 1e9;
    for (AZDEnemy* Enemy : TActorRange<AZDEnemy>(World))
    {
        if (!Enemy || Enemy->LifeState != EnemyActive)
        {
            continue;
        }
        const FVector Location = Enemy->EnemyLocation();
        const double Distance = FVector::Dist(Here, Location);
        // The distance test comes first, so a line is traced just for enemies nearer than the best
        // so far. A blocked line leaves the earlier target in place.
        if (Distance < TargetDistance && !World->LineTraceTestByChannel(Eye, Location, ECC_Visibility, Params))
        {
            Target = Enemy;
            TargetLocation = Location;
            TargetDistance = Distance;
        }
    }

    if (Target)
    {
        AutotestIdle = 0.0f;
        if (AController* Control = GetController())
        {
            const FRotator Want = (TargetLocation - Eye).Rotation();
            Control->SetControlRotation(FMath::RInterpTo(Control->GetControlRotation(), Want, DeltaSeconds, AimSpeed));
        }
        // Height is dropped so that looking up or down does not slow the walk. Turning (X, Y) into
        // (Y, -X) gives a sideways step: facing (1, 0) it moves along (0, -1), to the left. At 600
        // units the player strafes, at 400 it backs away.
        const FVector Toward = FVector(TargetLocation.X - Here.X, TargetLocation.Y - Here.Y, 0.0).GetSafeNormal();
        AddMovementInput(TargetDistance < BackOffDistance ? -Toward : FVector(Toward.Y, -Toward.X, 0.0), MoveScale);

        AutotestFireTimer -= DeltaSeconds;
        const bool bCanAim = GetWeaponDef(CurrentWeapon).AimFov > 0.0f;
        bAimHeld = bCanAim;
        // FireWeapon does not test FireCooldown itself, so the wait between shots has to be kept
        // here. Guns with an aim view also wait until the sights are nearly up.
        if (AutotestFireTimer <= 0.0f && FireCooldown <= 0.0f && (!bCanAim || AimAlpha > AimedEnough))
        {
            FireWeapon();
            AutotestFireTimer = FireInterval;
        }

        // The wanted slot follows the clock: at 13 seconds 13 / 6 truncates to 2. SwitchWeapon
        // ignores guns that are not owned, so the current one then stays in hand.
        const int32 Slot = int32(AutotestTime / SecondsPerGun) % ZDWeaponCount;
        if (Slot != CurrentWeapon && PendingWeapon == -1)
        {
            SwitchWeapon(Slot);
        }
    }
    else
    {
        bAimHeld = false;
        AutotestIdle += DeltaSeconds;
        const TArray<FZDRoom>& Rooms = Level->Rooms;
        const int32 Current = Level->CurrentRoom;
        const bool bInActiveRoom = Rooms.IsValidIndex(Current) && Rooms[Current].State == RoomActive;
        if (AutotestIdle > (bInActiveRoom ? ActiveRoomPatience : IdlePatience))
        {
            AutotestIdle = 0.0f;
            const int32 Count = Rooms.Num();
            const int32 From = FMath::Max(Current, 0);
            int32 Destination = INDEX_NONE;
            // The search starts after the current room, wraps round and tries the starting room
            // last: with 4 rooms and From 2 the order is 3, 0, 1, 2. With no rooms the loop body
            // is skipped, which also avoids a modulo by zero.
            for (int32 Step = 1; Step <= Count && Destination == INDEX_NONE; ++Step)
            {
                const int32 Candidate = (From + Step) % Count;
                if (Rooms[Candidate].State != RoomCleared && Rooms[Candidate].Waves.Num() > 0)
                {
                    Destination = Candidate;
                }
            }
            if (Destination != INDEX_NONE)
            {
                TeleportToRoom(Destination);
            }
            else if (Count > 0 && Rooms.Last().State == RoomCleared)
            {
                // Half the sum of the edges is the middle, and 100 units per cell turn that half
                // into a factor of 50: edges 4 and 10 give 700.
                const FZDRoom& Last = Rooms.Last();
                TeleportTo(FVector(double(Last.X0 + Last.X1) * 50.0, double(Last.Y0 + Last.Y1) * 50.0, TeleportHeight),
                           GetActorRotation());
            }
        }
    }

    // The timer starts at zero, so the first complete tick already asks for a picture. File names
    // carry whole elapsed seconds, not a running count.
    AutotestShotTimer -= DeltaSeconds;
    if (AutotestShotTimer <= 0.0f)
    {
        AutotestShotTimer = ShotInterval;
        if (!FParse::Param(FCommandLine::Get(), TEXT("noshots")))
        {
            FScreenshotRequest::RequestScreenshot(FString::Printf(TEXT("autotest_%03d.png"), int32(AutotestTime)), false,
                                                  false);
        }
    }

    if (AutotestTime > TimeLimit || (Mode->Sector >= 2 && AutotestTime > SectorTimeLimit))
    {
        Mode->QuitGame();
    }
}
