/*
 * Keeps a queue of requested screenshots until someone takes them; no image is captured or written
 * here. Both RequestScreenshot forms go through Enqueue, which settles the final path at once. The
 * queries look at the newest request, while TakePendingRequests hands over all of them and leaves
 * the queue empty. The queue has no lock, so calls must not overlap between threads.
 */
#include "UnrealClient.h"

#include "Misc/Paths.h"

namespace
{
const TCHAR* const DefaultBaseName = TEXT("ScreenShot");
constexpr int32 MaxSuffix = 100000;

TArray<FScreenshotRequest::FPending>& Queue()
{
    static TArray<FScreenshotRequest::FPending> Pending;
    return Pending;
}

FString ScreenshotDir()
{
    return FPaths::ProjectSavedDir() + TEXT("Screenshots/");
}

// Queued paths count as taken because their files may not exist yet; two requests in a row would
// otherwise get the same number.
bool IsTaken(const FString& Path)
{
    if (FPaths::FileExists(Path))
    {
        return true;
    }
    for (const FScreenshotRequest::FPending& Pending : Queue())
    {
        if (Pending.Path == Path)
        {
            return true;
        }
    }
    return false;
}

void Enqueue(const FString& Filename, bool bShowUI, bool bAddFilenameSuffix)
{
    // A file name only: whatever folders the name carries, the shot stays in Screenshots/.
    FString Name = FPaths::GetCleanFilename(Filename.Replace(TEXT("\\"), TEXT("/")));
    // These two name folders, not files, so they are treated like an empty name.
    if (Name == TEXT(".") || Name == TEXT(".."))
    {
        Name.Empty();
    }
    if (Name.IsEmpty())
    {
        Name = DefaultBaseName;
        // The default name is always numbered, even if the caller asked for no suffix.
        bAddFilenameSuffix = true;
    }
    // The extension includes its dot, so cutting its length off "shot.png" leaves "shot".
    FString Extension = FPaths::GetExtension(Name, true);
    FString Base = Name.LeftChop(Extension.Len());
    if (Extension.IsEmpty())
    {
        Extension = TEXT(".png");
    }
    const FString Dir = ScreenshotDir();
    FString Path = Dir + Base + Extension;
    if (bAddFilenameSuffix)
    {
        // Takes the first free number: ScreenShot00000.png, then ScreenShot00001.png.
        for (int32 Suffix = 0; Suffix < MaxSuffix; ++Suffix)
        {
            Path = Dir + Base + FString::Printf(TEXT("%05d"), Suffix) + Extension;
            if (!IsTaken(Path))
            {
                break;
            }
        }
    }
    Queue().Add(FScreenshotRequest::FPending{Path, bShowUI});
}
}

void FScreenshotRequest::RequestScreenshot(const FString& Filename, bool bShowUI, bool bAddFilenameSuffix)
{
    Enqueue(Filename, bShowUI, bAddFilenameSuffix);
}

void FScreenshotRequest::RequestScreenshot(bool bShowUI)
{
    Enqueue(FString(), bShowUI, true);
}

bool FScreenshotRequest::IsScreenshotRequested()
{
    return Queue().Num() > 0;
}

// The reference points into the queue, so copy the path before the queue changes.
const FString& FScreenshotRequest::GetFilename()
{
    static const FString None;
    return Queue().Num() > 0 ? Queue().Last().Path : None;
}

bool FScreenshotRequest::ShouldShowUI()
{
    return Queue().Num() > 0 && Queue().Last().bShowUI;
}

TArray<FScreenshotRequest::FPending> FScreenshotRequest::TakePendingRequests()
{
    TArray<FPending> Taken = MoveTemp(Queue());
    // Puts the moved-from array back into a defined, empty state.
    Queue().Reset();
    return Taken;
}

void FScreenshotRequest::Reset()
{
    Queue().Reset();
}
