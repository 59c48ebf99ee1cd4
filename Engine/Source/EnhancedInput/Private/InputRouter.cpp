/*
 * Once per frame, pumps SDL into the shared queue, then walks the batch: each event gets its
 * missing key codes and mouse data, updates the held keys, is offered to the UI, and goes to the
 * player's input as the input mode allows. After the batch the player's input is processed once,
 * and the mouse capture is brought in line with the resulting mode. The player is looked up afresh
 * at each stage because handlers can change the controller, pawn or mode.
 */
#include "Input/InputRouter.h"
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "SDLInputSource.h"
#include "SlateInputHandler.h"
#include "SDLKeyMap.h"

namespace
{
using EInputModeKind = FInputModeDataBase::EKind;

bool IsKeyEvent(const FQueuedInputEvent& Event)
{
    return Event.Kind == EInputEventKind::KeyDown || Event.Kind == EInputEventKind::KeyUp;
}

bool IsPressEvent(const FQueuedInputEvent& Event)
{
    return Event.Kind == EInputEventKind::KeyDown || Event.Kind == EInputEventKind::MouseButtonDown;
}

bool IsReleaseEvent(const FQueuedInputEvent& Event)
{
    return Event.Kind == EInputEventKind::KeyUp || Event.Kind == EInputEventKind::MouseButtonUp;
}

// The character a key types unshifted, as the UI's key events carry it (letters upper-case).
uint32 KeyCharacter(int32 KeyCode)
{
    // For example 'a' (97) becomes 'A' (65), while '5' stays as it is. Codes outside printable
    // ASCII, such as Enter (13), give 0.
    if (KeyCode >= 'a' && KeyCode <= 'z')
    {
        return uint32(KeyCode - 'a' + 'A');
    }
    return KeyCode >= 0x20 && KeyCode < 0x7F ? uint32(KeyCode) : 0;
}
}

FInputRouter& FInputRouter::Get()
{
    static FInputRouter Router;
    return Router;
}

FInputRouter::FInputRouter() : UIHandler(GetSlateInputHandler()), SDLSource(MakeUnique<FSDLInputSource>())
{
}

void FInputRouter::SetUIHandler(IInputUIHandler* Handler)
{
    // Passing null restores the default handler, which is itself null in a build without Slate.
    UIHandler = Handler ? Handler : GetSlateInputHandler();
}

// Defaulted here, where FSDLInputSource is a complete type, so that the owning pointer can delete
// it.
FInputRouter::~FInputRouter() = default;

void FInputRouter::Reset()
{
    FInputEventQueue::Get().Reset();
    UIHandler = GetSlateInputHandler();
    SDLSource->Reset();
    HeldKeys.Reset();
    CursorPosition = FVector2D::ZeroVector;
    bCursorKnown = false;
    bLastModeWasUIOnly = false;
    bRelativeMouseMode = false;
    bMouseModeApplied = false;
    bCursorShown = true;
}

void FInputRouter::SetNativeWindow(void* InWindow)
{
    SDLSource->SetWindow(InWindow);
    // A new window has not been given the mouse mode yet, so the next frame must apply it even if
    // the mode is unchanged.
    bMouseModeApplied = false;
}

void FInputRouter::RouteInput(UEngine& Engine, float RealDeltaSeconds)
{
    FInputEventQueue& Queue = FInputEventQueue::Get();
    // Pumped events join behind those already pushed by other code. A quit request does not cut
    // the frame short; the batch is still routed.
    if (SDLSource->Pump(Queue).bQuitRequested)
    {
        Engine.RequestQuit();
    }

    TArray<FQueuedInputEvent> Events = Queue.TakeAll();
    for (FQueuedInputEvent& Event : Events)
    {
        // Handlers may change the input mode or the pawn; look again for every event. The
        // event goes where the mode it arrived in sends it, even if the UI changes the mode.
        const FPlayerTarget Target = FindPlayer(Engine);
        NoteInputMode(Target);
        const EInputModeKind Mode = Target.Controller ? Target.Controller->GetInputModeKind() : EInputModeKind::UIOnly;
        if (IsKeyEvent(Event) && Event.KeyCode == 0)
        {
            Event.KeyCode = FSDLKeyMap::ToKeycode(Event.Key);
        }
        // This has to follow the key code step, since the character is derived from the key code.
        if (IsKeyEvent(Event) && Event.CharacterCode == 0)
        {
            Event.CharacterCode = KeyCharacter(Event.KeyCode);
        }
        // Fills in the cursor position and delta, which the UI handler and the player's input both
        // read, so it comes before either.
        ResolveMouse(Engine, Event, Mode == EInputModeKind::GameOnly);
        // Recorded before the UI call because the Slate handler asks this router which modifiers
        // and buttons are down.
        TrackHeldKeys(Event);
        // The UI is offered the event in every mode, even GameOnly; its answer only decides
        // delivery in GameAndUI.
        const bool bHandledByUI = UIHandler && UIHandler->HandleInputEvent(Event);
        DeliverToPlayer(Event, Target.PlayerInput, Mode, bHandledByUI);
    }

    // The last event may have changed the mode or the player, so both are checked again before
    // actions run.
    const FPlayerTarget Target = FindPlayer(Engine);
    NoteInputMode(Target);
    RunPlayerInput(Engine, Target, RealDeltaSeconds);
    // Looked up once more because the actions just run may have switched the mode.
    ApplyMouseMode(FindPlayer(Engine));
}

void FInputRouter::OnShutdown(UEngine& Engine)
{
    // Releases the capture and shows the cursor while the source still knows its window; Reset
    // makes it forget an explicitly set one.
    SDLSource->SetMouseMode(false, true);
    Reset();
}

// A controller without a local player or subsystem is returned with null player input; its mode
// still counts. Player input is never set without a controller, which RunPlayerInput relies on.
FInputRouter::FPlayerTarget FInputRouter::FindPlayer(UEngine& Engine) const
{
    FPlayerTarget Target;
    UWorld* World = Engine.GetCurrentWorld();
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    if (!IsValid(Controller))
    {
        return Target;
    }
    ULocalPlayer* LocalPlayer = Controller->GetLocalPlayer();
    UEnhancedInputLocalPlayerSubsystem* Subsystem =
        LocalPlayer ? LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>() : nullptr;
    Target.Controller = Controller;
    Target.PlayerInput = Subsystem ? Subsystem->GetPlayerInput() : nullptr;
    return Target;
}

void FInputRouter::NoteInputMode(const FPlayerTarget& Target)
{
    if (!Target.Controller)
    {
        return;
    }
    const bool bUIOnly = Target.Controller->GetInputModeKind() == EInputModeKind::UIOnly;
    // Acts only on the change out of UIOnly. A key pressed to close a menu and still held would
    // otherwise count as a press in the game.
    if (bLastModeWasUIOnly && !bUIOnly && Target.PlayerInput)
    {
        Target.PlayerInput->IgnoreAllPressedKeysUntilRelease();
    }
    bLastModeWasUIOnly = bUIOnly;
}

void FInputRouter::ResolveMouse(UEngine& Engine, FQueuedInputEvent& Event, bool bCaptured)
{
    UGameViewportClient* Viewport = Engine.GameViewport;
    const FIntPoint Size = Viewport ? Viewport->GetViewportSize() : FIntPoint(0, 0);
    if (!bCursorKnown)
    {
        // Until a first event arrives the cursor is taken to be at the viewport's centre, for
        // example (960, 540) at 1920x1080.
        CursorPosition = FVector2D(double(Size.X) * 0.5, double(Size.Y) * 0.5);
        bCursorKnown = true;
    }
    if (Event.Kind == EInputEventKind::MouseMove)
    {
        FVector2D NewPosition = CursorPosition;
        if (Event.bHasPosition)
        {
            NewPosition = Event.Position;
        }
        else if (!bCaptured)
        {
            // A relative move shifts the free cursor but keeps it inside the viewport: at width
            // 1920, X 1900 plus 50 stops at 1919. The inner maximum keeps the range valid when the
            // size is zero. While captured, the cursor stays where it is.
            NewPosition = FVector2D(FMath::Clamp(CursorPosition.X + Event.Delta.X, 0.0, double(FMath::Max(Size.X - 1, 0))),
                                    FMath::Clamp(CursorPosition.Y + Event.Delta.Y, 0.0, double(FMath::Max(Size.Y - 1, 0))));
        }
        if (!Event.bHasDelta)
        {
            // An absolute move gets its delta from the previous position, so this must run before
            // CursorPosition is overwritten.
            Event.Delta = NewPosition - CursorPosition;
            Event.bHasDelta = true;
        }
        CursorPosition = NewPosition;
        if (Viewport)
        {
            Viewport->SetMousePosition(CursorPosition, true);
        }
    }
    // Key, wheel and button events get the position too, since the UI handler needs it for pointer
    // events.
    Event.CursorPosition = CursorPosition;
}

void FInputRouter::TrackHeldKeys(const FQueuedInputEvent& Event)
{
    if (IsPressEvent(Event))
    {
        HeldKeys.Add(Event.Key);
    }
    else if (IsReleaseEvent(Event))
    {
        HeldKeys.Remove(Event.Key);
    }
}

void FInputRouter::DeliverToPlayer(const FQueuedInputEvent& Event, UEnhancedPlayerInput* PlayerInput,
                                   FInputModeDataBase::EKind Mode, bool bHandledByUI)
{
    if (!PlayerInput)
    {
        return;
    }
    // UIOnly never reaches the player, GameOnly does so whatever the UI answered, and GameAndUI
    // does so only if the UI left the event unhandled.
    const bool bReachesPlayer = Mode == EInputModeKind::GameOnly || (Mode == EInputModeKind::GameAndUI && !bHandledByUI);
    switch (Event.Kind)
    {
    case EInputEventKind::KeyDown:
    case EInputEventKind::MouseButtonDown:
        if (!Event.bIsRepeat)
        {
            // The press is passed on even when it must not reach the player, with the flag saying
            // so; only repeats are left out.
            PlayerInput->InputKeyDown(Event.Key, bReachesPlayer);
        }
        break;
    case EInputEventKind::KeyUp:
    case EInputEventKind::MouseButtonUp:
        // Releases always reach the player, so nothing stays held behind a menu.
        PlayerInput->InputKeyUp(Event.Key);
        break;
    case EInputEventKind::MouseMove:
        if (bReachesPlayer)
        {
            PlayerInput->InputMouseMotion(Event.Delta);
        }
        break;
    case EInputEventKind::MouseWheel:
        if (bReachesPlayer && Event.WheelDelta != 0.0f)
        {
            PlayerInput->InputMouseWheel(Event.WheelDelta);
            // The wheel's buttons are pressed for the one frame of the notch.
            const FKey& WheelButton = Event.WheelDelta > 0.0f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
            PlayerInput->InputKeyDown(WheelButton, true);
            PlayerInput->InputKeyUp(WheelButton);
        }
        break;
    // Typed text is for the UI alone.
    case EInputEventKind::Char:
        break;
    }
}

void FInputRouter::RunPlayerInput(UEngine& Engine, const FPlayerTarget& Target, float RealDeltaSeconds)
{
    if (!Target.PlayerInput)
    {
        return;
    }
    // The mode is read again here, not taken from the batch, so a menu opened by the last event
    // already stops this frame's actions.
    if (Target.Controller->GetInputModeKind() == EInputModeKind::UIOnly)
    {
        Target.PlayerInput->DiscardFrameInput();
        return;
    }
    // The stack holds the pawn's component at most. With no pawn it is empty, yet the player's
    // input is still processed.
    TArray<UEnhancedInputComponent*> InputStack;
    if (APawn* Pawn = Target.Controller->GetPawn())
    {
        if (UEnhancedInputComponent* Component = Cast<UEnhancedInputComponent>(Pawn->InputComponent))
        {
            InputStack.Add(Component);
        }
    }
    UWorld* World = Engine.GetCurrentWorld();
    Target.PlayerInput->ProcessInputStack(InputStack, RealDeltaSeconds, World && World->IsPaused());
}

void FInputRouter::ApplyMouseMode(const FPlayerTarget& Target)
{
    if (!Target.Controller)
    {
        return;
    }
    const bool bRelative = Target.Controller->GetInputModeKind() == EInputModeKind::GameOnly;
    const bool bShowCursor = Target.Controller->ShouldShowMouseCursor();
    // SDL is called only when the mode or cursor differs from what was last applied, or when
    // nothing has been applied yet.
    if (bMouseModeApplied && bRelative == bRelativeMouseMode && bShowCursor == bCursorShown)
    {
        return;
    }
    bRelativeMouseMode = bRelative;
    bCursorShown = bShowCursor;
    // Without a window SetMouseMode does nothing, so the flag stays false and the next frame tries
    // again.
    bMouseModeApplied = SDLSource->GetWindow() != nullptr;
    SDLSource->SetMouseMode(bRelative, bShowCursor);
}
