#pragma once

// Reading switches and values from a command-line style stream. Tokens are separated by
// white space; double quotes group white space into one token.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

class FName;

struct FParse
{
    // True when a token is exactly "-Param" (ignoring case).
    static bool Param(const TCHAR* Stream, const TCHAR* Param);

    // Finds the first token starting with Match (ignoring case, an optional leading '-'),
    // e.g. Match "ResX=" in "-ResX=1280". Quoted values may hold white space; unquoted
    // ones end at white space (and at ',' or ')' when bShouldStopOnSeparator).
    static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, int64& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, FName& Name);
    // "true"/"yes"/"on"/non-zero number are true.
    static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);

    // Reads the next token (quotes removed) and advances Stream past it.
    static bool Token(const TCHAR*& Stream, FString& Result, bool bUseEscape = false);
};
