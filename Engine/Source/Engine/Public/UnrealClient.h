#pragma once

// Screenshot requests: the next rendered frame is written as PNG to <saved>/Screenshots/.
#include "CoreMinimal.h"

class ENGINE_API FScreenshotRequest
{
public:
    // Filename is a file name ("look_3.png"; ".png" is added when there is no extension), taken
    // without any folder part. With bAddFilenameSuffix a five-digit number is added to the name,
    // the first that names no existing or pending file. bShowUI adds the UI layer to the shot.
    static void RequestScreenshot(const FString& Filename, bool bShowUI, bool bAddFilenameSuffix);
    // "ScreenShot00000.png" and on.
    static void RequestScreenshot(bool bShowUI);

    static bool IsScreenshotRequested();
    // Full path of the latest pending request (empty when none).
    static const FString& GetFilename();
    static bool ShouldShowUI();

    struct FPending
    {
        FString Path;
        bool bShowUI = false;
    };
    // Engine-side: the pending requests, oldest first; the queue is emptied.
    static TArray<FPending> TakePendingRequests();
    static void Reset();
};
