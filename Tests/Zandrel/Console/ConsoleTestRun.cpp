/*
 * Brings a headless world into play for the console tests and runs console lines in it, either at
 * once or inside a frame. Start must succeed before the rest is used. The accessors look their
 * objects up on each call, so they follow a map reload instead of holding on to the old mode or
 * player.
 */
#include "ConsoleTestRun.h"

#include "Containers/Ticker.h"
#include "EngineUtils.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "ZDCharacter.h"
#include "ZDEnemy.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"

bool FConsoleTestRun::Start()
{
    if (!Harness.IsReady() ||
        !Harness.StartMap(TEXT("Main"), AZDGameMode::StaticClass(), UZDGameInstance::StaticClass()))
    {
        return false;
    }
    // The instance exists only once the first map is open, so the flag needs this second opening
    // to take effect.
    Instance()->bResume = true;
    if (!Harness.StartMap(TEXT("Main"), AZDGameMode::StaticClass()))
    {
        return false;
    }
    // The console's enemy commands count only what the tests spawn, not the story floor's workers.
    for (TActorIterator<AZDEnemy> It(Harness.GetWorld()); It; ++It)
    {
        It->Destroy();
    }
    Harness.StepFrames(2);
    return Mode() && !Mode()->bTitleMenu;
}

AZDGameMode* FConsoleTestRun::Mode() const
{
    return Harness.GetGameMode<AZDGameMode>();
}

UZDGameInstance* FConsoleTestRun::Instance() const
{
    return Cast<UZDGameInstance>(Harness.GetGameInstance());
}

AZDCharacter* FConsoleTestRun::Player() const
{
    return Cast<AZDCharacter>(Harness.GetPlayerPawn());
}

AZDLevel* FConsoleTestRun::Level() const
{
    return Mode() ? Mode()->GetLevel() : nullptr;
}

FString FConsoleTestRun::Run(const FString& Line) const
{
    // Needs a live game mode; there is no check for null.
    return Mode()->RunConsoleCommand(Line);
}

FString FConsoleTestRun::RunInFrame(const FString& Line)
{
    FString Reply;
    // Reply is captured by reference, so the ticker has to fire during the single step below.
    // Returning false removes it after one call.
    FTSTicker::GetCoreTicker().AddTicker(TEXT("ConsoleTestLine"), 0.0f, [this, Line, &Reply](float)
    {
        Reply = Run(Line);
        return false;
    });
    Harness.StepFrames(1);
    return Reply;
}

bool FConsoleTestRun::StepUntilReload(int32 MaxFrames)
{
    // A weak pointer goes stale with the old mode, where a raw address could be reused by the new
    // one.
    const TWeakObjectPtr<AZDGameMode> Before(Mode());
    for (int32 Frame = 0; Frame < MaxFrames; ++Frame)
    {
        if (Harness.StepFrames(1) == 0)
        {
            return false;
        }
        if (!Before.IsValid() && Mode())
        {
            return true;
        }
    }
    return false;
}

void SetRooms(AZDLevel& Level, const TArray<FString>& Names)
{
    Level.Rooms.Reset();
    for (int32 Index = 0; Index < Names.Num(); ++Index)
    {
        FZDRoom& Room = Level.Rooms.AddDefaulted_GetRef();
        Room.Name = Names[Index];
        // Neighbours share an edge: room 0 spans x 0 to 10, room 1 spans 10 to 20.
        Room.X0 = Index * 10;
        Room.Y0 = 0;
        Room.X1 = Index * 10 + 10;
        Room.Y1 = 10;
    }
}
