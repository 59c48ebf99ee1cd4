/*
 * Reads a text script of timed input into a list of events ordered by time. Loading a file fetches
 * its bytes and hands them to Parse, which cuts the text into lines, splits each into tokens and
 * lets a fresh line parser fill one event from them. The line parser checks the time and the verb,
 * then passes the remaining tokens to the method for that verb. The first bad line ends parsing
 * with a message that names the source and the line.
 */
#include "Automation/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <string>
#include <string_view>
#include <vector>

namespace
{
bool IsBlank(char Char)
{
    // No '\n' here: the text is already split at it. '\r' counts as blank, so files with CRLF line
    // ends give the same tokens.
    return Char == ' ' || Char == '\t' || Char == '\r' || Char == '\v' || Char == '\f';
}

bool EqualsIgnoreCase(std::string_view A, std::string_view B)
{
    // The sizes are compared first because std::equal reads as many characters from B as A has.
    // std::tolower needs a non-negative value, hence the casts.
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
               return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
           });
}

// The whole token must be the number.
bool ParseNumber(std::string_view Token, double& OutValue)
{
    if (Token.empty() || Token.front() == '+')
    {
        return false;
    }
    const char* End = Token.data() + Token.size();
    const auto [Ptr, Error] = std::from_chars(Token.data(), End, OutValue);
    // Ptr == End rejects trailing characters, as in 12px. from_chars also accepts inf and nan,
    // which isfinite turns away.
    return Error == std::errc() && Ptr == End && std::isfinite(OutValue);
}

// One line cut into tokens; Rest(i) is the line from token i on, as written.
struct FLineTokens
{
    std::string_view Line;
    std::vector<std::string_view> Tokens;

    explicit FLineTokens(std::string_view InLine) : Line(InLine)
    {
        size_t Pos = 0;
        while (Pos < Line.size())
        {
            while (Pos < Line.size() && IsBlank(Line[Pos]))
            {
                ++Pos;
            }
            if (Pos >= Line.size())
            {
                break;
            }
            size_t End = Pos;
            while (End < Line.size() && !IsBlank(Line[End]))
            {
                ++End;
            }
            Tokens.push_back(Line.substr(Pos, End - Pos));
            Pos = End;
        }
    }

    std::string_view Rest(size_t Index) const
    {
        // A token's offset is its distance from the start of Line, which works because tokens are
        // views into the same characters. For 'at 1 text a  b', Rest(3) is 'a  b' with both
        // blanks; past the last token it is empty.
        return Index < Tokens.size() ? Line.substr(size_t(Tokens[Index].data() - Line.data())) : std::string_view();
    }
};

struct FVerbName
{
    const char* Name;
    EInputScriptVerb Verb;
};

// Script spelling to verb, matched without regard to case. A new verb also needs its case in Parse
// and in GetVerbName, and a place in the unknown-verb message.
constexpr FVerbName VerbNames[] = {
    {"key", EInputScriptVerb::Key},
    {"text", EInputScriptVerb::Text},
    {"mousemove", EInputScriptVerb::MouseMove},
    {"mousepos", EInputScriptVerb::MousePos},
    {"click", EInputScriptVerb::Click},
    {"wheel", EInputScriptVerb::Wheel},
    {"screenshot", EInputScriptVerb::Screenshot},
    {"dumpworld", EInputScriptVerb::DumpWorld},
    {"dumpui", EInputScriptVerb::DumpUI},
    {"quit", EInputScriptVerb::Quit},
};

FString Quoted(std::string_view Token)
{
    return FString(TEXT("'")) + FString(std::string(Token)) + TEXT("'");
}

// Reads one event line into Event; false with a message (without the file:line prefix).
class FLineParser
{
public:
    FLineParser(const FLineTokens& InLine, FInputScriptEvent& InEvent) : Line(InLine), Event(InEvent) {}

    // Event may be partly filled when this returns false, for example with a valid time before an
    // unknown verb, so the caller must drop it then.
    bool Parse(FString& OutError)
    {
        const std::vector<std::string_view>& Tokens = Line.Tokens;
        if (Tokens.size() < 3 || !EqualsIgnoreCase(Tokens[0], "at"))
        {
            OutError = TEXT("expected 'at <seconds> <verb> ...'");
            return false;
        }
        if (!ParseNumber(Tokens[1], Event.Time) || Event.Time < 0.0)
        {
            OutError = FString::Printf(TEXT("expected a time in seconds, 0 or more, after 'at', not %s"), *Quoted(Tokens[1]));
            return false;
        }
        const FVerbName* Found = std::find_if(std::begin(VerbNames), std::end(VerbNames),
                                              [&](const FVerbName& Verb) { return EqualsIgnoreCase(Tokens[2], Verb.Name); });
        if (Found == std::end(VerbNames))
        {
            OutError = FString::Printf(TEXT("unknown verb %s (key, text, mousemove, mousepos, click, wheel, screenshot, dumpworld, "
                                            "dumpui or quit)"),
                                       *Quoted(Tokens[2]));
            return false;
        }
        Event.Verb = Found->Verb;
        VerbName = Found->Name;
        // Text leaves before the comment cut below, because a '#' in it is a character to type.
        if (Event.Verb == EInputScriptVerb::Text)
        {
            return ParseText(OutError);
        }
        // Everything from a token that starts with '#' on is a comment.
        for (size_t Index = 3; Index < Tokens.size(); ++Index)
        {
            // Only a leading '#' counts: in 'screenshot a#1 #2' the name is a#1 and #2 is dropped.
            if (Tokens[Index].front() == '#')
            {
                break;
            }
            Args.push_back(Tokens[Index]);
        }
        switch (Event.Verb)
        {
        case EInputScriptVerb::Key: return ParseKey(OutError);
        case EInputScriptVerb::MouseMove: return ParseVector(OutError, TEXT("<dx> <dy> in counts"), false);
        case EInputScriptVerb::MousePos: return ParseVector(OutError, TEXT("<x> <y> in window pixels"), true);
        case EInputScriptVerb::Click: return ParseClick(OutError);
        case EInputScriptVerb::Wheel: return ParseWheel(OutError);
        case EInputScriptVerb::Screenshot: return ParseScreenshot(OutError);
        case EInputScriptVerb::DumpWorld:
        case EInputScriptVerb::DumpUI: return ParsePath(OutError);
        case EInputScriptVerb::Quit: return ExpectArgs(0, 0, TEXT("no arguments"), OutError);
        case EInputScriptVerb::Text: break;
        }
        return true;
    }

private:
    FString Usage(const TCHAR* Expected) const { return FString::Printf(TEXT("%s: expected %s"), *FString(VerbName), Expected); }

    // Both limits are inclusive. On failure the message is the verb's usage, such as 'quit:
    // expected no arguments'.
    bool ExpectArgs(size_t Min, size_t Max, const TCHAR* Expected, FString& OutError) const
    {
        if (Args.size() < Min || Args.size() > Max)
        {
            OutError = Usage(Expected);
            return false;
        }
        return true;
    }

    bool ParseText(FString& OutError)
    {
        // From the first character after the verb's blanks to the end of the line, as written.
        std::string_view Text = Line.Rest(3);
        // A CRLF file leaves '\r' at the end of the line, which would otherwise be typed. Other
        // trailing blanks stay, as they are part of the text.
        while (!Text.empty() && Text.back() == '\r')
        {
            Text.remove_suffix(1);
        }
        if (Text.empty())
        {
            OutError = Usage(TEXT("the characters to type"));
            return false;
        }
        Event.Text = FString(std::string(Text));
        return true;
    }

    bool ParseKey(FString& OutError)
    {
        if (!ExpectArgs(2, 2, TEXT("<FKeyName> down|up|tap"), OutError))
        {
            return false;
        }
        const FString KeyName = FString(std::string(Args[0]));
        Event.Key = FKey(*KeyName);
        if (!Event.Key.IsValid())
        {
            OutError = FString::Printf(TEXT("key: unknown key name %s"), *Quoted(Args[0]));
            return false;
        }
        // An axis or a wheel step carries an amount, which down, up or tap can't express.
        if (Event.Key.IsAxis1D() || Event.Key.IsAxis2D() || Event.Key == EKeys::MouseScrollUp || Event.Key == EKeys::MouseScrollDown)
        {
            OutError = FString::Printf(TEXT("key: %s is mouse motion or the wheel; use mousemove or wheel"), *Quoted(Args[0]));
            return false;
        }
        if (EqualsIgnoreCase(Args[1], "down"))
        {
            Event.KeyAction = EInputScriptKeyAction::Down;
        }
        else if (EqualsIgnoreCase(Args[1], "up"))
        {
            Event.KeyAction = EInputScriptKeyAction::Up;
        }
        else if (EqualsIgnoreCase(Args[1], "tap"))
        {
            Event.KeyAction = EInputScriptKeyAction::Tap;
        }
        else
        {
            OutError = FString::Printf(TEXT("key %s: expected down, up or tap, not %s"), *KeyName, *Quoted(Args[1]));
            return false;
        }
        return true;
    }

    // Reads Args[First] and the one after it without a size check, so callers test the count
    // first. OutVector is set only if both numbers are good.
    bool ReadVector(size_t First, bool bNonNegative, FVector2D& OutVector) const
    {
        double X = 0.0, Y = 0.0;
        if (!ParseNumber(Args[First], X) || !ParseNumber(Args[First + 1], Y) || (bNonNegative && (X < 0.0 || Y < 0.0)))
        {
            return false;
        }
        OutVector = FVector2D(X, Y);
        return true;
    }

    // bNonNegative is off for mousemove, whose counts may be negative, and on for mousepos: '-5 3'
    // passes only as a move.
    bool ParseVector(FString& OutError, const TCHAR* Expected, bool bNonNegative)
    {
        if (Args.size() != 2 || !ReadVector(0, bNonNegative, Event.Vector))
        {
            OutError = Usage(Expected);
            return false;
        }
        return true;
    }

    bool ParseClick(FString& OutError)
    {
        const TCHAR* Expected = TEXT("Left|Right|Middle [<x> <y>] (window pixels)");
        // Two arguments would be a position with one coordinate missing, and ExpectArgs with its
        // min and max can't leave out a count in between.
        if (Args.size() != 1 && Args.size() != 3)
        {
            OutError = Usage(Expected);
            return false;
        }
        if (EqualsIgnoreCase(Args[0], "Left"))
        {
            Event.Key = EKeys::LeftMouseButton;
        }
        else if (EqualsIgnoreCase(Args[0], "Right"))
        {
            Event.Key = EKeys::RightMouseButton;
        }
        else if (EqualsIgnoreCase(Args[0], "Middle"))
        {
            Event.Key = EKeys::MiddleMouseButton;
        }
        else
        {
            OutError = FString::Printf(TEXT("click: expected Left, Right or Middle, not %s"), *Quoted(Args[0]));
            return false;
        }
        // Without a position Event.Vector keeps its default, so bHasPosition tells whether it
        // means anything.
        Event.bHasPosition = Args.size() == 3;
        if (Event.bHasPosition && !ReadVector(1, true, Event.Vector))
        {
            OutError = Usage(Expected);
            return false;
        }
        return true;
    }

    bool ParseWheel(FString& OutError)
    {
        double Notches = 0.0;
        // Fractions and negative values pass; 0 is refused, as it would turn nothing.
        if (Args.size() != 1 || !ParseNumber(Args[0], Notches) || Notches == 0.0)
        {
            OutError = Usage(TEXT("<notches>, a number other than 0"));
            return false;
        }
        Event.Notches = float(Notches);
        return true;
    }

    bool ParseScreenshot(FString& OutError)
    {
        const TCHAR* Expected = TEXT("<name> [ui], a file name without folders");
        if (!ExpectArgs(1, 2, Expected, OutError))
        {
            return false;
        }
        if (Args.size() == 2 && !EqualsIgnoreCase(Args[1], "ui"))
        {
            OutError = Usage(Expected);
            return false;
        }
        // Screenshots stay in <saved>/Screenshots.
        if (Args[0].find_first_of("/\\") != std::string_view::npos || Args[0] == "." || Args[0] == "..")
        {
            OutError = Usage(Expected);
            return false;
        }
        Event.Text = FString(std::string(Args[0]));
        Event.bShowUI = Args.size() == 2;
        return true;
    }

    // Unlike a screenshot name, the path may hold folders. It is one token, so it can't contain
    // blanks.
    bool ParsePath(FString& OutError)
    {
        if (!ExpectArgs(1, 1, TEXT("<file>"), OutError))
        {
            return false;
        }
        Event.Text = FString(std::string(Args[0]));
        return true;
    }

    const FLineTokens& Line;
    FInputScriptEvent& Event;
    const char* VerbName = "";
    // The tokens after the verb without the comment, so Args[0] is Tokens[3]. Stays empty for
    // text.
    std::vector<std::string_view> Args;
};
}

const TCHAR* FInputScript::GetVerbName(EInputScriptVerb Verb)
{
    switch (Verb)
    {
    case EInputScriptVerb::Key: return TEXT("key");
    case EInputScriptVerb::Text: return TEXT("text");
    case EInputScriptVerb::MouseMove: return TEXT("mousemove");
    case EInputScriptVerb::MousePos: return TEXT("mousepos");
    case EInputScriptVerb::Click: return TEXT("click");
    case EInputScriptVerb::Wheel: return TEXT("wheel");
    case EInputScriptVerb::Screenshot: return TEXT("screenshot");
    case EInputScriptVerb::DumpWorld: return TEXT("dumpworld");
    case EInputScriptVerb::DumpUI: return TEXT("dumpui");
    case EInputScriptVerb::Quit: return TEXT("quit");
    }
    return TEXT("?");
}

bool FInputScript::Parse(const FString& Text, const FString& SourceName, FInputScript& OutScript, FString& OutError)
{
    OutScript = FInputScript();
    OutScript.SourceName = SourceName;
    OutError.Reset();
    // The lines and tokens below are views into this string, so it must stay alive and unchanged
    // until the loop ends.
    const std::string Utf8 = Text.ToUtf8();
    std::string_view Remaining(Utf8);
    int32 LineNumber = 0;
    while (!Remaining.empty())
    {
        const size_t Break = Remaining.find('\n');
        const std::string_view LineText = Remaining.substr(0, Break);
        // A last line without '\n' takes all that is left and ends the loop; a '\n' at the very
        // end adds no extra empty line.
        Remaining = Break == std::string_view::npos ? std::string_view() : Remaining.substr(Break + 1);
        // Counted before blank and comment lines are skipped, so numbers match the file, starting
        // at 1.
        ++LineNumber;

        const FLineTokens Line(LineText);
        if (Line.Tokens.empty() || Line.Tokens.front().front() == '#')
        {
            continue;
        }
        FInputScriptEvent Event;
        Event.Line = LineNumber;
        FString Message;
        if (!FLineParser(Line, Event).Parse(Message))
        {
            OutError = FString::Printf(TEXT("%s:%d: %s"), *SourceName, LineNumber, *Message);
            // Events read so far are dropped, so a caller can't run half a script; SourceName
            // stays.
            OutScript.Events.Reset();
            return false;
        }
        OutScript.Events.Add(MoveTemp(Event));
    }
    std::stable_sort(OutScript.Events.begin(), OutScript.Events.end(),
                     [](const FInputScriptEvent& A, const FInputScriptEvent& B) { return A.Time < B.Time; });
    return true;
}

bool FInputScript::LoadFile(const FString& Path, FInputScript& OutScript, FString& OutError)
{
    const std::string NativePath = Path.ToUtf8();
    // Taking an error code keeps is_directory from throwing. When it fails it returns false, and
    // the open below decides.
    std::error_code Ignored;
    // A folder opens as a stream that reads as empty: it would pass as an empty script.
    std::ifstream Stream;
    if (!std::filesystem::is_directory(NativePath, Ignored))
    {
        Stream.open(NativePath, std::ios::binary);
    }
    std::string Contents;
    if (Stream)
    {
        Contents.assign(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
    }
    // For a folder the stream was never opened but is still in a good state, so is_open is what
    // catches it.
    if (!Stream.is_open() || Stream.bad())
    {
        OutScript = FInputScript();
        OutError = FString::Printf(TEXT("%s: cannot read the file"), *Path);
        return false;
    }
    return Parse(FString(Contents), Path, OutScript, OutError);
}
