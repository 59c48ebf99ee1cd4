#include "ZDCharacter.h"

#include "Camera/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "InputAction.h"
#include "InputActionValue.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "TimerManager.h"
#include "ZDFlash.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDWeapons.h"
#include "Zandrel.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int32 GunPartCount = 8;
constexpr float BaseWalkSpeed = 780.0f;
constexpr float EyeHeight = 64.0f;
constexpr float JumpBufferSeconds = 0.15f;
constexpr float DashSpeed = 2600.0f;
constexpr float DashSeconds = 0.17f;
constexpr float DashCooldownSeconds = 0.9f;
constexpr float DashEndFactor = 0.45f;
constexpr float MaxShake = 1.2f;

// Input action indices.
enum EActionIndex : int32
{
    MoveIndex = 0,
    LookIndex = 1,
    JumpIndex = 2,
    FireIndex = 3,
    AimIndex = 4,
    DashIndex = 5,
    NextWeaponIndex = 6,
    WheelIndex = 7,
    PauseIndex = 8,
    ConsoleIndex = 9,
    SinkIndex = 10,
    MeleeIndex = 13,
    CrouchIndex = 14,
    FirstSlotIndex = 15,
    ActionCount = 20,
};

// A draw in [-Half, Half] from the C runtime's generator.
float RandomSpread(float Half)
{
    return -Half + float(std::rand() & 0x7fff) * 2.0f * Half / 32767.0f;
}

// Moves Value toward Target by the fraction Rate of the gap, snapping when the gap is tiny.
float ApproachFraction(float Value, float Target, float Rate)
{
    const float Gap = Target - Value;
    if (Gap * Gap < 1e-8f)
    {
        return Target;
    }
    return Value + Gap * FMath::Clamp(Rate, 0.0f, 1.0f);
}

FVector HorizontalDirection(const FVector& From, const FVector& To)
{
    const FVector Delta(To.X - From.X, To.Y - From.Y, 0.0);
    if (FMath::Abs(Delta.X) <= 0.0001 && FMath::Abs(Delta.Y) <= 0.0001)
    {
        return FVector::ZeroVector;
    }
    return Delta.GetSafeNormal();
}

AZDGameMode* GetZDGameModeOf(const AActor* Actor)
{
    const UWorld* World = Actor ? Actor->GetWorld() : nullptr;
    return World ? Cast<AZDGameMode>(World->GetAuthGameMode()) : nullptr;
}

const UZDSettingsSave* GetSettingsOf(const UObject* Context)
{
    const UZDGameInstance* Instance = GetZDGameInstance(Context);
    return Instance ? Instance->Settings.Get() : nullptr;
}
}

AZDCharacter::AZDCharacter()
{
    PrimaryActorTick.bCanEverTick = true;

    UCapsuleComponent* Capsule = GetCapsuleComponent();
    Capsule->InitCapsuleSize(34.0f, 90.0f);
    Capsule->SetCollisionResponseToChannel(ECC_Visibility, ECR_Ignore);

    Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
    Camera->SetupAttachment(Capsule);
    Camera->SetRelativeLocation(FVector(0.0, 0.0, EyeHeight));
    Camera->bUsePawnControlRotation = true;
    Camera->SetFieldOfView(100.0f);

    GunRoot = CreateDefaultSubobject<USceneComponent>(TEXT("GunRoot"));
    GunRoot->SetupAttachment(Camera);
    GunRoot->SetRelativeLocation(FVector(24.0, 10.0, -10.0));
    GunRoot->SetRelativeScale3D(FVector(0.45));

    for (int32 Index = 0; Index < GunPartCount; ++Index)
    {
        UStaticMeshComponent* Part =
            CreateDefaultSubobject<UStaticMeshComponent>(*FString::Printf(TEXT("GunPart%d"), Index));
        Part->SetupAttachment(GunRoot);
        Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Part->SetCastShadow(false);
        Part->SetOnlyOwnerSee(true);
        GunParts.Add(Part);
    }

    MeleeRoot = CreateDefaultSubobject<USceneComponent>(TEXT("MeleeRoot"));
    MeleeRoot->SetupAttachment(Camera);
    MeleeRoot->SetRelativeLocation(FVector(30.0, -14.0, -16.0));

    bUseControllerRotationYaw = true;
    JumpMaxCount = 2;

    UCharacterMovementComponent* Movement = GetCharacterMovement();
    Movement->NavAgentProps.bCanCrouch = true;
    Movement->SetCrouchedHalfHeight(58.0f);
    Movement->MaxWalkSpeed = BaseWalkSpeed;
    Movement->MaxWalkSpeedCrouched = 320.0f;
    Movement->JumpZVelocity = 600.0f;
    Movement->AirControl = 0.7f;
    Movement->GravityScale = 1.6f;
    Movement->BrakingDecelerationWalking = 3200.0f;
    Movement->MaxAcceleration = 4500.0f;
    Movement->GroundFriction = 10.0f;
}

AZDCharacter::~AZDCharacter() = default;

void AZDCharacter::BeginPlay()
{
    Super::BeginPlay();

    Ammo.Init(0, ZDWeaponCount);
    UZDGameInstance* Instance = GetZDGameInstance(this);
    if (Instance)
    {
        Health = FMath::Max(FMath::Min(MaxHealth, Instance->Health), 1.0f);
        OwnedWeapons = Instance->OwnedWeapons;
        bHasSword = Instance->bHasSword;
        for (int32 Index = 0; Index < ZDWeaponCount && Index < Instance->Ammo.Num(); ++Index)
        {
            Ammo[Index] = Instance->Ammo[Index];
        }
    }

    UStaticMesh* Cube = GetCubeMesh();
    for (UStaticMeshComponent* Part : GunParts)
    {
        Part->SetStaticMesh(Cube);
    }
    ApplyWeaponModel();
    BuildMeleeModel();

    if (OwnedWeapons != 0 && (OwnedWeapons & (1 << CurrentWeapon)) == 0)
    {
        for (int32 Index = 0; Index < ZDWeaponCount; ++Index)
        {
            if (OwnedWeapons & (1 << Index))
            {
                CurrentWeapon = Index;
                break;
            }
        }
        ApplyWeaponModel();
    }

    if (Instance)
    {
        bGodMode = Instance->bGodMode;
        bInvisible = Instance->bInvisible;
    }

    bAutotest = FParse::Param(FCommandLine::Get(), TEXT("autotest"));
    if (bAutotest)
    {
        bGodMode = true;
        OwnedWeapons = (1 << ZDWeaponCount) - 1;
        for (int32 Index = 0; Index < ZDWeaponCount; ++Index)
        {
            Ammo[Index] = FMath::Max(GetWeaponDef(Index).MaxAmmo, 0);
        }
    }
}

void AZDCharacter::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const float Dt = DeltaSeconds;

    // A frame without move input means no direction is held.
    if (!bMoveInputThisFrame)
    {
        MoveInput = FVector2D::ZeroVector;
    }
    bMoveInputThisFrame = false;

    DashCooldown -= Dt;
    FireCooldown -= Dt;

    if (AController* MyController = GetController())
    {
        const float K = FMath::Min(22.0f * Dt, 1.0f);
        FRotator Control = MyController->GetControlRotation();
        Control.Pitch += RecoilPitch * K;
        Control.Yaw += RecoilYaw * K;
        MyController->SetControlRotation(Control);
        RecoilPitch -= RecoilPitch * K;
        RecoilYaw -= RecoilYaw * K;
    }

    HurtFlash = FMath::Max(HurtFlash - 2.0f * Dt, 0.0f);
    HitMarker = FMath::Max(HitMarker - 5.0f * Dt, 0.0f);
    DamageDirAlpha = FMath::Max(DamageDirAlpha - 1.2f * Dt, 0.0f);

    if (bFireQueued && FireCooldown <= 0.0f && Health > 0.0f)
    {
        FireWeapon();
    }

    if (PendingWeapon != -1)
    {
        SwapAlpha = FMath::Min(SwapAlpha + 8.0f * Dt, 1.0f);
        if (SwapAlpha >= 1.0f)
        {
            CurrentWeapon = PendingWeapon;
            PendingWeapon = -1;
            ApplyWeaponModel();
        }
    }
    else
    {
        SwapAlpha = FMath::Max(SwapAlpha - 6.0f * Dt, 0.0f);
    }

    UCharacterMovementComponent* Movement = GetCharacterMovement();
    if (DashTime > 0.0f)
    {
        DashTime -= Dt;
        DashTrailTimer -= Dt;
        if (DashTrailTimer <= 0.0f)
        {
            DashTrailTimer = 0.012f;
            AZDFlash::Spawn(GetWorld(), GetActorLocation() - FVector(0.0, 0.0, 40.0), ZDColors::Cyan, 30.0f, 6.0f,
                            0.45f, true);
        }
        if (DashTime <= 0.0f)
        {
            Movement->Velocity *= DashEndFactor;
        }
    }

    const FZDWeaponDef& Weapon = GetWeaponDef(CurrentWeapon);
    const float AimTarget = (bAimHeld && Weapon.AimFov > 0.0f && SwapAlpha < 0.1f) ? 1.0f : 0.0f;
    AimAlpha = ApproachFraction(AimAlpha, AimTarget, 14.0f * Dt);

    const UZDSettingsSave* Settings = GetSettingsOf(this);
    const float BaseFov = Settings ? Settings->FieldOfView : 100.0f;
    const FVector Velocity = GetVelocity();
    const float Speed = float(FVector(Velocity.X, Velocity.Y, 0.0).Size());
    const float HipFov = BaseFov + FMath::Clamp((Speed - BaseWalkSpeed) / 1620.0f, 0.0f, 1.0f) * 12.0f;
    const float AimedFov = Weapon.AimFov > 0.0f ? Weapon.AimFov : BaseFov;
    Camera->SetFieldOfView(HipFov + (AimedFov - HipFov) * AimAlpha);

    Shake = FMath::Max(Shake - 2.5f * Dt, 0.0f);
    const float S = Shake * Shake;
    const float R1 = RandomSpread(9.0f * S);
    const float R2 = RandomSpread(9.0f * S);
    Camera->SetRelativeLocation(FVector(0.0, 0.0 + R2, EyeHeight + R1));

    const bool bGrounded = Movement->IsMovingOnGround();
    const float Bob = bGrounded ? FMath::Clamp(Speed / BaseWalkSpeed, 0.0f, 1.0f) : 0.0f;
    BobPhase += (11.0f * Bob + 2.0f) * Dt;
    GunKick = ApproachFraction(GunKick, 0.0f, 14.0f * Dt);
    const float Sy = std::sin(BobPhase) * 1.4f * Bob;
    const float Sz = -std::fabs(std::cos(BobPhase)) * 1.2f * Bob;
    GunRoot->SetRelativeLocation(
        FVector(24.0f - 6.0f * GunKick, 10.0f + Sy, -10.0f + Sz + 1.5f * GunKick - 28.0f * SwapAlpha));
    GunRoot->SetRelativeRotation(FRotator(30.0f * SwapAlpha - 6.0f * GunKick, 0.0f, 0.0f));
    // The parts' own flags decide what is drawn; those beyond the model's box count stay hidden.
    const bool bGunInView = AimAlpha < 0.7f && !bWeaponsHidden && OwnedWeapons != 0 && SwingAlpha <= 0.0f;
    GunRoot->SetVisibility(bGunInView);
    const int32 ModelParts = FMath::Min(GunParts.Num(), Weapon.Shape.Num());
    for (int32 Index = 0; Index < ModelParts; ++Index)
    {
        if (GunParts[Index])
        {
            GunParts[Index]->SetVisibility(bGunInView);
        }
    }

    MeleeCooldown -= Dt;
    SwingAlpha = FMath::Max(SwingAlpha - 3.2f * Dt, 0.0f);
    if (bWeaponsHidden)
    {
        MeleeRoot->SetVisibility(false, true);
    }
    else if (SwingAlpha > 0.0f || OwnedWeapons == 0)
    {
        MeleeRoot->SetVisibility(true, true);
        float Yaw = 0.0f;
        float Pitch = 0.0f;
        if (SwingAlpha > 0.0f)
        {
            const float U = 1.0f - SwingAlpha;
            Yaw = 70.0f - FMath::Clamp(1.6f * U, 0.0f, 1.0f) * 150.0f;
            Pitch = 25.0f * std::sin(U * PI);
        }
        MeleeRoot->SetRelativeRotation(FRotator(Pitch - 25.0f, Yaw, 0.3f * Yaw - 30.0f));
        MeleeRoot->SetRelativeLocation(FVector(30.0f, Sy - 14.0f, Sz - 16.0f));
    }
    else
    {
        MeleeRoot->SetVisibility(false, true);
    }

    if (FMath::Abs(PushVelocity.X) > 0.0001 || FMath::Abs(PushVelocity.Y) > 0.0001 ||
        FMath::Abs(PushVelocity.Z) > 0.0001)
    {
        Movement->AddImpulse(PushVelocity * Dt, true);
        PushVelocity = FVector::ZeroVector;
    }

    if (bAutotest)
    {
        TickAutotest(float(FApp::GetDeltaTime()));
    }
}

void AZDCharacter::Landed(const FHitResult& Hit)
{
    Super::Landed(Hit);
    UWorld* World = GetWorld();
    if (World && World->GetTimeSeconds() - JumpPressedTime < JumpBufferSeconds)
    {
        JumpPressedTime = -10.0f;
        World->GetTimerManager().SetTimerForNextTick(this, &AZDCharacter::JumpFromBuffer);
    }
}

void AZDCharacter::JumpFromBuffer()
{
    Jump();
    PlayJumpSound(0.06f, 1.0f);
}

void AZDCharacter::PlayJumpSound(float Jitter, float Pitch)
{
    PlaySfx(this, TEXT("SFX_Jump"), 0.35f, Jitter, Pitch);
}

void AZDCharacter::OnJump()
{
    if (Health <= 0.0f || bNoclip)
    {
        return;
    }
    if (CanJump())
    {
        const bool bAirJump = JumpCurrentCount > 0;
        Jump();
        PlayJumpSound(0.1f, bAirJump ? 1.3f : 1.0f);
    }
    else if (const UWorld* World = GetWorld())
    {
        JumpPressedTime = World->GetTimeSeconds();
    }
}

void AZDCharacter::Dash()
{
    // A launch while flying would drop the player into falling with collision off.
    if (Health <= 0.0f || DashCooldown > 0.0f || bNoclip)
    {
        return;
    }
    const FRotator YawOnly(0.0f, GetControlRotation().Yaw, 0.0f);
    const FVector Forward = YawOnly.Vector();
    const FVector Right = FRotationMatrix(YawOnly).GetScaledAxis(EAxis::Y);
    DashDir = Right * MoveInput.X + Forward * MoveInput.Y;
    if (FMath::Abs(DashDir.X) <= 0.0001 && FMath::Abs(DashDir.Y) <= 0.0001 && FMath::Abs(DashDir.Z) <= 0.0001)
    {
        DashDir = Forward;
    }
    DashDir = DashDir.GetSafeNormal();
    DashTime = DashSeconds;
    DashCooldown = DashCooldownSeconds;
    LaunchCharacter(DashDir * DashSpeed, true, false);
    PlaySfx(this, TEXT("SFX_Rocket"), 0.35f, 0.05f, 2.2f);
    if (IsShakeAllowed())
    {
        Shake = FMath::Min(Shake + 0.15f, MaxShake);
    }
}

bool AZDCharacter::IsShakeAllowed() const
{
    const UZDSettingsSave* Settings = GetSettingsOf(this);
    return !Settings || Settings->bScreenShake;
}

void AZDCharacter::AddShake(float Amount)
{
    if (IsShakeAllowed())
    {
        Shake = FMath::Min(Shake + Amount, MaxShake);
    }
}

void AZDCharacter::PlayerTakeHit(float Amount, const FVector& Source)
{
    if (Health <= 0.0f)
    {
        return;
    }
    const UZDGameInstance* Instance = GetZDGameInstance(this);
    const float Damage = bGodMode ? 0.0f : Amount * (Instance ? Instance->GetPlayerDamageScale() : 1.0f);
    Health -= Damage;
    HurtFlash = FMath::Min(HurtFlash + 0.35f + 0.025f * Damage, 1.0f);
    const FVector Location = GetActorLocation();
    DamageDir = HorizontalDirection(Location, Source);
    DamageDirAlpha = 1.0f;
    if (IsShakeAllowed())
    {
        Shake = FMath::Min(Shake + Damage / 60.0f + 0.25f, MaxShake);
    }
    PlaySfx(this, TEXT("SFX_Hurt"), 0.6f, 0.1f, 1.0f);

    // Flying has collision off: a launch would switch to falling and drop through the floor.
    if (!bNoclip)
    {
        const float Knock = FMath::Min(150.0f + 18.0f * Damage, 700.0f);
        LaunchCharacter(HorizontalDirection(Source, Location) * Knock + FVector(0.0, 0.0, 120.0), false, false);
    }

    if (Health <= 0.0f)
    {
        Health = 0.0f;
        if (AZDGameMode* Mode = GetZDGameModeOf(this))
        {
            Mode->OnPlayerDied();
        }
    }
}

void AZDCharacter::Heal(float Amount)
{
    Health = FMath::Min(Health + Amount, MaxHealth);
}

bool AZDCharacter::GiveAmmoAll()
{
    if (Ammo.Num() < ZDWeaponCount)
    {
        Ammo.SetNumZeroed(ZDWeaponCount);
    }
    bool bTook = false;
    for (int32 Index = 0; Index < ZDWeaponCount; ++Index)
    {
        const FZDWeaponDef& Def = GetWeaponDef(Index);
        if (Def.MaxAmmo >= 0 && (OwnedWeapons & (1 << Index)) && Ammo[Index] < Def.MaxAmmo)
        {
            Ammo[Index] = FMath::Min(Ammo[Index] + Def.AmmoPerPickup, Def.MaxAmmo);
            bTook = true;
        }
    }
    return bTook;
}

bool AZDCharacter::GiveWeapon(int32 Index)
{
    if (Index < 0 || Index >= ZDWeaponCount)
    {
        return false;
    }
    if (Ammo.Num() < ZDWeaponCount)
    {
        Ammo.SetNumZeroed(ZDWeaponCount);
    }
    const bool bWasOwned = (OwnedWeapons & (1 << Index)) != 0;
    OwnedWeapons |= 1 << Index;
    const FZDWeaponDef& Def = GetWeaponDef(Index);
    if (Def.MaxAmmo > 0)
    {
        Ammo[Index] = FMath::Min(Ammo[Index] + 2 * Def.AmmoPerPickup, Def.MaxAmmo);
    }
    if (!bWasOwned)
    {
        PendingWeapon = Index;
    }
    return true;
}

void AZDCharacter::GiveSword()
{
    bHasSword = true;
    BuildMeleeModel();
}

void AZDCharacter::GiveAllWeapons()
{
    if (Ammo.Num() < ZDWeaponCount)
    {
        Ammo.SetNumZeroed(ZDWeaponCount);
    }
    OwnedWeapons = (1 << ZDWeaponCount) - 1;
    for (int32 Index = 0; Index < ZDWeaponCount; ++Index)
    {
        Ammo[Index] = FMath::Max(GetWeaponDef(Index).MaxAmmo, 0);
    }
    Health = MaxHealth;
}

void AZDCharacter::StoreRunState()
{
    UZDGameInstance* Instance = GetZDGameInstance(this);
    if (!Instance)
    {
        return;
    }
    Instance->Health = Health;
    Instance->OwnedWeapons = OwnedWeapons;
    Instance->Ammo = Ammo;
    Instance->bHasSword = bHasSword;
}

void AZDCharacter::SetNoclip(bool bOn)
{
    bNoclip = bOn;
    SetActorEnableCollision(!bOn);
    UCharacterMovementComponent* Movement = GetCharacterMovement();
    if (bOn)
    {
        Movement->SetMovementMode(MOVE_Flying);
        Movement->MaxFlySpeed = 1600.0f;
        Movement->BrakingDecelerationFlying = 4000.0f;
    }
    else
    {
        Movement->SetMovementMode(MOVE_Falling);
    }
}

void AZDCharacter::TeleportToRoom(int32 RoomIndex)
{
    AZDLevel* Level = AZDLevel::FindLevel(GetWorld());
    if (!Level || RoomIndex < 0 || RoomIndex >= Level->Rooms.Num())
    {
        return;
    }
    const FVector Point = Level->RandomRoomPoint(RoomIndex, 0.0f) + FVector(0.0, 0.0, 120.0);
    TeleportTo(Point, GetActorRotation());
}

// ---- Input

void AZDCharacter::PawnClientRestart()
{
    Super::PawnClientRestart();
    CreateInputObjects();
    RebuildInputMappings();
}

void AZDCharacter::CreateInputObjects()
{
    if (Mapping)
    {
        return;
    }
    Mapping = NewObject<UInputMappingContext>(this);
    for (int32 Index = 0; Index < ActionCount; ++Index)
    {
        UInputAction* Action = NewObject<UInputAction>(this);
        Action->ValueType = Index == MoveIndex || Index == LookIndex ? EInputActionValueType::Axis2D
                            : Index == WheelIndex                    ? EInputActionValueType::Axis1D
                                                                     : EInputActionValueType::Boolean;
        Actions.Add(Action);
    }
    RebuildInputMappings();
}

void AZDCharacter::RebuildInputMappings()
{
    if (!Mapping || Actions.Num() < ActionCount)
    {
        return;
    }
    const UZDGameInstance* Instance = GetZDGameInstance(this);
    auto Binding = [Instance](EZDAction Action, const FKey& Default) {
        return Instance ? Instance->GetBinding(Action) : Default;
    };
    auto Map = [this](int32 ActionIndex, const FKey& Key) -> FEnhancedActionKeyMapping& {
        return Mapping->MapKey(Actions[ActionIndex], Key);
    };

    Mapping->UnmapAll();
    Map(MoveIndex, Binding(EZDAction::Forward, EKeys::W)).Modifiers.Add(NewObject<UInputModifierSwizzleAxis>(this));
    FEnhancedActionKeyMapping& Back = Map(MoveIndex, Binding(EZDAction::Back, EKeys::S));
    Back.Modifiers.Add(NewObject<UInputModifierSwizzleAxis>(this));
    Back.Modifiers.Add(NewObject<UInputModifierNegate>(this));
    Map(MoveIndex, Binding(EZDAction::Right, EKeys::D));
    Map(MoveIndex, Binding(EZDAction::Left, EKeys::A)).Modifiers.Add(NewObject<UInputModifierNegate>(this));
    UInputModifierNegate* NegateY = NewObject<UInputModifierNegate>(this);
    NegateY->bX = false;
    NegateY->bY = true;
    NegateY->bZ = false;
    Map(LookIndex, EKeys::Mouse2D).Modifiers.Add(NegateY);
    Map(JumpIndex, Binding(EZDAction::Jump, EKeys::SpaceBar));
    Map(FireIndex, Binding(EZDAction::Fire, EKeys::LeftMouseButton));
    Map(AimIndex, Binding(EZDAction::AltFire, EKeys::RightMouseButton));
    Map(DashIndex, Binding(EZDAction::Dash, EKeys::LeftShift));
    Map(NextWeaponIndex, Binding(EZDAction::NextWeapon, EKeys::Q));
    Map(WheelIndex, EKeys::MouseWheelAxis);
    Map(PauseIndex, Binding(EZDAction::Pause, EKeys::Escape));
    Map(PauseIndex, EKeys::P);
    Map(MeleeIndex, EKeys::F);
    Map(CrouchIndex, EKeys::C);
    Map(CrouchIndex, EKeys::LeftControl);
    Map(ConsoleIndex, EKeys::Tilde);
    Map(SinkIndex, EKeys::LeftControl);
    const FKey SlotKeys[] = {EKeys::One, EKeys::Two, EKeys::Three, EKeys::Four, EKeys::Five};
    for (int32 Slot = 0; Slot < 5; ++Slot)
    {
        Map(FirstSlotIndex + Slot, SlotKeys[Slot]);
    }

    APlayerController* PC = GetController<APlayerController>();
    ULocalPlayer* LocalPlayer = PC ? PC->GetLocalPlayer() : nullptr;
    if (UEnhancedInputLocalPlayerSubsystem* Subsystem =
            ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(LocalPlayer))
    {
        FModifyContextOptions Options;
        Options.bIgnoreAllPressedKeysUntilRelease = true;
        Options.bForceImmediately = false;
        Options.bNotifyUserSettings = false;
        Subsystem->ClearAllMappings();
        Subsystem->AddMappingContext(Mapping, 0, Options);
    }
}

void AZDCharacter::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    Super::SetupPlayerInputComponent(PlayerInputComponent);
    CreateInputObjects();
    UEnhancedInputComponent* Input = Cast<UEnhancedInputComponent>(PlayerInputComponent);
    if (!Input || Actions.Num() < ActionCount)
    {
        return;
    }
    auto Do = [this](void (AZDCharacter::*Handler)()) {
        return [this, Handler](const FInputActionValue&) { (this->*Handler)(); };
    };
    Input->BindAction(Actions[MoveIndex], ETriggerEvent::Triggered, this, &AZDCharacter::OnMove);
    // Letting go of every direction clears the move input at once (a dash then goes straight ahead).
    Input->BindActionValueLambda(Actions[MoveIndex], ETriggerEvent::Completed,
                                 [this](const FInputActionValue&) { MoveInput = FVector2D::ZeroVector; });
    Input->BindAction(Actions[LookIndex], ETriggerEvent::Triggered, this, &AZDCharacter::OnLook);
    Input->BindAction(Actions[JumpIndex], ETriggerEvent::Started, this, &AZDCharacter::OnJump);
    Input->BindAction(Actions[JumpIndex], ETriggerEvent::Completed, this, &ACharacter::StopJumping);
    Input->BindAction(Actions[FireIndex], ETriggerEvent::Started, this, &AZDCharacter::OnFirePressed);
    Input->BindAction(Actions[FireIndex], ETriggerEvent::Triggered, this, &AZDCharacter::OnFireHeld);
    Input->BindAction(Actions[AimIndex], ETriggerEvent::Started, this, &AZDCharacter::OnAimPressed);
    Input->BindAction(Actions[AimIndex], ETriggerEvent::Completed, this, &AZDCharacter::OnAimReleased);
    Input->BindAction(Actions[DashIndex], ETriggerEvent::Started, this, &AZDCharacter::Dash);
    Input->BindAction(Actions[NextWeaponIndex], ETriggerEvent::Started, this, &AZDCharacter::OnNextWeapon);
    Input->BindAction(Actions[WheelIndex], ETriggerEvent::Triggered, this, &AZDCharacter::OnWeaponWheel);
    Input->BindAction(Actions[PauseIndex], ETriggerEvent::Started, this, &AZDCharacter::OnPause);
    Input->BindActionValueLambda(Actions[MeleeIndex], ETriggerEvent::Started, Do(&AZDCharacter::MeleeAttack));
    Input->BindActionValueLambda(Actions[CrouchIndex], ETriggerEvent::Started, Do(&AZDCharacter::OnCrouchPressed));
    Input->BindActionValueLambda(Actions[CrouchIndex], ETriggerEvent::Completed, Do(&AZDCharacter::OnCrouchReleased));
    Input->BindActionValueLambda(Actions[ConsoleIndex], ETriggerEvent::Started, Do(&AZDCharacter::OnConsole));
    Input->BindActionValueLambda(Actions[SinkIndex], ETriggerEvent::Triggered, Do(&AZDCharacter::NoclipSink));
    Input->BindActionValueLambda(Actions[JumpIndex], ETriggerEvent::Triggered, Do(&AZDCharacter::NoclipRise));
    for (int32 Slot = 0; Slot < 5; ++Slot)
    {
        Input->BindAction(Actions[FirstSlotIndex + Slot], ETriggerEvent::Started, this,
                          &AZDCharacter::OnSelectWeaponSlot, Slot);
    }
}

void AZDCharacter::OnMove(const FInputActionValue& Value)
{
    const FVector2D V = Value.Get<FVector2D>();
    MoveInput = V;
    bMoveInputThisFrame = true;
    const FRotator Control = GetControlRotation();
    const FRotator R = bNoclip ? Control : FRotator(0.0f, Control.Yaw, 0.0f);
    const FRotationMatrix Axes(R);
    AddMovementInput(Axes.GetScaledAxis(EAxis::X), float(V.Y));
    AddMovementInput(Axes.GetScaledAxis(EAxis::Y), float(V.X));
}

void AZDCharacter::OnLook(const FInputActionValue& Value)
{
    const FVector2D V = Value.Get<FVector2D>();
    const UZDSettingsSave* Settings = GetSettingsOf(this);
    const float Scale = (1.0f - 0.65f * AimAlpha) * (Settings ? Settings->MouseSensitivity : 1.0f);
    const float PitchValue = Settings && Settings->bInvertY ? -float(V.Y) : float(V.Y);
    AddControllerYawInput(float(V.X) * Scale);
    AddControllerPitchInput(PitchValue * Scale);
}

void AZDCharacter::OnFirePressed()
{
    if (AZDGameMode* Mode = GetZDGameModeOf(this); Mode && Mode->IntroTimer >= 0.0f)
    {
        Mode->SkipIntro();
        return;
    }
    if (Health <= 0.0f)
    {
        return;
    }
    if (OwnedWeapons == 0)
    {
        MeleeAttack();
    }
    else if (FireCooldown <= 0.0f)
    {
        FireWeapon();
    }
    else if (FireCooldown < 0.15f)
    {
        bFireQueued = true;
    }
}

void AZDCharacter::OnFireHeld()
{
    if (Health > 0.0f && OwnedWeapons != 0 && GetWeaponDef(CurrentWeapon).bAutomatic && FireCooldown <= 0.0f)
    {
        FireWeapon();
    }
}

void AZDCharacter::OnAimPressed()
{
    bAimHeld = true;
}

void AZDCharacter::OnAimReleased()
{
    bAimHeld = false;
}

void AZDCharacter::ChangeWeaponTo(int32 Candidate)
{
    if (Candidate != CurrentWeapon && Health > 0.0f)
    {
        PendingWeapon = Candidate;
        PlaySfx(this, TEXT("SFX_WeaponSwap"), 0.5f, 0.06f, 1.0f);
    }
}

void AZDCharacter::OnNextWeapon()
{
    for (int32 Step = 1; Step <= ZDWeaponCount; ++Step)
    {
        const int32 Candidate = (CurrentWeapon + Step) % ZDWeaponCount;
        if (OwnedWeapons & (1 << Candidate))
        {
            ChangeWeaponTo(Candidate);
            return;
        }
    }
}

void AZDCharacter::OnWeaponWheel(const FInputActionValue& Value)
{
    const float V = Value.Get<float>();
    if (FMath::Abs(V) <= 1e-8f)
    {
        return;
    }
    const int32 Direction = V > 0.0f ? 1 : -1;
    for (int32 Step = 1; Step <= ZDWeaponCount; ++Step)
    {
        const int32 Candidate = (CurrentWeapon + Direction * Step + 10) % ZDWeaponCount;
        if (OwnedWeapons & (1 << Candidate))
        {
            ChangeWeaponTo(Candidate);
            return;
        }
    }
}

void AZDCharacter::OnPause()
{
    AZDGameMode* Mode = GetZDGameModeOf(this);
    if (!Mode)
    {
        return;
    }
    if (Mode->IntroTimer < 0.0f)
    {
        Mode->TogglePause();
    }
    else
    {
        Mode->SkipIntro();
    }
}

void AZDCharacter::OnSelectWeaponSlot(int32 Slot)
{
    if (Slot >= 0 && Slot < ZDWeaponCount && (OwnedWeapons & (1 << Slot)))
    {
        ChangeWeaponTo(Slot);
    }
}

void AZDCharacter::OnCrouchPressed()
{
    if (!bNoclip)
    {
        Crouch();
    }
}

void AZDCharacter::OnCrouchReleased()
{
    UnCrouch();
}

void AZDCharacter::OnConsole()
{
    if (AZDGameMode* Mode = GetZDGameModeOf(this))
    {
        Mode->ToggleConsole();
    }
}

void AZDCharacter::NoclipRise()
{
    if (bNoclip)
    {
        AddMovementInput(FVector(0.0, 0.0, 1.0), 1.0f);
    }
}

void AZDCharacter::NoclipSink()
{
    if (bNoclip)
    {
        AddMovementInput(FVector(0.0, 0.0, 1.0), -1.0f);
    }
}
