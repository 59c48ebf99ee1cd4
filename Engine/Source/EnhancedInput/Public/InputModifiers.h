#pragma once

// Modifiers reshape a key's raw value before it reaches its action (per mapping) or the
// action's combined value (per action), in array order.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "InputActionValue.h"
#include "InputModifiers.generated.h"

class UEnhancedPlayerInput;

UCLASS()
class UInputModifier : public UObject
{
    GENERATED_BODY()

public:
    // The result keeps the value type of CurrentValue.
    FInputActionValue ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime)
    {
        return FInputActionValue(CurrentValue.GetValueType(),
                                 ModifyRaw_Implementation(PlayerInput, CurrentValue, DeltaTime).Get<FVector>());
    }

protected:
    // The base modifier passes the value through.
    virtual FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                       FInputActionValue CurrentValue, float DeltaTime)
    {
        return CurrentValue;
    }
};

UENUM()
enum class EInputAxisSwizzle : uint8
{
    // Swaps X and Y: a key's 1D value lands on Y (forward on a 2D move action).
    YXZ,
    ZYX,
    XZY,
    YZX,
    ZXY,
};

UCLASS()
class UInputModifierSwizzleAxis : public UInputModifier
{
    GENERATED_BODY()

public:
    UPROPERTY()
    EInputAxisSwizzle Order = EInputAxisSwizzle::YXZ;

protected:
    FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue,
                                               float DeltaTime) override;
};

UCLASS()
class UInputModifierNegate : public UInputModifier
{
    GENERATED_BODY()

public:
    UPROPERTY()
    bool bX = true;

    UPROPERTY()
    bool bY = true;

    UPROPERTY()
    bool bZ = true;

protected:
    FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue,
                                               float DeltaTime) override;
};
