// World, frame and game-framework behaviour the game relies on, driven through the harness.
#include "EngineTestTypes.h"
#include "Harness/EngineTestHarness.h"

#include "Components/BoxComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetSystemLibrary.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/EngineLoop.h"
#include "Misc/EngineModuleRegistry.h"
#include "Misc/Paths.h"
#include "TimerManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Runs a small game world frame by frame and checks the order and the lifetime rules that game
// code depends on. The test game mode, pawn, actors and frame hook append named entries to one
// shared log, and most order checks compare the positions of two entries in it. SetUp clears that
// log and starts a map, and a test then spawns labelled actors, hangs lambdas on their OnTick and
// steps frames. The lambdas run inside the engine's tick and report back through captured locals,
// so those locals must outlive the stepping.
class EngineFramework : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log and the counter are global and outlive a single test. They are cleared before
        // StartMap, because clearing them afterwards would wipe the start-up entries and the Init
        // count that tests read.
        TestEvents().Reset();
        UTestGameInstance::InitCount = 0;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // harness that could not start, and its own error text is printed.
        ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
        ASSERT_TRUE(Harness.StartMap(TEXT("Main"), ATestGameMode::StaticClass(), UTestGameInstance::StaticClass()));
    }

    // Class must be ATestTickActor or a child of it. Labels end up in log names such as
    // "Tick.After", so a test that looks entries up by name gives its actors different labels.
    ATestTickActor* Spawn(const TCHAR* Label, UClass* Class = ATestTickActor::StaticClass())
    {
        ATestTickActor* Actor = Harness.GetWorld()->SpawnActor<ATestTickActor>(Class, FVector::ZeroVector, FRotator::ZeroRotator);
        // The label is set after SpawnActor returns, so code that runs during the spawn does not
        // see it yet.
        Actor->Label = Label;
        return Actor;
    }

    // As a fixture member it is built anew for each test and destroyed after the body, so it
    // outlives the locals that a test body declares.
    FEngineTestHarness Harness;
};

// Records the frame stages the engine runs.
class FStageRecorder : public IEngineFrameHook
{
public:
    // The hook does no work of its own. It writes to the same log as the actors, which lets a test
    // order frame stages against ticks.
    void CaptureScreenshots(UEngine& Engine) override { LogTestEvent(TEXT("Stage.CaptureScreenshots")); }
    void Present(UEngine& Engine) override { LogTestEvent(TEXT("Stage.Present")); }
};
}

TEST_F(EngineFramework, StartUpRunsInTheEngineOrderAndNextTickTimersFireInTheFirstTick)
{
    const TArray<FString> Expected = {
        TEXT("GameInstance.Init"),
        TEXT("GameMode.InitGame"),
        TEXT("GameMode.ChoosePlayerStart"),
        TEXT("Pawn.PossessedBy"),
        TEXT("Pawn.PawnClientRestart"),
        TEXT("Pawn.SetupPlayerInputComponent"),
        TEXT("GameMode.BeginPlay"),
        TEXT("Pawn.BeginPlay"),
    };
    // Each entry is compared with the one before it, so eight names give seven checks and together
    // fix the whole order. Other events may lie in between.
    for (int32 Index = 1; Index < Expected.Num(); ++Index)
    {
        const int32 Before = FindTestEvent(Expected[Index - 1]);
        const int32 After = FindTestEvent(Expected[Index]);
        // Both entries must exist before they are compared: INDEX_NONE is -1, so a missing Before
        // would otherwise pass as the earlier one.
        ASSERT_NE(Before, INDEX_NONE) << Expected[Index - 1].ToUtf8();
        ASSERT_NE(After, INDEX_NONE) << Expected[Index].ToUtf8();
        EXPECT_LT(Before, After) << Expected[Index - 1].ToUtf8() << " before " << Expected[Index].ToUtf8();
    }
    EXPECT_EQ(FindTestEvent(TEXT("Timer.NextTick")), INDEX_NONE) << "nothing ticks before the first frame";

    APlayerController* Controller = Harness.GetPlayerController();
    ATestPawn* Pawn = Cast<ATestPawn>(Harness.GetPlayerPawn());
    ASSERT_TRUE(Controller && Pawn);
    EXPECT_EQ(Controller->GetViewTarget(), Pawn);
    // The expected yaw and X are both non-zero, so a pawn left at the origin with a default
    // rotation would fail here.
    EXPECT_NEAR(Controller->GetControlRotation().Yaw, 90.0, 1e-6);
    EXPECT_NEAR(Pawn->GetActorLocation().X, 100.0, 1e-6);
    EXPECT_NE(Controller->GetHUD(), nullptr);

    Harness.StepFrames(1);
    const int32 Timer = FindTestEvent(TEXT("Timer.NextTick"));
    ASSERT_NE(Timer, INDEX_NONE) << "a next-tick timer set in BeginPlay fires in the first tick";
    EXPECT_LT(FindTestEvent(TEXT("GameMode.FirstTick")), Timer) << "timers run after the actors' ticks";
    // Checked after a frame has run, so a second Init during start-up or during the first tick
    // would show.
    EXPECT_EQ(UTestGameInstance::InitCount, 1);
}

TEST_F(EngineFramework, ActorDestroyingItselfInTickKeepsItsMembersUntilTheFrameEnds)
{
    // Doomed is spawned first, so its tick comes before After's and its removal happens while the
    // engine still has an actor to visit.
    ATestTickActor* Doomed = Spawn(TEXT("Doomed"));
    Spawn(TEXT("After"));
    // The weak pointer can be asked about the actor even when the raw pointer may no longer be
    // used.
    TWeakObjectPtr<ATestTickActor> Weak(Doomed);
    bool bWeakNullInsideTick = false;
    bool bSkippedByIterator = false;
    Doomed->OnTick = [&](ATestTickActor& Self) {
        Self.Destroy();
        // The second call checks that destroying an actor already being destroyed changes nothing.
        // The EndPlay check below relies on it.
        Self.Destroy();
        bWeakNullInsideTick = !Weak.IsValid();
        // Starts true and is and-ed with each visited actor, so a single visit to Self turns it
        // false for good.
        bSkippedByIterator = true;
        for (TActorIterator<ATestTickActor> It(Self.GetWorld()); It; ++It)
        {
            bSkippedByIterator &= *It != &Self;
        }
        // Members stay usable for the rest of the frame.
        Self.Payload.Add(42);
        Self.Label = TEXT("StillHere");
        Self.SetActorLocation(FVector(5.0, 0.0, 0.0));
        Self.OnTick = nullptr;
    };

    Harness.StepFrames(1);
    EXPECT_TRUE(bWeakNullInsideTick);
    EXPECT_TRUE(bSkippedByIterator);
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_NE(FindTestEvent(TEXT("Tick.After")), INDEX_NONE) << "later actors still tick that frame";
    // The first and the last position of the entry are the same only when it was not logged twice.
    EXPECT_EQ(FindTestEvent(TEXT("EndPlay.Doomed")), TestEvents().FindLast(FString(TEXT("EndPlay.Doomed"))))
        << "EndPlay runs once for a twice-destroyed actor";
    // These frames run after the one that destroyed the actor, so a tick list still holding it
    // would be walked here.
    Harness.StepFrames(2);
}

TEST_F(EngineFramework, TicksAndIteratorsFollowSpawnOrderAndSkipDestroyedActors)
{
    // The two classes alternate, so an order that came from grouping actors by class would not
    // match the spawn order.
    ATestTickActor* A = Spawn(TEXT("A"));
    ATestTickActor* B = Spawn(TEXT("B"), ATestTickActorChild::StaticClass());
    ATestTickActor* C = Spawn(TEXT("C"));
    ATestTickActor* D = Spawn(TEXT("D"), ATestTickActorChild::StaticClass());
    Harness.StepFrames(1);
    const int32 TickA = FindTestEvent(TEXT("Tick.A"));
    EXPECT_LT(TickA, FindTestEvent(TEXT("Tick.B")));
    EXPECT_LT(FindTestEvent(TEXT("Tick.B")), FindTestEvent(TEXT("Tick.C")));
    EXPECT_LT(FindTestEvent(TEXT("Tick.C")), FindTestEvent(TEXT("Tick.D")));

    // Destroying a later actor during the iteration: the iterator skips it.
    TArray<ATestTickActor*> Visited;
    // C is destroyed while the iterator stands on B, just before it would step to C. The visit
    // goes A, B, D, which shows that validity is checked on advancing and not from a list taken at
    // the start.
    for (TActorIterator<ATestTickActor> It(Harness.GetWorld()); It; ++It)
    {
        Visited.Add(*It);
        if (*It == B)
        {
            C->Destroy();
        }
    }
    EXPECT_EQ(Visited, (TArray<ATestTickActor*>{A, B, D}));

    TArray<ATestTickActor*> Children;
    // A range over the child class leaves out A, which has the parent class, while the iterator
    // over the parent class above also returned B and D.
    for (ATestTickActorChild* Child : TActorRange<ATestTickActorChild>(Harness.GetWorld()))
    {
        Children.Add(Child);
    }
    EXPECT_EQ(Children, (TArray<ATestTickActor*>{B, D}));

    // An actor spawned during a tick first ticks in the next frame.
    ATestTickActor* Late = nullptr;
    // A already existed when the frame began, so Late is added in the middle of that frame's
    // ticks. Its count stays 0 for this frame and becomes 1 in the next.
    A->OnTick = [&](ATestTickActor& Self) {
        Late = Spawn(TEXT("Late"));
        // Clearing the callback makes it run once. Otherwise the second frame would spawn another
        // actor and Late would point to that one.
        Self.OnTick = nullptr;
    };
    Harness.StepFrames(1);
    // This also proves that the lambda ran, and it must come before Late is dereferenced.
    ASSERT_NE(Late, nullptr);
    EXPECT_EQ(Late->TickCount, 0);
    Harness.StepFrames(1);
    EXPECT_EQ(Late->TickCount, 1);
}

TEST_F(EngineFramework, PauseTicksOnlyTickWhenPausedActorsAndFreezesWorldTimeAndTimers)
{
    ATestTickActor* Normal = Spawn(TEXT("Normal"));
    ATestTickActor* Always = Spawn(TEXT("Always"));
    // Only this actor opts in to ticking during a pause, so the pair shows that the flag decides
    // and not the pause alone.
    Always->PrimaryActorTick.bTickEvenWhenPaused = true;
    UWorld* World = Harness.GetWorld();
    bool bTimerFired = false;
    FTimerHandle Handle;
    World->GetTimerManager().SetTimer(Handle, [&] { bTimerFired = true; }, 0.5f);
    int32 CoreTicks = 0;
    // Returning true keeps the ticker registered and the zero delay makes it fire on each core
    // tick, so CoreTicks counts frames.
    FTSTicker::GetCoreTicker().AddTicker(TEXT("Test"), 0.0f, [&](float) {
        ++CoreTicks;
        return true;
    });
    Harness.StepFrames(6); // 0.1 s of the timer's 0.5 s

    // Normal serves only to find the world. Passing it does not mean that the pause applies to
    // this actor alone.
    ASSERT_TRUE(UGameplayStatics::SetGamePaused(Normal, true));
    EXPECT_TRUE(UGameplayStatics::IsGamePaused(Normal));
    // The baselines are taken after the pause starts, so the differences below cover paused frames
    // and nothing else.
    const int32 NormalTicks = Normal->TickCount, AlwaysTicks = Always->TickCount, CoreBefore = CoreTicks;
    const float TimeBefore = UGameplayStatics::GetTimeSeconds(Normal);
    const float RealBefore = UGameplayStatics::GetRealTimeSeconds(Normal);
    Harness.StepSeconds(1.0);
    EXPECT_EQ(Normal->TickCount, NormalTicks);
    // One second is 60 frames of 1/60 s, hence 60 more ticks for the actor that ignores the pause.
    EXPECT_EQ(Always->TickCount, AlwaysTicks + 60);
    EXPECT_EQ(CoreTicks, CoreBefore + 60) << "the core ticker runs through pause";
    EXPECT_FLOAT_EQ(UGameplayStatics::GetTimeSeconds(Normal), TimeBefore);
    // Real time is a sum of 60 float steps and gets a tolerance, while the frozen world time must
    // be equal to its old value.
    EXPECT_NEAR(UGameplayStatics::GetRealTimeSeconds(Normal), RealBefore + 1.0f, 1e-3f);
    EXPECT_FALSE(bTimerFired);

    UGameplayStatics::SetGamePaused(Normal, false);
    // The timer had 0.1 s behind it before the pause. Adding 23 frames makes 29 in all, about
    // 0.483 s, still short of 0.5 s. The paused second must not count, or the timer would fire
    // here.
    Harness.StepFrames(23); // 0.1 + 0.383 s
    EXPECT_FALSE(bTimerFired);
    // Two more frames make 31, about 0.517 s. Going one past the exact 30th frame keeps the check
    // free of rounding at 0.5 s.
    Harness.StepFrames(2);
    EXPECT_TRUE(bTimerFired);
}

TEST_F(EngineFramework, DilationScalesActorDeltasButNotTheApplicationDelta)
{
    ATestTickActor* Actor = Spawn(TEXT("Dilated"));
    const double Step = Harness.GetStepSeconds();
    // Requests are clamped to the range 0.0001 to 20, so 100 becomes 20, and both 0 and -1 become
    // 0.0001. The closing 1.0 shows that a value replaces the earlier one and is not multiplied
    // onto it.
    const struct
    {
        float Requested;
        float Applied;
    } Cases[] = {{0.05f, 0.05f}, {3.0f, 3.0f}, {100.0f, 20.0f}, {0.0f, 0.0001f}, {-1.0f, 0.0001f}, {1.0f, 1.0f}};
    for (const auto& Case : Cases)
    {
        UGameplayStatics::SetGlobalTimeDilation(Actor, Case.Requested);
        EXPECT_FLOAT_EQ(UGameplayStatics::GetGlobalTimeDilation(Actor), Case.Applied) << Case.Requested;
        const double PlatformBefore = FPlatformTime::Seconds();
        Harness.StepFrames(1);
        // With a step of 1/60 s and a dilation of 3 the actor sees 0.05 s, while the application
        // delta checked next stays at about 0.0167 s.
        EXPECT_FLOAT_EQ(Actor->LastDelta, float(Step) * Case.Applied) << Case.Requested;
        // The expected value is rounded to float and widened again, because the application delta
        // carries that rounding and a plain double step would not match.
        EXPECT_DOUBLE_EQ(FApp::GetDeltaTime(), double(float(Step))) << Case.Requested;
        EXPECT_NEAR(FPlatformTime::Seconds() - PlatformBefore, Step, 1e-9) << "fixed step moves the platform clock too";
    }
}

TEST_F(EngineFramework, OpenLevelInsideATickTakesEffectAtTheFrameEnd)
{
    UWorld* OldWorld = Harness.GetWorld();
    UGameInstance* Instance = Harness.GetGameInstance();
    TWeakObjectPtr<UWorld> WeakOldWorld(OldWorld);
    // Traveller is spawned before Bystander, so Bystander's tick falls after the travel request in
    // the same frame.
    ATestTickActor* Traveller = Spawn(TEXT("Traveller"));
    ATestTickActor* Bystander = Spawn(TEXT("Bystander"));
    // The old world gets an unusual dilation, and later a pause, so that the defaults found in the
    // new world prove a reset.
    UGameplayStatics::SetGlobalTimeDilation(Traveller, 0.05f);
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(Traveller, true), TEXT("Main"));

    bool bWorldStillThere = false;
    int32 FiredInNextLevel = 0;
    // Two requests are made in one tick. The second names the current map, so ending up in Main
    // and not in Elsewhere shows that it replaced the first.
    Traveller->OnTick = [&](ATestTickActor& Self) {
        UGameplayStatics::OpenLevel(&Self, FName(TEXT("Elsewhere")), true, TEXT(""));
        UGameplayStatics::OpenLevel(&Self, FName(*UGameplayStatics::GetCurrentLevelName(&Self, true)), true, TEXT(""));
        // Read after both requests: the actor is still in the old world and not being destroyed,
        // so code following OpenLevel can go on using them.
        bWorldStillThere = Self.GetWorld() == OldWorld && !Self.IsActorBeingDestroyed();
        // This ticker belongs to the core ticker and not to the world's timers, which is why it
        // can outlast the level. Returning false removes it after one call.
        FTSTicker::GetCoreTicker().AddTicker(TEXT("NextLevel"), 0.5f, [&](float) {
            ++FiredInNextLevel;
            return false;
        });
        Self.OnTick = nullptr;
    };
    Bystander->OnTick = [](ATestTickActor& Self) { UGameplayStatics::SetGamePaused(&Self, true); };
    // The log still holds the start-up of the first map. Without this reset its GameMode.InitGame
    // entry would satisfy the check for a new game mode.
    TestEvents().Reset();
    Harness.StepFrames(1);

    // From here on the old actors must not be touched. What they saw is read from captured locals
    // and from the log.
    EXPECT_TRUE(bWorldStillThere);
    EXPECT_NE(FindTestEvent(TEXT("Tick.Bystander")), INDEX_NONE) << "the rest of the frame still runs";
    EXPECT_LT(FindTestEvent(TEXT("Tick.Bystander")), FindTestEvent(TEXT("EndPlay.Traveller")));
    // The end-play reason is logged as a number, so the expected text is built from the enum
    // value.
    const FString LevelTransition = FString::FromInt(int32(EEndPlayReason::LevelTransition));
    EXPECT_NE(FindTestEvent(TEXT("EndPlayReason.Traveller=") + LevelTransition), INDEX_NONE);
    EXPECT_NE(FindTestEvent(TEXT("EndPlayReason.Bystander=") + LevelTransition), INDEX_NONE);
    EXPECT_NE(FindTestEvent(TEXT("GameMode.EndPlay")), INDEX_NONE);
    EXPECT_EQ(FindTestEvent(TEXT("Destroyed.Traveller")), INDEX_NONE) << "Destroyed is for explicit Destroy only";
    EXPECT_FALSE(WeakOldWorld.IsValid()) << "the old world is freed";

    UWorld* NewWorld = Harness.GetWorld();
    ASSERT_NE(NewWorld, nullptr);
    EXPECT_EQ(NewWorld->GetMapName(), TEXT("/Game/Maps/Main")) << "the last request wins; 'Main' is /Game/Maps/Main";
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(NewWorld, true), TEXT("Main"));
    // The game instance outlives the level change: it is the same object, and Init was not called
    // again.
    EXPECT_EQ(Harness.GetGameInstance(), Instance);
    EXPECT_EQ(UTestGameInstance::InitCount, 1);
    EXPECT_FALSE(UGameplayStatics::IsGamePaused(NewWorld));
    EXPECT_FLOAT_EQ(UGameplayStatics::GetGlobalTimeDilation(NewWorld), 1.0f);
    EXPECT_NE(FindTestEvent(TEXT("GameMode.InitGame")), INDEX_NONE) << "a new game mode started";

    Harness.StepSeconds(0.5);
    EXPECT_EQ(FiredInNextLevel, 1) << "a core ticker added in one level fires in the next";
}

TEST_F(EngineFramework, ExplicitDestroyCallsDestroyedAndEndPlayOnce)
{
    ATestTickActor* Actor = Spawn(TEXT("Gone"));
    EXPECT_TRUE(Actor->Destroy());
    // A repeated Destroy still reports true, but the counters below must stay at one.
    EXPECT_TRUE(Actor->Destroy());
    EXPECT_EQ(Actor->DestroyedCount, 1);
    EXPECT_EQ(Actor->EndPlayCount, 1);
    EXPECT_EQ(Actor->LastEndPlayReason, EEndPlayReason::Destroyed);
    // The actor counts as invalid at once, yet its counters can still be read because no frame has
    // ended since Destroy.
    EXPECT_FALSE(IsValid(Actor));
    // Lets the engine finish the removal at a frame end, after the last use of the pointer.
    Harness.StepFrames(1);
}

TEST_F(EngineFramework, IgnoreMoveAndLookInputStack)
{
    APlayerController* Controller = Harness.GetPlayerController();
    ASSERT_NE(Controller, nullptr);
    // Each true adds one level and each false takes one away. Move goes 1, 2, 1, 0 through this
    // test and input is ignored while the count is above zero.
    Controller->SetIgnoreMoveInput(true);
    Controller->SetIgnoreMoveInput(true);
    // Raised once, and still in force after move is back at zero, so the two kinds of input are
    // counted apart.
    Controller->SetIgnoreLookInput(true);
    Controller->SetIgnoreMoveInput(false);
    EXPECT_TRUE(Controller->IsMoveInputIgnored()) << "two trues need two falses";
    Controller->SetIgnoreMoveInput(false);
    EXPECT_FALSE(Controller->IsMoveInputIgnored());
    EXPECT_TRUE(Controller->IsLookInputIgnored());
    Controller->SetIgnoreLookInput(false);
    // Look is already at zero here. If this call took it to -1, the next true would only bring it
    // back to 0 and input would not be ignored.
    Controller->SetIgnoreLookInput(false);
    EXPECT_FALSE(Controller->IsLookInputIgnored());
    Controller->SetIgnoreLookInput(true);
    EXPECT_TRUE(Controller->IsLookInputIgnored()) << "extra falses do not bank";
}

TEST_F(EngineFramework, QuitGameEndsTheLoopAfterTheFrameIsRenderedAndCaptured)
{
    FStageRecorder Recorder;
    // The engine is given a pointer to a local object, so the hook has to be removed before the
    // body ends. The harness lives longer than Recorder.
    Harness.GetEngine()->AddFrameHook(&Recorder);
    ATestTickActor* Quitter = Spawn(TEXT("Quitter"));
    Spawn(TEXT("Later"));
    Harness.StepFrames(1);
    Quitter->OnTick = [](ATestTickActor& Self) {
        UKismetSystemLibrary::QuitGame(&Self, UGameplayStatics::GetPlayerController(&Self, 0), EQuitPreference::Quit, false);
    };
    // Drops the entries of the ordinary frame before, so the positions compared below all come
    // from the quitting frame.
    TestEvents().Reset();
    // StepFrames returns the number of frames that ran: five were asked for and the loop stopped
    // after the one that requested the quit.
    EXPECT_EQ(Harness.StepFrames(5), 1);
    EXPECT_TRUE(Harness.IsQuitRequested());
    EXPECT_LT(FindTestEvent(TEXT("Tick.Quitter")), FindTestEvent(TEXT("Tick.Later")));
    EXPECT_LT(FindTestEvent(TEXT("Tick.Later")), FindTestEvent(TEXT("Stage.CaptureScreenshots")));
    EXPECT_LT(FindTestEvent(TEXT("Stage.CaptureScreenshots")), FindTestEvent(TEXT("Stage.Present")));
    Harness.GetEngine()->RemoveFrameHook(&Recorder);
}

TEST_F(EngineFramework, StaticsWithoutAWorldAreHarmless)
{
    EXPECT_EQ(UGameplayStatics::GetGameInstance(nullptr), nullptr);
    EXPECT_EQ(UGameplayStatics::GetPlayerController(nullptr, 0), nullptr);
    EXPECT_EQ(UGameplayStatics::GetPlayerPawn(nullptr, 0), nullptr);
    EXPECT_EQ(UGameplayStatics::GetGameMode(nullptr), nullptr);
    EXPECT_FALSE(UGameplayStatics::IsGamePaused(nullptr));
    EXPECT_FALSE(UGameplayStatics::SetGamePaused(nullptr, true));
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(nullptr), TEXT(""));
    // There is no result to check. The call only has to return.
    UGameplayStatics::SetGlobalTimeDilation(nullptr, 0.5f);

    APawn* Pawn = Harness.GetPlayerPawn();
    EXPECT_EQ(UGameplayStatics::GetPlayerPawn(Pawn, 0), Pawn);
    // Only one local player exists, so index 1 is out of range and gives null.
    EXPECT_EQ(UGameplayStatics::GetPlayerPawn(Pawn, 1), nullptr);
    EXPECT_EQ(UGameplayStatics::GetPlayerCharacter(Pawn, 0), nullptr) << "a bare pawn is not a character";
    // A world context need not be an actor: the game instance itself leads back to itself.
    EXPECT_EQ(UGameplayStatics::GetGameInstance(Harness.GetGameInstance()), Harness.GetGameInstance());
    EXPECT_EQ(UGameplayStatics::GetGameMode(Pawn), Harness.GetGameMode());
}

// Uses no fixture, because it has to destroy one harness and build another within a single test.
TEST(EngineHarness, EachHarnessStartsFromFreshProcessState)
{
    // Both locals live outside the inner block, since they are read after the first harness is
    // gone and the ticker captures StaleFired by reference.
    FString FirstSavedDir;
    int32 StaleFired = 0;
    {
        FEngineTestHarness First;
        ASSERT_TRUE(First.StartMap());
        FirstSavedDir = First.GetSavedDir();
        EXPECT_TRUE(FPaths::DirectoryExists(FirstSavedDir));
        EXPECT_EQ(FPaths::ProjectSavedDir(), FirstSavedDir);
        FTSTicker::GetCoreTicker().AddTicker(TEXT("Stale"), 0.5f, [&](float) {
            ++StaleFired;
            return true;
        });
        // Two frames are about 0.033 s, well below the 0.5 s delay, so the ticker is still waiting
        // when its harness goes away.
        First.StepFrames(2);
    }
    // The closing brace above ran the harness destructor, which also clears the global engine
    // pointer.
    EXPECT_EQ(GEngine, nullptr);
    EXPECT_FALSE(FPaths::DirectoryExists(FirstSavedDir)) << "the saved dir is removed";

    FEngineTestHarness Second;
    ASSERT_TRUE(Second.StartMap());
    EXPECT_NE(Second.GetSavedDir(), FirstSavedDir);
    EXPECT_EQ(GEngine, Second.GetEngine());
    // One second is twice the stale ticker's delay, enough for it to fire had it survived.
    Second.StepSeconds(1.0);
    EXPECT_EQ(StaleFired, 0) << "tickers of an earlier harness are gone";
    // The first harness moved the clock by two frames. Carried over, that 0.033 s would be far
    // outside the tolerance.
    EXPECT_NEAR(FPlatformTime::Seconds(), FPlatformTime::FixedClockBase + 1.0, 1e-9) << "the fixed clock starts afresh";
}

TEST_F(EngineFramework, WorldDumpCountsActorsInstancesAndColliders)
{
    ATestTickActor* Holder = Spawn(TEXT("Holder"));
    // Holder is passed as the owner, and the component becomes its root before it is registered.
    UInstancedStaticMeshComponent* Instances = NewObject<UInstancedStaticMeshComponent>(Holder);
    Holder->SetRootComponent(Instances);
    Instances->RegisterComponent();
    for (int32 Index = 0; Index < 5; ++Index)
    {
        Instances->AddInstance(FTransform(FVector(double(Index) * 100.0, 0.0, 0.0)));
    }
    UBoxComponent* Box = NewObject<UBoxComponent>(Holder);
    Box->SetCollisionProfileName(TEXT("BlockAll"));
    Box->SetupAttachment(Instances);
    Box->RegisterComponent();
    Box->SetBoxExtent(FVector(50.0, 50.0, 50.0));
    // Counted relative to the world as it is, so the test does not depend on what else in it
    // collides. Switching the box off must lower the number by exactly one.
    const int32 CollidersWithBox = FEngineModuleRegistry::CountColliders(*Harness.GetWorld());
    Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    EXPECT_EQ(FEngineModuleRegistry::CountColliders(*Harness.GetWorld()), CollidersWithBox - 1);
    // Collision is switched back on so that the dump below reports the same number as
    // CollidersWithBox.
    Box->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);

    const std::string Json = FEngineLoop::BuildWorldDumpJson(*Harness.GetWorld()).ToUtf8();
    // The searches match the text exactly, including the space after the colon. Class names appear
    // without their C++ prefix letter.
    EXPECT_NE(Json.find("\"level\": \"Main\""), std::string::npos) << Json;
    EXPECT_NE(Json.find("\"TestTickActor\": 1"), std::string::npos) << Json;
    EXPECT_NE(Json.find("\"TestGameMode\": 1"), std::string::npos) << Json;
    // A single component with five instances is reported as 5, so this figure counts instances and
    // not components.
    EXPECT_NE(Json.find("\"InstancedStaticMeshComponent\": 5"), std::string::npos) << Json;
    EXPECT_NE(Json.find("\"colliders\": " + std::to_string(CollidersWithBox)), std::string::npos) << Json;
    EXPECT_GE(CollidersWithBox, 1);

    const FString Path = Harness.GetSavedDir() + TEXT("dump.json");
    ASSERT_TRUE(FEngineLoop::WriteWorldDump(*Harness.GetWorld(), Path));
    EXPECT_TRUE(FPaths::FileExists(Path));
}

TEST_F(EngineFramework, ComponentsAttachedBeforeRegisteringTakeTheirPlaceFromTheParentAtRegistration)
{
    ATestTickActor* Holder = Spawn(TEXT("Holder"));
    USceneComponent* Root = NewObject<USceneComponent>(Holder);
    Holder->SetRootComponent(Root);
    Root->RegisterComponent();
    // The root stands away from the origin, so a child that ignored its parent would end up at a
    // visibly different place.
    Root->SetRelativeLocation(FVector(300.0, 0.0, 0.0));

    // A box placed before it registers, one registered where it was attached, and a child
    // attached to a box that is not attached yet.
    UBoxComponent* Placed = NewObject<UBoxComponent>(Holder);
    Placed->SetCollisionProfileName(TEXT("BlockAll"));
    // Attachment and offset are both set before registration, so the world position can only be
    // right if registering works it out from the parent: 300 + 0 and 0 + 200.
    Placed->SetupAttachment(Root);
    Placed->SetRelativeLocation(FVector(0.0, 200.0, 0.0));
    Placed->SetBoxExtent(FVector(10.0), true);
    Placed->RegisterComponent();

    UBoxComponent* AtParent = NewObject<UBoxComponent>(Holder);
    USceneComponent* Grandchild = NewObject<USceneComponent>(Holder);
    // AtParent has no parent yet, so the grandchild's place is settled only once the chain to the
    // root is complete.
    Grandchild->SetupAttachment(AtParent);
    Grandchild->SetRelativeLocation(FVector(0.0, 0.0, 50.0));
    AtParent->SetCollisionProfileName(TEXT("BlockAll"));
    AtParent->SetupAttachment(Root);
    AtParent->SetBoxExtent(FVector(10.0), true);
    // The parent registers before its child, so the grandchild finds a placed parent and ends at
    // (300, 0, 50).
    AtParent->RegisterComponent();
    Grandchild->RegisterComponent();

    EXPECT_EQ(Placed->GetComponentLocation(), FVector(300.0, 200.0, 0.0));
    EXPECT_EQ(AtParent->GetComponentLocation(), FVector(300.0, 0.0, 0.0));
    EXPECT_EQ(Grandchild->GetComponentLocation(), FVector(300.0, 0.0, 50.0));

    // Their collision objects stand there too.
    UWorld* World = Harness.GetWorld();
    FHitResult Hit;
    // The line runs along X at Y 200, and AtParent's box at Y 0 reaches only 10 to each side, so
    // it cannot be hit. The near face of Placed is at 300 - 10 = 290.
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0.0, 200.0, 0.0), FVector(600.0, 200.0, 0.0), ECC_Visibility));
    EXPECT_EQ(Hit.GetComponent(), Placed);
    EXPECT_NEAR(Hit.ImpactPoint.X, 290.0, 0.01);
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0.0, 0.0, 0.0), FVector(600.0, 0.0, 0.0), ECC_Visibility));
    EXPECT_EQ(Hit.GetComponent(), AtParent);
    EXPECT_NEAR(Hit.ImpactPoint.X, 290.0, 0.01);
}
