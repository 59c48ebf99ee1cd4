/*
 * Looks up switches and key-value pairs in command-line style text, and steps through it token by
 * token. All lookups share NextRawToken, which splits on whitespace outside quotes. Typed values
 * pass through ConvertedValue, which fetches the text with FindValueText and then applies a
 * converter. Lookups scan from the start of the given text and stop at the first match, while
 * Token moves the caller's pointer forward.
 */
#include "Misc/Parse.h"

#include "UObject/NameTypes.h"

namespace
{
// The raw token starting at Stream (quotes kept); Stream moves past it.
bool NextRawToken(const TCHAR*& Stream, FString& Token)
{
    // If only whitespace is left the function returns false, which is what ends the callers'
    // loops.
    while (*Stream && FChar::IsWhitespace(*Stream))
    {
        ++Stream;
    }
    if (!*Stream)
    {
        return false;
    }
    const TCHAR* Start = Stream;
    bool bInQuotes = false;
    // Whitespace splits tokens only outside quotes, so -map="My Level" stays whole. An unclosed
    // quote runs to the end of the text.
    while (*Stream && (bInQuotes || !FChar::IsWhitespace(*Stream)))
    {
        if (*Stream == u'"')
        {
            bInQuotes = !bInQuotes;
        }
        ++Stream;
    }
    Token = FString(static_cast<int32>(Stream - Start), Start);
    return true;
}

bool FindValueText(const TCHAR* Stream, const TCHAR* Match, FString& Out, bool bStopOnSeparator)
{
    if (!Stream || !Match || !*Match)
    {
        return false;
    }
    const int32 MatchLen = FCString::Strlen(Match);
    FString Token;
    while (NextRawToken(Stream, Token))
    {
        const TCHAR* Chars = *Token;
        // A leading dash is skipped unless Match has one itself, so "port=" finds both port=1 and
        // -port=1.
        if (*Chars == u'-' && *Match != u'-')
        {
            ++Chars;
        }
        // Match is compared as a case-insensitive prefix and the rest of the token becomes the
        // value. Callers therefore put the '=' in Match, or a longer key would match too.
        if (FCString::Strnicmp(Chars, Match, static_cast<SIZE_T>(MatchLen)) != 0)
        {
            continue;
        }
        const TCHAR* Value = Chars + MatchLen;
        // A key with nothing after it still counts as found and gives an empty string.
        Out.Reset();
        // Inside quotes, commas and parentheses belong to the value.
        if (*Value == u'"')
        {
            ++Value;
            while (*Value && *Value != u'"')
            {
                Out.AppendChar(*Value++);
            }
        }
        else
        {
            // With the stop flag, -res=800,600 gives "800"; without it, "800,600".
            while (*Value && !(bStopOnSeparator && (*Value == u',' || *Value == u')')))
            {
                Out.AppendChar(*Value++);
            }
        }
        return true;
    }
    return false;
}

// Out is written only when Match is found.
template <typename ValueType, typename ConverterType>
bool ConvertedValue(const TCHAR* Stream, const TCHAR* Match, ValueType& Out, ConverterType Convert)
{
    FString Text;
    if (!FindValueText(Stream, Match, Text, true))
    {
        return false;
    }
    Out = Convert(*Text);
    return true;
}
}

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
    if (!Stream || !Param || !*Param)
    {
        return false;
    }
    FString Token;
    while (NextRawToken(Stream, Token))
    {
        // The dash is required and the rest must match in full, ignoring case: "log" finds -log
        // but neither log nor -logfile. The length test rules out a lone dash.
        if (Token.Len() > 1 && Token[0] == u'-' && FCString::Stricmp(*Token + 1, Param) == 0)
        {
            return true;
        }
    }
    return false;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
    return FindValueText(Stream, Match, Value, bShouldStopOnSeparator);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
    return ConvertedValue(Stream, Match, Value, [](const TCHAR* Text) { return FCString::Atoi(Text); });
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
    // Parsed in 64 bits so that values up to 4294967295 come through whole.
    return ConvertedValue(Stream, Match, Value, [](const TCHAR* Text) { return static_cast<uint32>(FCString::Strtoui64(Text, nullptr, 10)); });
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int64& Value)
{
    return ConvertedValue(Stream, Match, Value, [](const TCHAR* Text) { return FCString::Atoi64(Text); });
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
    return ConvertedValue(Stream, Match, Value, [](const TCHAR* Text) { return FCString::Atof(Text); });
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Value)
{
    return ConvertedValue(Stream, Match, Value, [](const TCHAR* Text) { return FCString::Atod(Text); });
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FName& Name)
{
    return ConvertedValue(Stream, Match, Name, [](const TCHAR* Text) { return FName(Text); });
}

bool FParse::Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
    return ConvertedValue(Stream, Match, OnOff, [](const TCHAR* Text) { return FCString::ToBool(Text); });
}

// Stream is taken by reference and left just after the token, so repeated calls walk through the
// text. Result is not touched when no token remains.
bool FParse::Token(const TCHAR*& Stream, FString& Result, bool bUseEscape)
{
    FString Raw;
    if (!Stream || !NextRawToken(Stream, Raw))
    {
        return false;
    }
    Result.Reset();
    for (int32 i = 0; i < Raw.Len(); ++i)
    {
        // The inner ++i moves onto the escaped quote and appends it, so the branch below does not
        // drop it as a delimiter.
        if (bUseEscape && Raw[i] == u'\\' && i + 1 < Raw.Len() && Raw[i + 1] == u'"')
        {
            Result.AppendChar(Raw[++i]);
        }
        else if (Raw[i] != u'"')
        {
            Result.AppendChar(Raw[i]);
        }
    }
    return true;
}

