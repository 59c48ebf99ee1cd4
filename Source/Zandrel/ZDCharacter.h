#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "ZDCharacter.generated.h"

class AZDEnemy;
class UCameraComponent;
class USceneComponent;
class UStaticMeshComponent;
class UInputMappingContext;
class UInputAction;
class UInputComponent;
class UWorld;
struct FInputActionValue;

// The result of a shot trace.
struct FZDShotHit
{
    bool bHit = false;
    FVector Location = FVector::ZeroVector;
    // For an enemy hit, the negated shot direction.
    FVector Normal = FVector::ZeroVector;
    // From the trace start.
    float Distance = 0.0f;
    // The world actor hit; null for an enemy hit.
    AActor* HitActor = nullptr;
    AZDEnemy* HitEnemy = nullptr;
    // The enemy body voxel hit; -1 otherwise.
    int32 VoxelIndex = -1;
};

// Units within which enemies hear a shot, by weapon index.
inline constexpr float GunfireNoiseRadius[5] = {2200.0f, 1900.0f, 2800.0f, 3000.0f, 3200.0f};
// Colours of the cannon's tracers and confetti.
inline const FLinearColor ConfettiPalette[7] = {
    FLinearColor(1.0f, 0.05f, 0.75f, 1.0f), FLinearColor(1.0f, 0.8f, 0.0f, 1.0f),
    FLinearColor(0.0f, 0.65f, 1.0f, 1.0f),  FLinearColor(0.35f, 1.0f, 0.05f, 1.0f),
    FLinearColor(1.0f, 0.35f, 0.0f, 1.0f),  FLinearColor(0.55f, 0.15f, 1.0f, 1.0f),
    FLinearColor(1.0f, 0.4f, 0.65f, 1.0f),
};
// The wiggly beam of a piercing shot: 4 to 60 tracer segments from Muzzle to End that swing
// about the line, growing to full swing over the first eighth. Dir is the shot direction.
void SpawnNoodleTracer(UWorld* World, const FVector& Muzzle, const FVector& End, const FVector& Dir,
                       const FLinearColor& Color);

// The player: DOT, in first person. Capsule body, camera at eye height, a floating gun and a
// melee weapon; owns health, weapons and ammunition and the movement and view feel.
UCLASS(config = Game)
class AZDCharacter : public ACharacter
{
    GENERATED_BODY()

public:
    AZDCharacter();
    ~AZDCharacter() override;

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void PawnClientRestart() override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
    void Landed(const FHitResult& Hit) override;

    // Damage from a point: scaled by difficulty, knocks the player away from Source.
    void PlayerTakeHit(float Amount, const FVector& Source);
    void Heal(float Amount);
    // True when any owned weapon with limited ammunition took some.
    bool GiveAmmoAll();
    bool GiveWeapon(int32 Index);
    void GiveSword();
    void GiveAllWeapons();
    // Copies what the player carries into the game instance's run state.
    void StoreRunState();
    // Flies through everything while on; drops to the floor when turned off.
    void SetNoclip(bool bOn);
    void TeleportToRoom(int32 RoomIndex);
    void AddShake(float Amount);
    void OnJump();
    void Dash();

    // Input objects, made once; mappings refilled from the key bindings on every change.
    void CreateInputObjects();
    void RebuildInputMappings();

    // Weapons and melee.
    void FireWeapon();
    void SwitchWeapon(int32 Index);
    void ApplyWeaponModel();
    void MeleeAttack();
    void BuildMeleeModel();
    void AddMeleeBox(const FVector& Location, const FVector& Size, const FLinearColor& Color, float EdgeGlow);

    // Shot resolution, shared by the hitscan guns and the player's projectiles. Skip may be null.
    static FZDShotHit ShotTrace(UWorld* World, const FVector& Start, const FVector& Dir, float Length,
                                const AActor* Ignore, const TArray<AZDEnemy*>* Skip);
    static void ApplyShotHit(UWorld* World, const FZDShotHit& Hit, const FVector& Dir, float Damage, float Impact);
    // The shared explosion: carves, hurts enemies (sparing Spare) and the player.
    static void Explode(UWorld* World, const FVector& Center, float Radius, float Damage, const FLinearColor& Color,
                        float PlayerDamage, const AActor* Spare);
    void TickAutotest(float DeltaSeconds);

    // Input handlers.
    void OnMove(const FInputActionValue& Value);
    void OnLook(const FInputActionValue& Value);
    void OnFirePressed();
    void OnFireHeld();
    void OnAimPressed();
    void OnAimReleased();
    void OnNextWeapon();
    void OnWeaponWheel(const FInputActionValue& Value);
    void OnPause();
    void OnSelectWeaponSlot(int32 Slot);

    UCameraComponent* GetCamera() const { return Camera; }
    USceneComponent* GetGunRoot() const { return GunRoot; }
    USceneComponent* GetMeleeRoot() const { return MeleeRoot; }
    const TArray<TObjectPtr<UStaticMeshComponent>>& GetGunParts() const { return GunParts; }
    const TArray<TObjectPtr<UStaticMeshComponent>>& GetMeleeParts() const { return MeleeParts; }
    UInputMappingContext* GetMapping() const { return Mapping; }
    const TArray<TObjectPtr<UInputAction>>& GetActions() const { return Actions; }

private:
    UPROPERTY(VisibleAnywhere)
    TObjectPtr<UCameraComponent> Camera;
    UPROPERTY(VisibleAnywhere)
    TObjectPtr<USceneComponent> GunRoot;
    UPROPERTY(Instanced)
    TArray<TObjectPtr<UStaticMeshComponent>> GunParts;
    UPROPERTY(VisibleAnywhere)
    TObjectPtr<USceneComponent> MeleeRoot;
    UPROPERTY(Instanced)
    TArray<TObjectPtr<UStaticMeshComponent>> MeleeParts;
    UPROPERTY()
    TObjectPtr<UInputMappingContext> Mapping;
    UPROPERTY()
    TArray<TObjectPtr<UInputAction>> Actions;

public:
    float MaxHealth = 100.0f;
    float Health = 100.0f;
    int32 OwnedWeapons = 1;
    TArray<int32> Ammo;
    int32 CurrentWeapon = 0;
    // -1: no swap.
    int32 PendingWeapon = -1;
    float SwapAlpha = 0.0f;
    // Keeps counting below zero.
    float FireCooldown = 0.0f;
    bool bFireQueued = false;
    bool bAimHeld = false;
    float AimAlpha = 0.0f;
    float GunKick = 0.0f;
    float BobPhase = 0.0f;
    float Shake = 0.0f;
    float HurtFlash = 0.0f;
    float HitMarker = 0.0f;
    // Horizontal unit vector toward where the last hit came from.
    FVector DamageDir = FVector::ZeroVector;
    float DamageDirAlpha = 0.0f;
    // World second of a jump press that could not jump; a landing soon after takes it.
    float JumpPressedTime = -10.0f;
    float DashCooldown = 0.0f;
    float DashTime = 0.0f;
    FVector DashDir = FVector::ZeroVector;
    float DashTrailTimer = 0.0f;
    // X right, Y forward; zero in a frame without move input.
    FVector2D MoveInput = FVector2D::ZeroVector;
    bool bGodMode = false;
    bool bInvisible = false;
    bool bHasSword = false;
    float SwingAlpha = 0.0f;
    float MeleeCooldown = 0.0f;
    // Queued by outside forces, applied and cleared next frame.
    FVector PushVelocity = FVector::ZeroVector;
    bool bNoclip = false;
    bool bWeaponsHidden = false;
    float RecoilPitch = 0.0f;
    float RecoilYaw = 0.0f;
    bool bAutotest = false;
    float AutotestTime = 0.0f;
    float AutotestIdle = 0.0f;
    float AutotestFireTimer = 0.0f;
    float AutotestShotTimer = 0.0f;

private:
    bool IsShakeAllowed() const;
    void PlayJumpSound(float Jitter, float Pitch);
    void JumpFromBuffer();
    void ChangeWeaponTo(int32 Index);
    void NoclipRise();
    void NoclipSink();
    void OnCrouchPressed();
    void OnCrouchReleased();
    void OnConsole();
    bool bMoveInputThisFrame = false;
};
