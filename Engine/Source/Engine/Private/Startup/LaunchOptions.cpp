/*
 * Turns a command line into launch options, stopping with an error message at the first bad value.
 * Tokens are read left to right, so a repeated switch takes its last value, and unknown switches
 * are skipped. Checks registered by other modules then judge the finished options. After a failure
 * the options may be partly filled, so they should be used only when Parse returns true.
 */
#include "Misc/LaunchOptions.h"

#include "Misc/Parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// The whole text must be the number; no sign other than what the range allows.
bool ParseStrictDouble(const FString& Text, double& OutValue)
{
    const std::string Utf8 = Text.ToUtf8();
    if (Utf8.empty())
    {
        return false;
    }
    const char* End = Utf8.data() + Utf8.size();
    const auto [Ptr, Error] = std::from_chars(Utf8.data(), End, OutValue);
    // Reaching the end rejects trailing text such as "60fps". The finite test is needed because
    // from_chars also accepts "inf" and "nan".
    return Error == std::errc() && Ptr == End && std::isfinite(OutValue);
}

bool ParseStrictInt(const FString& Text, int32& OutValue)
{
    const std::string Utf8 = Text.ToUtf8();
    const char* End = Utf8.data() + Utf8.size();
    const auto [Ptr, Error] = std::from_chars(Utf8.data(), End, OutValue);
    // "1920.5" fails because parsing stops at the dot, and a number too large for int32 fails
    // through the error code instead of wrapping.
    return !Utf8.empty() && Error == std::errc() && Ptr == End;
}

// "-Key=Value" (the key matched ignoring case); false when Token is another switch.
bool SplitSwitch(const FString& Token, const TCHAR* Key, FString& OutValue)
{
    // The equals sign is part of the prefix, so "-ResX" alone does not match and is skipped as
    // unknown, while "-ResX=" matches with an empty value that the caller must reject.
    const FString Prefix = FString(TEXT("-")) + Key + TEXT("=");
    if (!Token.StartsWith(Prefix, ESearchCase::IgnoreCase))
    {
        return false;
    }
    OutValue = Token.Mid(Prefix.Len());
    return true;
}

struct FNamedCheck
{
    FString Name;
    FLaunchOptions::FCheck Check;
};

// Constructed on first use: checks are added from other modules' static initialisers.
std::vector<FNamedCheck>& Checks()
{
    static std::vector<FNamedCheck> Instance;
    return Instance;
}
}

void FLaunchOptions::AddCheck(const TCHAR* Name, FCheck Check)
{
    std::vector<FNamedCheck>& All = Checks();
    // The list is sorted again after every addition, so it is in name order whenever Parse walks
    // it. Checks with the same name keep the order in which they were added.
    All.push_back(FNamedCheck{FString(Name), MoveTemp(Check)});
    // Static initialisation order between modules is unspecified; the order checks run in is not.
    std::stable_sort(All.begin(), All.end(), [](const FNamedCheck& A, const FNamedCheck& B) { return A.Name < B.Name; });
}

bool FLaunchOptions::Parse(const TCHAR* CommandLine, FLaunchOptions& OutOptions, FString& OutError)
{
    // Clears whatever an earlier parse left in the caller's objects. A null command line counts as
    // empty and still goes through the checks.
    OutOptions = FLaunchOptions();
    OutError.Reset();
    const TCHAR* Stream = CommandLine ? CommandLine : TEXT("");
    FString Token;
    bool bFirst = true;
    while (FParse::Token(Stream, Token, false))
    {
        // Reads the flag and clears it in one step, before the empty test, so only the very first
        // token can name the map: "Main -nullrhi" sets it, "-nullrhi Main" does not.
        const bool bWasFirst = Exchange(bFirst, false);
        if (Token.IsEmpty())
        {
            continue;
        }
        if (!Token.StartsWith(TEXT("-")))
        {
            if (bWasFirst)
            {
                OutOptions.MapOverride = Token;
            }
            continue;
        }
        FString Value;
        if (Token.Equals(TEXT("-nullrhi"), ESearchCase::IgnoreCase))
        {
            OutOptions.bNullRHI = true;
        }
        else if (Token.Equals(TEXT("-windowed"), ESearchCase::IgnoreCase))
        {
            // Each of the two window switches clears the other, so the last one given wins and
            // both flags are never set together by the command line.
            OutOptions.bWindowed = true;
            OutOptions.bFullscreen = false;
        }
        else if (Token.Equals(TEXT("-fullscreen"), ESearchCase::IgnoreCase))
        {
            OutOptions.bFullscreen = true;
            OutOptions.bWindowed = false;
        }
        else if (SplitSwitch(Token, TEXT("fixedstep"), Value))
        {
            // The parser accepts a minus sign, so the range is tested separately: 0 and -60 fail,
            // 10000 passes and 10001 fails.
            if (!ParseStrictDouble(Value, OutOptions.FixedStepHz) || OutOptions.FixedStepHz <= 0.0 ||
                OutOptions.FixedStepHz > 10000.0)
            {
                OutError = FString::Printf(TEXT("-fixedstep=%s: expected frames per second, a number above 0 and at most 10000"), *Value);
                return false;
            }
        }
        else if (SplitSwitch(Token, TEXT("quitafter"), Value))
        {
            if (!ParseStrictDouble(Value, OutOptions.QuitAfterSeconds) || OutOptions.QuitAfterSeconds <= 0.0)
            {
                OutError = FString::Printf(TEXT("-quitafter=%s: expected a number of seconds above 0"), *Value);
                return false;
            }
        }
        else if (SplitSwitch(Token, TEXT("ResX"), Value) || SplitSwitch(Token, TEXT("ResY"), Value))
        {
            // Either switch may have filled Value, so the token is tested again to see which axis
            // it names.
            const bool bX = Token.StartsWith(TEXT("-ResX="), ESearchCase::IgnoreCase);
            int32 Size = 0;
            if (!ParseStrictInt(Value, Size) || Size < 1 || Size > 16384)
            {
                OutError = FString::Printf(TEXT("%s: expected a size in pixels from 1 to 16384"), *Token);
                return false;
            }
            (bX ? OutOptions.ResX : OutOptions.ResY) = Size;
        }
        else if (SplitSwitch(Token, TEXT("saveddir"), Value))
        {
            // An empty path is an error here and in the two switches below, so a forgotten value
            // is reported instead of looking as if the switch was never given.
            if (Value.IsEmpty())
            {
                OutError = TEXT("-saveddir=: expected a directory");
                return false;
            }
            OutOptions.SavedDir = Value;
        }
        else if (SplitSwitch(Token, TEXT("dumpworld"), Value))
        {
            if (Value.IsEmpty())
            {
                OutError = TEXT("-dumpworld=: expected a file name");
                return false;
            }
            OutOptions.DumpWorldPath = Value;
        }
        else if (SplitSwitch(Token, TEXT("inputscript"), Value))
        {
            if (Value.IsEmpty())
            {
                OutError = TEXT("-inputscript=: expected a file name");
                return false;
            }
            OutOptions.InputScriptPath = Value;
        }
    }
    // Runs after the whole line is read, so a check can compare switches whatever order they came
    // in. The first one to fail ends the parse, and later checks do not run.
    for (const FNamedCheck& Check : Checks())
    {
        if (!Check.Check(OutOptions, OutError))
        {
            return false;
        }
    }
    return true;
}
