// The Zandrel executable: reads the command line, starts the engine and runs frames until a
// quit is requested.
#include "CoreMinimal.h"
#include "Misc/CommandLine.h"
#include "Misc/EngineLoop.h"
#include "Misc/LaunchOptions.h"

#include <csignal>
#include <cstdio>

namespace
{
constexpr int ExitBadArguments = 2;
constexpr int ExitStartFailed = 1;

void OnTerminationSignal(int)
{
    FEngineLoop::RequestExternalQuit();
}
}

int main(int ArgC, char** ArgV)
{
    FCommandLine::Set(*FCommandLine::BuildFromArgV(nullptr, ArgC, ArgV, nullptr));

    FLaunchOptions Options;
    FString Error;
    if (!FLaunchOptions::Parse(FCommandLine::Get(), Options, Error))
    {
        std::fprintf(stderr, "Zandrel: %s\n", Error.ToUtf8().c_str());
        return ExitBadArguments;
    }

    // Ctrl+C and kill end the run like QuitGame: after the frame, with the dump written.
    std::signal(SIGINT, &OnTerminationSignal);
    std::signal(SIGTERM, &OnTerminationSignal);

    FEngineLoop Loop;
    if (!Loop.PreInit(Options, Error) || !Loop.Init())
    {
        std::fprintf(stderr, "Zandrel: could not start the engine%s%s\n", Error.IsEmpty() ? "" : ": ",
                     Error.ToUtf8().c_str());
        Loop.Exit();
        return ExitStartFailed;
    }
    while (!Loop.ShouldExit())
    {
        Loop.Tick();
    }
    const int32 ExitCode = Loop.Exit();
    std::fflush(stdout);
    std::fflush(stderr);
    return ExitCode;
}
