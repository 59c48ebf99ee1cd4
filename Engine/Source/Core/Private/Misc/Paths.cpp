/*
 * Works out the program's directories, edits path strings, and makes a few file system queries.
 * Directory getters build on each other from RootDir and end in a slash, so names can be appended
 * directly; they are computed afresh on each call, and thus follow changes to the environment,
 * command line or override. Most string helpers rest on LastSeparator and ExtensionDot and never
 * touch the disk. The file system calls use error codes, so failures come back as false.
 */
#include "Misc/Paths.h"

#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#ifndef ZD_ROOT_DIR
// Without a root from the build settings, paths are relative to the working directory.
#define ZD_ROOT_DIR "."
#endif

namespace
{
// Takes a copy, so the caller's string is unchanged. An empty string becomes "/".
FString WithTrailingSlash(FString Dir)
{
    Dir.ReplaceCharInline(u'\\', u'/', ESearchCase::CaseSensitive);
    if (Dir.IsEmpty() || !Dir.EndsWith(TEXT("/")))
    {
        Dir.AppendChar(u'/');
    }
    return Dir;
}

// A variable that is set but empty counts the same as one that is not set.
FString EnvDir(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value && *Value ? FString(Value) : FString();
}

std::filesystem::path ToPath(const FString& InPath)
{
    return std::filesystem::path(InPath.ToUtf8());
}

FString& GeneratedOverride()
{
    static FString Override;
    return Override;
}

int32 LastSeparator(const FString& InPath)
{
    int32 Slash = INDEX_NONE;
    int32 Backslash = INDEX_NONE;
    InPath.FindLastChar(u'/', Slash);
    InPath.FindLastChar(u'\\', Backslash);
    // INDEX_NONE lies below every valid index, so the larger value is the last separator of either
    // kind, or INDEX_NONE when there is none.
    return Slash > Backslash ? Slash : Backslash;
}

// Index of the extension's '.', or INDEX_NONE when the leaf has none.
int32 ExtensionDot(const FString& InPath)
{
    int32 Dot = INDEX_NONE;
    // A dot before the last separator belongs to a directory: in "dir.v1/readme" the dot is at 3
    // and the slash at 6, so there is no extension.
    if (!InPath.FindLastChar(u'.', Dot) || Dot < LastSeparator(InPath))
    {
        return INDEX_NONE;
    }
    return Dot;
}
}

FString FPaths::RootDir()
{
    const FString Override = EnvDir("ZD_PROJECT_DIR");
    return WithTrailingSlash(Override.IsEmpty() ? FString(ZD_ROOT_DIR) : Override);
}

FString FPaths::EngineDir() { return RootDir() + TEXT("Engine/"); }
FString FPaths::ProjectContentDir() { return ProjectDir() + TEXT("Content/"); }
FString FPaths::ProjectConfigDir() { return ProjectDir() + TEXT("Config/"); }
FString FPaths::ProjectLogDir() { return ProjectSavedDir() + TEXT("Logs/"); }

// Sources are tried in order: the command line, XDG_DATA_HOME, the home directory, and last a
// folder inside the project. The command-line directory is used as it is, with no program
// subfolder added.
FString FPaths::ProjectSavedDir()
{
    FString FromCommandLine;
    // Passing false keeps commas and closing parentheses, which are legal in paths, as part of the
    // value.
    if (FParse::Value(FCommandLine::Get(), TEXT("saveddir="), FromCommandLine, false) && !FromCommandLine.IsEmpty())
    {
        return WithTrailingSlash(ConvertRelativePathToFull(FromCommandLine));
    }
    // The base-directory rules: XDG_DATA_HOME counts only when absolute.
    const FString DataHome = EnvDir("XDG_DATA_HOME");
    if (!DataHome.IsEmpty() && DataHome.StartsWith(TEXT("/")))
    {
        return WithTrailingSlash(DataHome) + TEXT("Zandrel/");
    }
    FString Home = EnvDir("HOME");
    if (Home.IsEmpty())
    {
        // HOME may be missing from the environment, so the user database is asked for the
        // directory next.
        if (const passwd* Entry = getpwuid(getuid()); Entry && Entry->pw_dir)
        {
            Home = FString(Entry->pw_dir);
        }
    }
    if (Home.IsEmpty())
    {
        return ProjectDir() + TEXT("Saved/");
    }
    return WithTrailingSlash(Home) + TEXT(".local/share/Zandrel/");
}

FString FPaths::GeneratedContentDir()
{
    // The runtime override beats the directory set at build time; setting an empty string removes
    // it again.
    if (!GeneratedOverride().IsEmpty())
    {
        return WithTrailingSlash(GeneratedOverride());
    }
#ifdef ZD_GENERATED_CONTENT_DIR
    return WithTrailingSlash(FString(ZD_GENERATED_CONTENT_DIR));
#else
    return RootDir() + TEXT("build/Content/");
#endif
}

void FPaths::SetGeneratedContentDir(const FString& Dir)
{
    GeneratedOverride() = Dir;
}

FString FPaths::GetPath(const FString& InPath)
{
    const int32 Separator = LastSeparator(InPath);
    return Separator == INDEX_NONE ? FString() : InPath.Left(Separator);
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
    // With no separator the index is -1, so Mid starts at 0 and returns the whole string.
    return InPath.Mid(LastSeparator(InPath) + 1);
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
    // Only the last extension is removed: "a/b.tar.gz" gives "b.tar", or "a/b.tar" when the path
    // is kept.
    const int32 Dot = ExtensionDot(InPath);
    const FString WithoutExtension = Dot == INDEX_NONE ? InPath : InPath.Left(Dot);
    return bRemovePath ? GetCleanFilename(WithoutExtension) : WithoutExtension;
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
    const int32 Dot = ExtensionDot(InPath);
    return Dot == INDEX_NONE ? FString() : InPath.Mid(bIncludeDot ? Dot : Dot + 1);
}

FString FPaths::GetPathLeaf(const FString& InPath)
{
    FString Trimmed = InPath;
    // Trailing separators are removed first so that "a/b/" gives "b" and not an empty leaf. The
    // length test stops the loop at a lone separator.
    while (Trimmed.Len() > 1 && (Trimmed.EndsWith(TEXT("/")) || Trimmed.EndsWith(TEXT("\\"))))
    {
        Trimmed.LeftChopInline(1);
    }
    return GetCleanFilename(Trimmed);
}

FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
    const int32 Dot = ExtensionDot(InPath);
    // This is the difference from SetExtension: a path without an extension is returned as it is
    // instead of gaining one.
    if (Dot == INDEX_NONE)
    {
        return InPath;
    }
    return SetExtension(InPath, InNewExtension);
}

FString FPaths::SetExtension(const FString& InPath, const FString& InNewExtension)
{
    const int32 Dot = ExtensionDot(InPath);
    FString Result = Dot == INDEX_NONE ? InPath : InPath.Left(Dot);
    // An empty new extension just strips the old one; "png" and ".png" give the same result.
    if (!InNewExtension.IsEmpty())
    {
        if (!InNewExtension.StartsWith(TEXT(".")))
        {
            Result.AppendChar(u'.');
        }
        Result += InNewExtension;
    }
    return Result;
}

// The outputs are written one after another while InPath is still being read, so none of them may
// be the same string as InPath.
void FPaths::Split(const FString& InPath, FString& PathPart, FString& FilenamePart, FString& ExtensionPart)
{
    PathPart = GetPath(InPath);
    FilenamePart = GetBaseFilename(InPath);
    ExtensionPart = GetExtension(InPath);
}

void FPaths::NormalizeFilename(FString& InPath)
{
    InPath.ReplaceCharInline(u'\\', u'/', ESearchCase::CaseSensitive);
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
    NormalizeFilename(InPath);
    // Stops at one character so that the root "/" survives.
    while (InPath.Len() > 1 && InPath.EndsWith(TEXT("/")))
    {
        InPath.LeftChopInline(1);
    }
}

bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
    NormalizeFilename(InPath);
    const bool bAbsolute = InPath.StartsWith(TEXT("/"));
    const bool bTrailing = InPath.Len() > 1 && InPath.EndsWith(TEXT("/"));
    TArray<FString> Parts;
    // Empty parts are dropped, so "a//b" collapses to "a/b".
    InPath.ParseIntoArray(Parts, TEXT("/"), true);
    TArray<FString> Kept;
    for (const FString& Part : Parts)
    {
        if (Part == TEXT("."))
        {
            continue;
        }
        if (Part == TEXT(".."))
        {
            // Kept acts as a stack: ".." removes the last real name, but has to stay when a
            // relative path has none left. "a/../../b" becomes "../b".
            if (Kept.IsEmpty() || Kept.Last() == TEXT(".."))
            {
                if (bAbsolute)
                {
                    // An absolute path cannot climb above the root. InPath then keeps its
                    // uncollapsed form, with only its slashes normalised.
                    return false;
                }
                Kept.Add(Part);
            }
            else
            {
                Kept.Pop();
            }
            continue;
        }
        Kept.Add(Part);
    }
    FString Result = bAbsolute ? FString(TEXT("/")) : FString();
    Result += FString::Join(Kept, TEXT("/"));
    // Puts back the trailing slash lost in the split; the EndsWith test keeps "/a/../" from
    // becoming "//".
    if (bTrailing && !Result.EndsWith(TEXT("/")))
    {
        Result.AppendChar(u'/');
    }
    InPath = Result;
    return true;
}

bool FPaths::IsRelative(const FString& InPath)
{
    return !InPath.StartsWith(TEXT("/")) && !InPath.StartsWith(TEXT("\\"));
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
    FString Full = InPath;
    NormalizeFilename(Full);
    if (IsRelative(Full))
    {
        std::error_code Error;
        const std::filesystem::path Current = std::filesystem::current_path(Error);
        Full = FString(Current.generic_string()) / Full;
    }
    // Collapsing is done on a copy so that a path climbing above the root, such as "/../x", is
    // still returned in its full form.
    FString Collapsed = Full;
    return CollapseRelativeDirectories(Collapsed) ? Collapsed : Full;
}

bool FPaths::FileExists(const FString& InPath)
{
    std::error_code Error;
    return std::filesystem::is_regular_file(ToPath(InPath), Error);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
    std::error_code Error;
    return std::filesystem::is_directory(ToPath(InPath), Error);
}

// Without bTree the parent directory must already exist.
bool FPaths::MakeDirectory(const FString& InPath, bool bTree)
{
    std::error_code Error;
    const std::filesystem::path Path = ToPath(InPath);
    if (bTree)
    {
        std::filesystem::create_directories(Path, Error);
    }
    else
    {
        std::filesystem::create_directory(Path, Error);
    }
    // The create calls return false for a directory that already exists, so success is judged by
    // whether it is there afterwards.
    return std::filesystem::is_directory(Path, Error);
}
