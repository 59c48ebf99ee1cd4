/*
 * Both modifiers read the incoming value as a three-axis vector, rearrange or negate its
 * components, and rebuild it with the value type it came with. Neither uses the player input or
 * the delta time.
 */
#include "InputModifiers.h"

FInputActionValue UInputModifierSwizzleAxis::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                                      FInputActionValue CurrentValue, float DeltaTime)
{
    const FVector V = CurrentValue.Get<FVector>();
    // Starting from the unchanged vector means an order without a case passes the value through.
    FVector Swizzled = V;
    switch (Order)
    {
    case EInputAxisSwizzle::YXZ:
        Swizzled = FVector(V.Y, V.X, V.Z);
        break;
    case EInputAxisSwizzle::ZYX:
        Swizzled = FVector(V.Z, V.Y, V.X);
        break;
    case EInputAxisSwizzle::XZY:
        Swizzled = FVector(V.X, V.Z, V.Y);
        break;
    case EInputAxisSwizzle::YZX:
        // The name lists the sources of X, Y and Z in turn: (1, 2, 3) becomes (2, 3, 1).
        Swizzled = FVector(V.Y, V.Z, V.X);
        break;
    case EInputAxisSwizzle::ZXY:
        Swizzled = FVector(V.Z, V.X, V.Y);
        break;
    }
    return FInputActionValue(CurrentValue.GetValueType(), Swizzled);
}

FInputActionValue UInputModifierNegate::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                                 FInputActionValue CurrentValue, float DeltaTime)
{
    const FVector V = CurrentValue.Get<FVector>();
    const FVector Negated(bX ? -V.X : V.X, bY ? -V.Y : V.Y, bZ ? -V.Z : V.Z);
    return FInputActionValue(CurrentValue.GetValueType(), Negated);
}
