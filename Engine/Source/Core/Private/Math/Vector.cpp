/*
 * Formats vectors and points as text, and instantiates the vector templates for float and double.
 */
#include "Math/UnrealMath.h"

template <typename T>
FString UE::Math::TVector<T>::ToString() const
{
    return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), double(X), double(Y), double(Z));
}

template <typename T>
FString UE::Math::TVector2<T>::ToString() const
{
    return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), double(X), double(Y));
}

// Every member of the vector templates, including the bridges defined with later types.
template struct UE::Math::TVector<float>;
// The ToString bodies are visible only in this source file, so a further element type needs its
// own line here or its callers will not link.
template struct UE::Math::TVector<double>;
template struct UE::Math::TVector2<float>;
template struct UE::Math::TVector2<double>;
template struct UE::Math::TVector4<float>;
template struct UE::Math::TVector4<double>;

FString FIntPoint::ToString() const
{
    return FString::Printf(TEXT("X=%d Y=%d"), X, Y);
}

FString FIntVector::ToString() const
{
    return FString::Printf(TEXT("X=%d Y=%d Z=%d"), X, Y, Z);
}
