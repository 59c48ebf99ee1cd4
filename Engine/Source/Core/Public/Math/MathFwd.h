/*
 * Lets headers name the maths types in pointers, references and signatures without including their
 * definitions. FVector and FVector3d alias one type, so overloads on both would collide.
 */
#pragma once

// Forward declarations of the maths types, for headers that only pass them around.
namespace UE::Math
{
template <typename T> struct TVector;
template <typename T> struct TVector2;
template <typename T> struct TVector4;
}

using FVector = UE::Math::TVector<double>;
using FVector3d = UE::Math::TVector<double>;
using FVector3f = UE::Math::TVector<float>;
using FVector2D = UE::Math::TVector2<double>;
using FVector2d = UE::Math::TVector2<double>;
using FVector2f = UE::Math::TVector2<float>;
using FVector4 = UE::Math::TVector4<double>;
using FVector4d = UE::Math::TVector4<double>;
using FVector4f = UE::Math::TVector4<float>;

// Incomplete here: by-value members, sizeof and member access need the header that defines the
// type.
struct FRotator;
struct FQuat;
struct FMatrix;
struct FMatrix44f;
struct FPlane;
struct FTransform;
struct FBox;
struct FBox2D;
struct FSphere;
struct FBoxSphereBounds;
struct FLinearColor;
struct FColor;
struct FIntPoint;
struct FIntVector;
struct FIntRect;
struct FRandomStream;
