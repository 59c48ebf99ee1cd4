/*
 * Holds the process-wide command line as two strings behind one function-local state object: the
 * current text, which can be replaced or extended, and the text of the first Set call, which then
 * stays fixed. BuildFromArgV stands apart from that state and only joins an argument array into
 * text that can be handed to Set.
 */
#include "Misc/CommandLine.h"

namespace
{
struct FCommandLineState
{
    FString Current;
    FString Original;
    bool bInitialized = false;
};

FCommandLineState& State()
{
    static FCommandLineState Instance;
    return Instance;
}
}

const TCHAR* FCommandLine::Get()
{
    return *State().Current;
}

const TCHAR* FCommandLine::GetOriginal()
{
    return *State().Original;
}

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
    FCommandLineState& Line = State();
    Line.Current = NewCommandLine ? NewCommandLine : TEXT("");
    // Only the first call fills Original; later calls replace Current alone.
    if (!Line.bInitialized)
    {
        Line.Original = Line.Current;
    }
    Line.bInitialized = true;
    return true;
}

void FCommandLine::Append(const TCHAR* AppendString)
{
    State().Current += AppendString;
}

bool FCommandLine::IsInitialized()
{
    return State().bInitialized;
}

FString FCommandLine::BuildFromArgV(const TCHAR* Prefix, int32 ArgC, char** ArgV, const TCHAR* Suffix)
{
    FString Result(Prefix ? Prefix : TEXT(""));
    for (int32 i = 1; i < ArgC; ++i)
    {
        FString Arg(ArgV[i]);
        int32 Space = INDEX_NONE;
        const bool bHasSpace = Arg.FindChar(TEXT(' '), Space) || Arg.Contains(TEXT("\t"));
        if (bHasSpace && !Arg.Contains(TEXT("\"")))
        {
            int32 Equals = INDEX_NONE;
            // Quotes go around the value when '=' comes before the first space: -map=My Level has
            // '=' at 4 and the space at 7, giving -map="My Level".
            if (Arg.FindChar(TEXT('='), Equals) && Equals < Space)
            {
                Arg = Arg.Left(Equals + 1) + TEXT("\"") + Arg.Mid(Equals + 1) + TEXT("\"");
            }
            else
            {
                Arg = TEXT("\"") + Arg + TEXT("\"");
            }
        }
        if (!Result.IsEmpty())
        {
            Result += TEXT(" ");
        }
        Result += Arg;
    }
    if (Suffix && *Suffix)
    {
        if (!Result.IsEmpty())
        {
            Result += TEXT(" ");
        }
        Result += Suffix;
    }
    return Result;
}
