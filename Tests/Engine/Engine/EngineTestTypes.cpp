/*
 * Overrides engine callbacks on a test game instance, pawn, game mode and actor so that they
 * append named entries to one shared list. A test can then check the order of calls by comparing
 * the indexes of two entries. The list and InitCount are static and nothing here resets them, so
 * what an earlier test logged stays until a caller clears it.
 */
#include "EngineTestTypes.h"

#include "Engine/World.h"
#include "GameFramework/PlayerStart.h"
#include "TimerManager.h"

// The list is built on first use and returned by reference, so callers can also empty it.
TArray<FString>& TestEvents()
{
    static TArray<FString> Events;
    return Events;
}

void LogTestEvent(const FString& Event)
{
    TestEvents().Add(Event);
}

int32 FindTestEvent(const FString& Event)
{
    return TestEvents().Find(Event);
}

int32 UTestGameInstance::InitCount = 0;

void UTestGameInstance::Init()
{
    Super::Init();
    ++InitCount;
    LogTestEvent(TEXT("GameInstance.Init"));
}

ATestPawn::ATestPawn()
{
    PrimaryActorTick.bCanEverTick = true;
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
}

void ATestPawn::PossessedBy(AController* NewController)
{
    Super::PossessedBy(NewController);
    LogTestEvent(TEXT("Pawn.PossessedBy"));
}

// Logs before calling Super, unlike the other pawn overrides, so events raised inside the base
// call come after this one.
void ATestPawn::PawnClientRestart()
{
    LogTestEvent(TEXT("Pawn.PawnClientRestart"));
    Super::PawnClientRestart();
}

void ATestPawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    Super::SetupPlayerInputComponent(PlayerInputComponent);
    LogTestEvent(TEXT("Pawn.SetupPlayerInputComponent"));
}

void ATestPawn::BeginPlay()
{
    Super::BeginPlay();
    LogTestEvent(TEXT("Pawn.BeginPlay"));
}

void ATestPawn::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // The old count is compared, so only the first tick logs while TickCount keeps rising.
    if (TickCount++ == 0)
    {
        LogTestEvent(TEXT("Pawn.FirstTick"));
    }
}

ATestGameMode::ATestGameMode()
{
    PrimaryActorTick.bCanEverTick = true;
    DefaultPawnClass = ATestPawn::StaticClass();
}

void ATestGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    Super::InitGame(MapName, Options, ErrorMessage);
    LogTestEvent(TEXT("GameMode.InitGame"));
}

AActor* ATestGameMode::ChoosePlayerStart_Implementation(AController* Player)
{
    ++ChooseCount;
    LogTestEvent(TEXT("GameMode.ChoosePlayerStart"));
    // Later calls return the same start, though ChooseCount and the log still record each request.
    if (!StartSpot)
    {
        StartSpot = GetWorld()->SpawnActor<APlayerStart>(FVector(100.0, 200.0, 300.0), FRotator(0.0, 90.0, 0.0));
    }
    return StartSpot;
}

void ATestGameMode::BeginPlay()
{
    Super::BeginPlay();
    LogTestEvent(TEXT("GameMode.BeginPlay"));
    // The lambda captures nothing, so it does not depend on this game mode still existing.
    GetWorldTimerManager().SetTimerForNextTick([] { LogTestEvent(TEXT("Timer.NextTick")); });
}

void ATestGameMode::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (TickCount++ == 0)
    {
        LogTestEvent(TEXT("GameMode.FirstTick"));
    }
}

void ATestGameMode::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    LogTestEvent(TEXT("GameMode.EndPlay"));
    Super::EndPlay(EndPlayReason);
}

ATestTickActor::ATestTickActor()
{
    PrimaryActorTick.bCanEverTick = true;
}

void ATestTickActor::BeginPlay()
{
    Super::BeginPlay();
    LogTestEvent(TEXT("Actor.BeginPlay"));
}

void ATestTickActor::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    ++TickCount;
    LastDelta = DeltaSeconds;
    LogTestEvent(FString(TEXT("Tick.")) + Label);
    // Runs last, so the action sees this tick's TickCount and LastDelta. An empty OnTick is
    // skipped.
    if (OnTick)
    {
        OnTick(*this);
    }
}

void ATestTickActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    ++EndPlayCount;
    LastEndPlayReason = EndPlayReason;
    LogTestEvent(FString(TEXT("EndPlay.")) + Label);
    // FindTestEvent needs the whole text, so the reason gets its own entry: label A with reason
    // value 0 logs "EndPlay.A" and "EndPlayReason.A=0".
    LogTestEvent(FString::Printf(TEXT("EndPlayReason.%s=%d"), *Label, int32(EndPlayReason)));
    Super::EndPlay(EndPlayReason);
}

void ATestTickActor::Destroyed()
{
    ++DestroyedCount;
    LogTestEvent(FString(TEXT("Destroyed.")) + Label);
    Super::Destroyed();
}
