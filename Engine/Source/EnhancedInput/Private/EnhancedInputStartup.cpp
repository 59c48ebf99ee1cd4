// Joins Enhanced Input to every engine: the router takes the frame's input stage and pawns get
// Enhanced Input components.
#include "EnhancedInputComponent.h"
#include "Input/InputRouter.h"
#include "Misc/EngineModuleRegistry.h"

ZD_REGISTER_ENGINE_STARTUP_HOOK(EnhancedInput, 10, [](UEngine& Engine, const FLaunchOptions& Options) {
    UInputComponent::DefaultInputComponentClass = UEnhancedInputComponent::StaticClass();
    FInputRouter& Router = FInputRouter::Get();
    Router.Reset();
    Engine.AddFrameHook(&Router);
});
