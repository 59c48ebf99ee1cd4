#pragma once

// Well-known directories (always with a trailing '/') and path-string helpers. Paths use
// '/'; helpers accept '\\' too.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

class FPaths
{
public:
    // The repository root: $ZD_PROJECT_DIR when set, else the build's source root.
    static FString RootDir();
    static FString ProjectDir() { return RootDir(); }
    static FString EngineDir();
    static FString ProjectContentDir();
    static FString ProjectConfigDir();
    // -saveddir=<path> on the command line, else $XDG_DATA_HOME/Zandrel, else
    // ~/.local/share/Zandrel.
    static FString ProjectSavedDir();
    static FString ProjectLogDir();
    static FString ProjectUserDir() { return ProjectDir(); }
    // Content the build generates (e.g. synthesised sounds); tests may redirect it.
    static FString GeneratedContentDir();
    static void SetGeneratedContentDir(const FString& Dir);

    // Joins with one '/' between parts (as FString's operator/).
    template <typename... PathTypes>
    static FString Combine(const FString& First, const PathTypes&... Rest)
    {
        FString Result = First;
        ((Result /= FString(Rest)), ...);
        return Result;
    }

    // "a/b/c.txt": GetPath "a/b", GetCleanFilename "c.txt", GetBaseFilename "c",
    // GetExtension "txt" (".txt" with bIncludeDot).
    static FString GetPath(const FString& InPath);
    static FString GetCleanFilename(const FString& InPath);
    static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
    static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
    static FString GetPathLeaf(const FString& InPath);
    static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);
    static FString SetExtension(const FString& InPath, const FString& InNewExtension);
    static void Split(const FString& InPath, FString& PathPart, FString& FilenamePart, FString& ExtensionPart);

    static void NormalizeFilename(FString& InPath);
    static void NormalizeDirectoryName(FString& InPath);
    static bool CollapseRelativeDirectories(FString& InPath);
    static bool IsRelative(const FString& InPath);
    static FString ConvertRelativePathToFull(const FString& InPath);

    static bool FileExists(const FString& InPath);
    static bool DirectoryExists(const FString& InPath);
    // Creates the directory (and its parents when bTree). True when it exists afterwards.
    static bool MakeDirectory(const FString& InPath, bool bTree = false);
};
