/*
 * Gives tests a pawn that binds enhanced input as a game would and keeps a record of what arrives.
 * Creating the input objects, filling the mapping context and handing it to the local player's
 * subsystem are separate steps, and the actions must exist before they can be mapped or bound.
 * Handlers append to one shared list, Records, in the order they are called, and tests query it by
 * action name and event. The game mode makes this pawn the default, so a map started with it
 * spawns one.
 */
#include "InputTestTypes.h"
#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "GameFramework/PlayerController.h"
#include "InputModifiers.h"

void AInputTestPawnBase::StopJumpingInBase()
{
    ++StopJumpingCalls;
}

void AInputTestPawn::PawnClientRestart()
{
    Super::PawnClientRestart();
    CreateInputObjects();
    // The first creation has already done a rebuild, but on later restarts CreateInputObjects
    // returns early, and this call is what gives the mappings to the current controller's player.
    RebuildInputMappings();
}

UInputAction* AInputTestPawn::MakeAction(EInputActionValueType Type)
{
    UInputAction* Action = NewObject<UInputAction>(this);
    Action->ValueType = Type;
    return Action;
}

void AInputTestPawn::CreateInputObjects()
{
    // Mapping doubles as the mark that everything below exists. Bindings refer to these very
    // action objects, so making new ones on a later call would leave the earlier bindings
    // listening to actions that no key drives.
    if (Mapping)
    {
        return;
    }
    Mapping = NewObject<UInputMappingContext>(this);
    MoveAction = MakeAction(EInputActionValueType::Axis2D);
    LookAction = MakeAction(EInputActionValueType::Axis2D);
    JumpAction = MakeAction(EInputActionValueType::Boolean);
    FireAction = MakeAction(EInputActionValueType::Boolean);
    CrouchAction = MakeAction(EInputActionValueType::Boolean);
    SinkAction = MakeAction(EInputActionValueType::Boolean);
    PauseAction = MakeAction(EInputActionValueType::Boolean);
    WheelAction = MakeAction(EInputActionValueType::Axis1D);
    SlotAction0 = MakeAction(EInputActionValueType::Boolean);
    SlotAction1 = MakeAction(EInputActionValueType::Boolean);
    RebuildInputMappings();
}

void AInputTestPawn::RebuildInputMappings()
{
    if (!Mapping)
    {
        return;
    }
    // Without this, each rebuild would add a second copy of every mapping.
    Mapping->UnmapAll();
    // ForwardKey is read here, so a changed key takes effect at the next rebuild.
    Mapping->MapKey(MoveAction, ForwardKey).Modifiers.Add(NewObject<UInputModifierSwizzleAxis>(this));
    FEnhancedActionKeyMapping& Back = Mapping->MapKey(MoveAction, EKeys::S);
    Back.Modifiers.Add(NewObject<UInputModifierSwizzleAxis>(this));
    Back.Modifiers.Add(NewObject<UInputModifierNegate>(this));
    Mapping->MapKey(MoveAction, EKeys::D);
    Mapping->MapKey(MoveAction, EKeys::A).Modifiers.Add(NewObject<UInputModifierNegate>(this));
    // Flips the vertical part of the mouse and leaves the horizontal alone: (3, 4) becomes (3,
    // -4).
    UInputModifierNegate* NegateY = NewObject<UInputModifierNegate>(this);
    NegateY->bX = false;
    NegateY->bY = true;
    NegateY->bZ = false;
    Mapping->MapKey(LookAction, EKeys::Mouse2D).Modifiers.Add(NegateY);
    Mapping->MapKey(JumpAction, EKeys::SpaceBar);
    Mapping->MapKey(FireAction, EKeys::LeftMouseButton);
    Mapping->MapKey(WheelAction, EKeys::MouseWheelAxis);
    Mapping->MapKey(PauseAction, EKeys::Escape);
    Mapping->MapKey(PauseAction, EKeys::P);
    Mapping->MapKey(CrouchAction, EKeys::C);
    Mapping->MapKey(CrouchAction, EKeys::LeftControl);
    Mapping->MapKey(SinkAction, EKeys::LeftControl);
    Mapping->MapKey(SlotAction0, EKeys::One);
    Mapping->MapKey(SlotAction1, EKeys::Two);

    // A pawn without a player controller still gets its mappings filled in. They are handed over
    // by a later rebuild, once there is a local player.
    APlayerController* PC = GetController<APlayerController>();
    ULocalPlayer* LocalPlayer = PC ? PC->GetLocalPlayer() : nullptr;
    if (UEnhancedInputLocalPlayerSubsystem* Subsystem =
            ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(LocalPlayer))
    {
        FModifyContextOptions Options;
        // A key held during the rebuild has to be released and pressed again before it counts, so
        // rebuilding cannot itself start an action.
        Options.bIgnoreAllPressedKeysUntilRelease = true;
        Subsystem->ClearAllMappings();
        Subsystem->AddMappingContext(Mapping, 0, Options);
    }
}

void AInputTestPawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    Super::SetupPlayerInputComponent(PlayerInputComponent);
    CreateInputObjects();
    UEnhancedInputComponent* Input = Cast<UEnhancedInputComponent>(PlayerInputComponent);
    // With another kind of input component the actions exist but nothing is bound, so Records
    // stays empty.
    if (!Input)
    {
        return;
    }
    Input->BindAction(MoveAction, ETriggerEvent::Triggered, this, &AInputTestPawn::OnMove);
    Input->BindAction(LookAction, ETriggerEvent::Triggered, this, &AInputTestPawn::OnLook);
    Input->BindAction(JumpAction, ETriggerEvent::Started, this, &AInputTestPawn::OnJumpStarted);
    // Bound through the base class, to check that an inherited handler without a value parameter
    // works. It raises a counter of its own and adds no record.
    Input->BindAction(JumpAction, ETriggerEvent::Completed, this, &AInputTestPawnBase::StopJumpingInBase);
    // Makes one handler per name and event. Name is kept as a bare pointer, so callers must pass
    // string literals or other text that outlives the binding.
    auto Recorder = [this](const TCHAR* Name, ETriggerEvent Event) {
        return [this, Name, Event](const FInputActionValue& Value) { Record(Name, Event, Value); };
    };
    const ETriggerEvent AllEvents[] = {ETriggerEvent::Started, ETriggerEvent::Triggered, ETriggerEvent::Completed,
                                       ETriggerEvent::Ongoing, ETriggerEvent::Canceled};
    for (const ETriggerEvent Event : AllEvents)
    {
        Input->BindActionValueLambda(JumpAction, Event, Recorder(TEXT("Jump"), Event));
        Input->BindActionValueLambda(FireAction, Event, Recorder(TEXT("Fire"), Event));
        Input->BindActionValueLambda(PauseAction, Event, Recorder(TEXT("Pause"), Event));
        Input->BindActionValueLambda(CrouchAction, Event, Recorder(TEXT("Crouch"), Event));
        Input->BindActionValueLambda(SinkAction, Event, Recorder(TEXT("Sink"), Event));
        // Named apart from the "Move" that OnMove records. Both fire for Triggered, and under one
        // name each such frame would count twice.
        Input->BindActionValueLambda(MoveAction, Event, Recorder(TEXT("MoveEvent"), Event));
    }
    Input->BindActionValueLambda(WheelAction, ETriggerEvent::Triggered, Recorder(TEXT("Wheel"), ETriggerEvent::Triggered));
    Input->BindActionValueLambda(PauseAction, ETriggerEvent::Started, [this](const FInputActionValue&) {
        // Looked up when the event fires, so a test may set or replace OnPause after the bindings
        // were made, or leave it empty.
        if (OnPause)
        {
            OnPause();
        }
    });
    // The trailing number is stored with the binding and passed to the handler, so one method
    // serves both slots.
    Input->BindAction(SlotAction0, ETriggerEvent::Started, this, &AInputTestPawn::OnSelectSlot, 0);
    Input->BindAction(SlotAction1, ETriggerEvent::Started, this, &AInputTestPawn::OnSelectSlot, 1);
}

void AInputTestPawn::Record(const TCHAR* Action, ETriggerEvent Event, const FInputActionValue& Value)
{
    // The frame number lets a test tell whether two events came in the same frame. It is 0 when
    // there is no engine.
    Records.Add(FInputRecord{FString(Action), Event, Value, GEngine ? GEngine->GetFrameNumber() : 0});
}

void AInputTestPawn::OnMove(const FInputActionValue& Value)
{
    Record(TEXT("Move"), ETriggerEvent::Triggered, Value);
}

void AInputTestPawn::OnLook(const FInputActionValue& Value)
{
    Record(TEXT("Look"), ETriggerEvent::Triggered, Value);
    const FVector2D Look = Value.Get<FVector2D>();
    // Besides being recorded, the value turns the controller: X goes to yaw and Y, already negated
    // by the mapping, to pitch.
    AddControllerYawInput(float(Look.X));
    AddControllerPitchInput(float(Look.Y));
}

void AInputTestPawn::OnJumpStarted()
{
    Record(TEXT("JumpMember"), ETriggerEvent::Started, FInputActionValue(true));
}

void AInputTestPawn::OnSelectSlot(int32 Slot)
{
    // Any slot other than 0 is recorded as Slot1, so a third slot would need its own name here.
    Record(Slot == 0 ? TEXT("Slot0") : TEXT("Slot1"), ETriggerEvent::Started, FInputActionValue(true));
}

int32 AInputTestPawn::Count(const TCHAR* Action, ETriggerEvent Event) const
{
    int32 Result = 0;
    for (const FInputRecord& Record : Records)
    {
        Result += Record.Action == Action && Record.Event == Event ? 1 : 0;
    }
    return Result;
}

FInputActionValue AInputTestPawn::LastValue(const TCHAR* Action, ETriggerEvent Event) const
{
    // Walks backwards so that the newest match is returned first.
    for (int32 Index = Records.Num() - 1; Index >= 0; --Index)
    {
        if (Records[Index].Action == Action && Records[Index].Event == Event)
        {
            return Records[Index].Value;
        }
    }
    // No match gives a default value and no error. Use Count to tell that apart from a recorded
    // zero.
    return FInputActionValue();
}

AInputTestGameMode::AInputTestGameMode()
{
    DefaultPawnClass = AInputTestPawn::StaticClass();
}
