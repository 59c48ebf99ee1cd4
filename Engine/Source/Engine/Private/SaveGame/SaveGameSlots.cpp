/*
 * Turns slot names into file paths and moves whole save files between memory and disk with POSIX
 * calls. A path is built only from a name that passes validation, so a rejected name comes back as
 * an empty string. Writing goes through a sibling temporary file and a rename, while reading
 * either fills the array completely or leaves it empty.
 */
#include "SaveGame/SaveGameArchive.h"

#include "Misc/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ZD::SaveGame
{
namespace
{
bool IsAllowedSlotChar(TCHAR Char)
{
    return (Char >= u'a' && Char <= u'z') || (Char >= u'A' && Char <= u'Z') || (Char >= u'0' && Char <= u'9') ||
           Char == u'_' || Char == u'-' || Char == u'.' || Char == u' ';
}

// write may accept fewer bytes than asked, so the loop advances by what was taken: of 10 bytes
// with 4 accepted, Data moves on by 4 and 6 remain. Zero bytes succeed without a call.
bool WriteAll(int Fd, const uint8* Data, size_t Num)
{
    while (Num > 0)
    {
        const ssize_t Written = ::write(Fd, Data, Num);
        if (Written < 0)
        {
            // A signal interrupted the call before anything was written, so the same range is
            // tried again.
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        Data += Written;
        Num -= size_t(Written);
    }
    return true;
}

// Makes a rename inside Directory durable.
void SyncDirectory(const std::string& Directory)
{
    const int Fd = ::open(Directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd >= 0)
    {
        ::fsync(Fd);
        ::close(Fd);
    }
}
}

bool IsValidSlotName(const FString& SlotName)
{
    if (SlotName.IsEmpty() || SlotName.Len() > MaxSlotNameLength || SlotName.Contains(TEXT("..")))
    {
        return false;
    }
    for (const TCHAR Char : SlotName)
    {
        if (!IsAllowedSlotChar(Char))
        {
            return false;
        }
    }
    return true;
}

FString GetSlotFilePath(const FString& SlotName)
{
    if (!IsValidSlotName(SlotName))
    {
        return FString();
    }
    return FPaths::ProjectSavedDir() + TEXT("SaveGames/") + SlotName + TEXT(".sav");
}

bool WriteFileAtomically(const FString& Path, const TArray<uint8>& Bytes)
{
    const FString Directory = FPaths::GetPath(Path);
    if (!Directory.IsEmpty() && !FPaths::MakeDirectory(Directory, true))
    {
        return false;
    }
    const std::string Final = Path.ToUtf8();
    const std::string Temporary = Final + ".tmp";
    const int Fd = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (Fd < 0)
    {
        return false;
    }
    bool bOk = WriteAll(Fd, Bytes.GetData(), size_t(Bytes.Num()));
    // The data must be on disk before the rename, or a crash could leave the final name on
    // incomplete contents. The calls stand left of && so that fsync and close run even after an
    // earlier failure.
    bOk = ::fsync(Fd) == 0 && bOk;
    bOk = ::close(Fd) == 0 && bOk;
    if (bOk && ::rename(Temporary.c_str(), Final.c_str()) == 0)
    {
        SyncDirectory(Directory.IsEmpty() ? std::string(".") : Directory.ToUtf8());
        return true;
    }
    ::unlink(Temporary.c_str());
    return false;
}

bool ReadFile(const FString& Path, TArray<uint8>& OutBytes)
{
    OutBytes.Reset();
    const int Fd = ::open(Path.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
    {
        return false;
    }
    struct stat Info;
    // Save records are small; anything this large is not one of ours.
    constexpr off_t MaxBytes = 64 * 1024 * 1024;
    if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_size > MaxBytes)
    {
        ::close(Fd);
        return false;
    }
    // The size is at most 64 MiB here, so the cast to int32 cannot overflow.
    OutBytes.SetNumUninitialized(int32(Info.st_size));
    size_t Done = 0;
    bool bOk = true;
    while (Done < size_t(Info.st_size))
    {
        const ssize_t Got = ::read(Fd, OutBytes.GetData() + Done, size_t(Info.st_size) - Done);
        if (Got < 0 && errno == EINTR)
        {
            continue;
        }
        // Zero means the file ended before the size fstat gave, for instance because it was
        // shortened meanwhile, and counts as a failure.
        if (Got <= 0)
        {
            bOk = false;
            break;
        }
        Done += size_t(Got);
    }
    ::close(Fd);
    if (!bOk)
    {
        OutBytes.Reset();
    }
    return bOk;
}
}
