/*
 * Formats an action value as text by its value type: true or false for a boolean, three decimals
 * per axis otherwise, and an empty string for a type without a case.
 */
#include "InputActionValue.h"

FString FInputActionValue::ToString() const
{
    switch (ValueType)
    {
    case EInputActionValueType::Boolean:
        return Get<bool>() ? FString(TEXT("true")) : FString(TEXT("false"));
    case EInputActionValueType::Axis1D:
        return FString::Printf(TEXT("%.3f"), Value.X);
    case EInputActionValueType::Axis2D:
        return FString::Printf(TEXT("X=%.3f Y=%.3f"), Value.X, Value.Y);
    case EInputActionValueType::Axis3D:
        return FString::Printf(TEXT("X=%.3f Y=%.3f Z=%.3f"), Value.X, Value.Y, Value.Z);
    }
    return FString();
}
