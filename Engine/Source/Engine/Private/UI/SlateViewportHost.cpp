/*
 * Connects the game viewport to Slate when the build includes it. The start-up hook creates the
 * Slate application if needed and points the viewport at one static host, which forwards widget
 * calls to Slate; the shutdown hook undoes both.
 */
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Misc/EngineModuleRegistry.h"

#if ZD_WITH_SLATE

#include "Framework/Application/SlateApplication.h"

namespace
{
// The viewport's widget stack is the UI toolkit's.
class FSlateViewportHost final : public IViewportWidgetHost
{
public:
    void AddWidget(TSharedRef<SWidget> Widget, int32 ZOrder) override
    {
        // Widget calls outside the application's lifetime are ignored, as Get needs an existing
        // application.
        if (FSlateApplication::IsInitialized())
        {
            FSlateApplication::Get().AddViewportWidget(Widget, ZOrder);
        }
    }
    void RemoveWidget(TSharedRef<SWidget> Widget) override
    {
        if (FSlateApplication::IsInitialized())
        {
            FSlateApplication::Get().RemoveViewportWidget(Widget);
        }
    }
    void RemoveAllWidgets() override
    {
        if (FSlateApplication::IsInitialized())
        {
            FSlateApplication::Get().RemoveAllViewportWidgets();
        }
    }
};

FSlateViewportHost GSlateViewportHost;
}

ZD_REGISTER_ENGINE_STARTUP_HOOK(SlateViewport, 20, [](UEngine& Engine, const FLaunchOptions& Options) {
    if (!FSlateApplication::IsInitialized())
    {
        FSlateApplication::Create();
    }
    if (Engine.GameViewport)
    {
        Engine.GameViewport->WidgetHost = &GSlateViewportHost;
    }
    // One shutdown hook serves every engine of the process.
    static bool bShutdownHookAdded = false;
    // Exchange returns the previous value, so only the first engine gets past this point.
    if (Exchange(bShutdownHookAdded, true))
    {
        return;
    }
    FEngineModuleRegistry::AddShutdownHook(TEXT("SlateViewport"), [](UEngine& ShutdownEngine) {
        // The pointer is cleared only if it is still this host; one installed by someone else
        // stays.
        if (ShutdownEngine.GameViewport && ShutdownEngine.GameViewport->WidgetHost == &GSlateViewportHost)
        {
            ShutdownEngine.GameViewport->WidgetHost = nullptr;
        }
        if (FSlateApplication::IsInitialized())
        {
            // Widgets are released while the application still exists.
            FSlateApplication::Get().RemoveAllViewportWidgets();
            FSlateApplication::Shutdown();
        }
    });
});

#endif
