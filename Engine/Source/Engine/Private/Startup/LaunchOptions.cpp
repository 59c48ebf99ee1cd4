#include "Misc/LaunchOptions.h"

#include "Misc/Parse.h"

#include <charconv>
#include <cmath>
#include <string>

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
    return Error == std::errc() && Ptr == End && std::isfinite(OutValue);
}

bool ParseStrictInt(const FString& Text, int32& OutValue)
{
    const std::string Utf8 = Text.ToUtf8();
    const char* End = Utf8.data() + Utf8.size();
    const auto [Ptr, Error] = std::from_chars(Utf8.data(), End, OutValue);
    return !Utf8.empty() && Error == std::errc() && Ptr == End;
}

// "-Key=Value" (the key matched ignoring case); false when Token is another switch.
bool SplitSwitch(const FString& Token, const TCHAR* Key, FString& OutValue)
{
    const FString Prefix = FString(TEXT("-")) + Key + TEXT("=");
    if (!Token.StartsWith(Prefix, ESearchCase::IgnoreCase))
    {
        return false;
    }
    OutValue = Token.Mid(Prefix.Len());
    return true;
}
}

bool FLaunchOptions::Parse(const TCHAR* CommandLine, FLaunchOptions& OutOptions, FString& OutError)
{
    OutOptions = FLaunchOptions();
    OutError.Reset();
    const TCHAR* Stream = CommandLine ? CommandLine : TEXT("");
    FString Token;
    bool bFirst = true;
    while (FParse::Token(Stream, Token, false))
    {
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
    }
    return true;
}
