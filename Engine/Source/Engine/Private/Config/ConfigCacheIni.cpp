/*
 * Parses ini text into sections that map each key to an array of values, and reads those values
 * back as strings, numbers, booleans or whole arrays. Single-value getters share one path: they
 * take the key's last value, then convert it. The cache adds a lookup by file name in front and
 * forwards to the same getters. When a lookup or conversion fails, a single-value getter returns
 * false and leaves the caller's default in place.
 */
#include "Misc/ConfigCacheIni.h"

#include "Misc/Paths.h"

#include <fstream>
#include <sstream>

FConfigCacheIni* GConfig = nullptr;
FString GEngineIni = TEXT("Engine");

namespace
{
FString Unquote(const FString& Value)
{
    // The length check keeps a lone quote, which both starts and ends with one, from being
    // stripped. Only one outer pair is removed.
    if (Value.Len() >= 2 && Value.StartsWith(TEXT("\"")) && Value.EndsWith(TEXT("\"")))
    {
        return Value.Mid(1, Value.Len() - 2);
    }
    return Value;
}

bool ParseBool(const FString& Value, bool& OutValue)
{
    if (Value == TEXT("True") || Value == TEXT("Yes") || Value == TEXT("On") || Value == TEXT("1"))
    {
        OutValue = true;
        return true;
    }
    if (Value == TEXT("False") || Value == TEXT("No") || Value == TEXT("Off") || Value == TEXT("0"))
    {
        OutValue = false;
        return true;
    }
    return false;
}
}

bool FConfigFile::Read(const FString& Filename)
{
    // Runs before the open, so a file that cannot be read leaves no values from an earlier read.
    Empty();
    std::ifstream Stream(Filename.ToUtf8(), std::ios::binary);
    if (!Stream)
    {
        return false;
    }
    std::ostringstream Contents;
    Contents << Stream.rdbuf();
    ParseText(FString(Contents.str()));
    return true;
}

void FConfigFile::ParseText(const FString& Text)
{
    TArray<FString> Lines;
    Text.ParseIntoArrayLines(Lines, true);
    TMap<FString, TArray<FString>>* Section = nullptr;
    for (const FString& RawLine : Lines)
    {
        const FString Line = RawLine.TrimStartAndEnd();
        if (Line.IsEmpty() || Line.StartsWith(TEXT(";")) || Line.StartsWith(TEXT("#")))
        {
            continue;
        }
        if (Line.StartsWith(TEXT("[")) && Line.EndsWith(TEXT("]")))
        {
            // A header that appears again reopens its section, so later lines add to or change the
            // earlier values.
            Section = &Sections.FindOrAdd(Line.Mid(1, Line.Len() - 2).TrimStartAndEnd());
            continue;
        }
        int32 Equals = INDEX_NONE;
        // Entries before the first header have no section to go to and are skipped, as are lines
        // without an equals sign.
        if (!Section || !Line.FindChar(u'=', Equals))
        {
            continue;
        }
        // Splitting at the first equals sign leaves later ones in the value: +Map=(Name=A) gives
        // the key Map, the operator + and the value (Name=A).
        FString Key = Line.Left(Equals).TrimStartAndEnd();
        const FString Value = Unquote(Line.Mid(Equals + 1).TrimStartAndEnd());
        const TCHAR Op = Key.IsEmpty() ? u'\0' : Key[0];
        if (Op == u'+' || Op == u'-' || Op == u'.' || Op == u'!')
        {
            Key.RightChopInline(1);
        }
        TArray<FString>& Values = Section->FindOrAdd(Key);
        // From A=1, a line +A=2 gives 1, 2; repeating it changes nothing, while .A=2 gives 1, 2,
        // 2. A plain A=3 then discards them all and leaves 3.
        switch (Op)
        {
        case u'+':
            Values.AddUnique(Value);
            break;
        case u'.':
            Values.Add(Value);
            break;
        case u'-':
            Values.Remove(Value);
            break;
        case u'!':
            Values.Reset();
            break;
        default:
            Values.Reset();
            Values.Add(Value);
            break;
        }
    }
}

const TArray<FString>* FConfigFile::FindValues(const TCHAR* Section, const TCHAR* Key) const
{
    const TMap<FString, TArray<FString>>* Found = Sections.Find(FString(Section));
    const TArray<FString>* Values = Found ? Found->Find(FString(Key)) : nullptr;
    // A key emptied by the ! or - operator still has an entry, but reads as if it were missing.
    return Values && Values->Num() > 0 ? Values : nullptr;
}

bool FConfigFile::GetString(const TCHAR* Section, const TCHAR* Key, FString& OutValue) const
{
    const TArray<FString>* Values = FindValues(Section, Key);
    if (!Values)
    {
        return false;
    }
    OutValue = Values->Last();
    return true;
}

bool FConfigFile::GetInt(const TCHAR* Section, const TCHAR* Key, int32& OutValue) const
{
    FString Value;
    // Text that is not numeric is refused here rather than handed to Atoi, so the caller's default
    // survives.
    if (!GetString(Section, Key, Value) || !Value.IsNumeric())
    {
        return false;
    }
    OutValue = FCString::Atoi(*Value);
    return true;
}

bool FConfigFile::GetFloat(const TCHAR* Section, const TCHAR* Key, float& OutValue) const
{
    FString Value;
    if (!GetString(Section, Key, Value) || !Value.IsNumeric())
    {
        return false;
    }
    OutValue = FCString::Atof(*Value);
    return true;
}

bool FConfigFile::GetBool(const TCHAR* Section, const TCHAR* Key, bool& OutValue) const
{
    FString Value;
    return GetString(Section, Key, Value) && ParseBool(Value, OutValue);
}

int32 FConfigFile::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& OutValues) const
{
    const TArray<FString>* Values = FindValues(Section, Key);
    // Unlike the single-value getters, this overwrites the output even when the key is missing,
    // leaving it empty and returning 0.
    OutValues = Values ? *Values : TArray<FString>();
    return OutValues.Num();
}

void FConfigFile::SetString(const TCHAR* Section, const TCHAR* Key, const FString& Value)
{
    TArray<FString>& Values = Sections.FindOrAdd(FString(Section)).FindOrAdd(FString(Key));
    // Replaces the whole array, so a key that held several values ends with just this one; only
    // memory changes.
    Values.Reset();
    Values.Add(Value);
}

bool FConfigFile::HasSection(const TCHAR* Section) const
{
    return Sections.Find(FString(Section)) != nullptr;
}

// Finds the file once for all types and calls the getter passed as a member pointer; an unknown
// file name gives false.
template <typename T>
bool FConfigCacheIni::Get(const TCHAR* Section, const TCHAR* Key, T& OutValue, const FString& Filename,
                          bool (FConfigFile::*Getter)(const TCHAR*, const TCHAR*, T&) const) const
{
    const FConfigFile* File = Find(Filename);
    return File && (File->*Getter)(Section, Key, OutValue);
}

bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& OutValue, const FString& Filename) const
{
    return Get(Section, Key, OutValue, Filename, &FConfigFile::GetString);
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& OutValue, const FString& Filename) const
{
    return Get(Section, Key, OutValue, Filename, &FConfigFile::GetInt);
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& OutValue, const FString& Filename) const
{
    return Get(Section, Key, OutValue, Filename, &FConfigFile::GetFloat);
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& OutValue, const FString& Filename) const
{
    return Get(Section, Key, OutValue, Filename, &FConfigFile::GetBool);
}

bool FConfigCacheIni::LoadEngineConfig()
{
    // The values are stored under GEngineIni, not under the path read, so lookups must pass
    // GEngineIni as the file name. A failed read still leaves an empty entry there.
    return FindOrAdd(GEngineIni).Read(FPaths::ProjectConfigDir() + TEXT("DefaultEngine.ini"));
}
