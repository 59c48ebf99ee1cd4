#pragma once

// A small reader of the engine's .ini files:
//   ; comment            # comment
//   [/Script/EngineSettings.GameMapsSettings]
//   GameDefaultMap=/Game/Maps/Main
//   +Paths=a             (array entries; a plain Key= replaces the list, -Key=v removes v)
// Sections and keys match ignoring case; values are trimmed, surrounding quotes removed.
#include "CoreMinimal.h"

class ENGINE_API FConfigFile
{
public:
    // Replaces the contents with the file's; false (and empty) when it cannot be read.
    bool Read(const FString& Filename);
    void ParseText(const FString& Text);
    void Empty() { Sections.Empty(); }

    bool GetString(const TCHAR* Section, const TCHAR* Key, FString& OutValue) const;
    bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& OutValue) const;
    bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& OutValue) const;
    // True/False, Yes/No, On/Off, 1/0.
    bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& OutValue) const;
    // Every value of the key in order; 0 when missing.
    int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& OutValues) const;

    void SetString(const TCHAR* Section, const TCHAR* Key, const FString& Value);
    bool HasSection(const TCHAR* Section) const;

private:
    const TArray<FString>* FindValues(const TCHAR* Section, const TCHAR* Key) const;

    // Section -> key -> values (last one wins for single reads).
    TMap<FString, TMap<FString, TArray<FString>>> Sections;
};

// The configuration the engine loaded: Config/DefaultEngine.ini as "Engine".
class ENGINE_API FConfigCacheIni
{
public:
    FConfigFile& FindOrAdd(const FString& Name) { return Files.FindOrAdd(Name); }
    const FConfigFile* Find(const FString& Name) const { return Files.Find(Name); }

    bool GetString(const TCHAR* Section, const TCHAR* Key, FString& OutValue, const FString& Filename) const;
    bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& OutValue, const FString& Filename) const;
    bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& OutValue, const FString& Filename) const;
    bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& OutValue, const FString& Filename) const;

    // Loads <ProjectConfigDir>/DefaultEngine.ini as GEngineIni; false when it is missing.
    bool LoadEngineConfig();

private:
    template <typename T>
    bool Get(const TCHAR* Section, const TCHAR* Key, T& OutValue, const FString& Filename,
             bool (FConfigFile::*Getter)(const TCHAR*, const TCHAR*, T&) const) const;

    TMap<FString, FConfigFile> Files;
};

extern ENGINE_API FConfigCacheIni* GConfig;
// The name the engine's configuration is kept under ("Engine").
extern ENGINE_API FString GEngineIni;
