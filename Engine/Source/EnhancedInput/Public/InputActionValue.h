/*
 * Tags a vector with the kind of value it stands for, so that modifiers and handlers can pass one
 * type around. Most constructors take the kind from the argument's type; one takes it explicitly
 * and zeroes the surplus components. Get then reads the vector as whichever supported type the
 * caller names, without checking the kind.
 */
#pragma once

// The value an input action carries: a bool, a 1D, 2D or 3D axis. All kinds share one vector;
// the components beyond the kind's dimension are always zero.
#include "CoreMinimal.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "InputActionValue.generated.h"

UENUM()
enum class EInputActionValueType : uint8
{
    Boolean,
    Axis1D,
    Axis2D,
    Axis3D,
};

struct FInputActionValue
{
    using Button = bool;
    using Axis1D = float;
    using Axis2D = FVector2D;
    using Axis3D = FVector;

    FInputActionValue() = default;
    FInputActionValue(bool bInValue) : Value(bInValue ? 1.0 : 0.0, 0.0, 0.0), ValueType(EInputActionValueType::Boolean) {}
    FInputActionValue(float InValue) : Value(double(InValue), 0.0, 0.0), ValueType(EInputActionValueType::Axis1D) {}
    FInputActionValue(const FVector2D& InValue) : Value(InValue.X, InValue.Y, 0.0), ValueType(EInputActionValueType::Axis2D) {}
    FInputActionValue(const FVector& InValue) : Value(InValue), ValueType(EInputActionValueType::Axis3D) {}
    // Keeps only the components the kind has.
    FInputActionValue(EInputActionValueType InValueType, const FVector& InValue) : Value(InValue), ValueType(InValueType)
    {
        // Cuts from Z downwards: (3, 4, 5) becomes (3, 4, 0) as Axis2D and (3, 0, 0) as Axis1D.
        // Boolean is cut like Axis1D, so X keeps its size and is not turned into 1.
        const int32 Dimensions = GetDimensions(InValueType);
        if (Dimensions < 3)
        {
            Value.Z = 0.0;
        }
        if (Dimensions < 2)
        {
            Value.Y = 0.0;
        }
    }

    // Deleted so that asking for a type without a specialisation below fails to compile.
    template <typename T>
    T Get() const = delete;

    EInputActionValueType GetValueType() const { return ValueType; }
    double GetMagnitudeSq() const { return Value.SizeSquared(); }
    double GetMagnitude() const { return Value.Size(); }
    bool IsNonZero(float Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // Comparing squares avoids a square root. The bound is inclusive, so a Tolerance of 0 lets
        // even a zero value pass.
        return GetMagnitudeSq() >= double(Tolerance) * double(Tolerance);
    }

    // 1 for Boolean and Axis1D, 2 for Axis2D, 3 for Axis3D.
    static int32 GetDimensions(EInputActionValueType Type)
    {
        switch (Type)
        {
        case EInputActionValueType::Axis2D:
            return 2;
        case EInputActionValueType::Axis3D:
            return 3;
        default:
            return 1;
        }
    }

    FString ToString() const;

    friend bool operator==(const FInputActionValue& A, const FInputActionValue& B)
    {
        // The kind counts too: true and 1.0f differ although both store (1, 0, 0).
        return A.ValueType == B.ValueType && A.Value == B.Value;
    }

private:
    FVector Value = FVector::ZeroVector;
    EInputActionValueType ValueType = EInputActionValueType::Boolean;
};

template <>
inline bool FInputActionValue::Get<bool>() const
{
    return IsNonZero();
}
template <>
inline float FInputActionValue::Get<float>() const
{
    // Only X is read, so an Axis2D of (0, 1) gives 0 here but true from Get<bool>.
    return float(Value.X);
}
template <>
inline FVector2D FInputActionValue::Get<FVector2D>() const
{
    return FVector2D(Value.X, Value.Y);
}
template <>
inline FVector FInputActionValue::Get<FVector>() const
{
    return Value;
}
