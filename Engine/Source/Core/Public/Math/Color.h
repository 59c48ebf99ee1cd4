/*
 * Represents colours in two forms and converts between them: floats for arithmetic, and packed
 * bytes for storage and exchange. Going from bytes to floats decodes sRGB through a 256-entry
 * table, unless ReinterpretAsLinear is used, which just divides by 255. Going back is done by
 * ToFColor, whose flag chooses whether sRGB is applied. The two types refer to each other, so some
 * constants and inline functions are defined after both classes are complete.
 */
#pragma once

// Colours: FLinearColor (linear float RGBA) and FColor (8-bit, usually sRGB, stored B, G, R, A).
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"
#include "Templates/TypeHash.h"


// Declared early because FLinearColor names it in parameters and return types before its
// definition.
struct FColor;

// The alignment matches the 16 bytes taken by the four floats, so one colour fits a 128-bit vector
// register and arrays have no padding.
struct alignas(16) FLinearColor
{
    // A default colour has zero alpha too, whereas the constructor taking three channels gives an
    // alpha of 1.
    float R = 0;
    float G = 0;
    float B = 0;
    float A = 0;

    // Just declared here, because a class cannot hold constexpr objects of its own type while it
    // is still incomplete; the values follow the class.
    static const FLinearColor White;
    static const FLinearColor Gray;
    static const FLinearColor Black;
    static const FLinearColor Transparent;
    static const FLinearColor Red;
    static const FLinearColor Green;
    static const FLinearColor Blue;
    static const FLinearColor Yellow;

    // The standard sRGB curve for each byte: c / 12.92 up to 0.04045, else ((c + 0.055) / 1.055)^2.4.
    static const float sRGBToLinearTable[256];

    constexpr FLinearColor() = default;
    constexpr explicit FLinearColor(EForceInit) {}
    constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
    // Decodes sRGB bytes; alpha is linear, byte / 255.
    FLinearColor(const FColor& Color);
    // A three-component vector has no alpha, so the colour is made opaque. The components are
    // copied without clamping or sRGB decoding.
    constexpr explicit FLinearColor(const FVector& Vector)
        : R(float(Vector.X)), G(float(Vector.Y)), B(float(Vector.Z)), A(1.0f)
    {
    }
    constexpr explicit FLinearColor(const FVector3f& Vector) : R(Vector.X), G(Vector.Y), B(Vector.Z), A(1.0f) {}
    constexpr explicit FLinearColor(const FVector4& Vector)
        : R(float(Vector.X)), G(float(Vector.Y)), B(float(Vector.Z)), A(float(Vector.W))
    {
    }

    // The same decoding as the FColor constructor, with the colour space spelled out at the call.
    static FLinearColor FromSRGBColor(const FColor& Color);
    // Hue byte H is H * 360 / 256 degrees; S and V are divided by 255.
    static FLinearColor MakeFromHSV8(uint8 H, uint8 S, uint8 V);
    // A fully saturated, fully bright colour of random hue (one rand() draw).
    static FLinearColor MakeRandomColor();
    // Interpolates hue the short way round the colour wheel, and S, V and alpha linearly.
    static FLinearColor LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress);
    // Euclidean distance over four channels, so two colours that differ just in alpha are still
    // apart.
    static float Dist(const FLinearColor& V1, const FLinearColor& V2)
    {
        return FMath::Sqrt(FMath::Square(V2.R - V1.R) + FMath::Square(V2.G - V1.G) + FMath::Square(V2.B - V1.B) +
                           FMath::Square(V2.A - V1.A));
    }

    // Indices 0, 1 and 2 are R, G and B; any other index gives A, with no range check.
    constexpr float& Component(int32 Index) { return Index == 0 ? R : Index == 1 ? G : Index == 2 ? B : A; }
    constexpr const float& Component(int32 Index) const { return Index == 0 ? R : Index == 1 ? G : Index == 2 ? B : A; }

    // The arithmetic treats alpha like the other channels and does not clamp. Halving an opaque
    // colour also halves its alpha, so use CopyWithNewOpacity afterwards if opacity has to stay.
    constexpr FLinearColor operator+(const FLinearColor& C) const { return {R + C.R, G + C.G, B + C.B, A + C.A}; }
    constexpr FLinearColor operator-(const FLinearColor& C) const { return {R - C.R, G - C.G, B - C.B, A - C.A}; }
    constexpr FLinearColor operator*(const FLinearColor& C) const { return {R * C.R, G * C.G, B * C.B, A * C.A}; }
    constexpr FLinearColor operator/(const FLinearColor& C) const { return {R / C.R, G / C.G, B / C.B, A / C.A}; }
    constexpr FLinearColor operator*(float Scalar) const { return {R * Scalar, G * Scalar, B * Scalar, A * Scalar}; }
    // Multiplies by the reciprocal, as the engine does.
    constexpr FLinearColor operator/(float Scalar) const
    {
        // One division and four multiplications; the last bit can differ from dividing each
        // channel directly. Scalar must not be zero.
        const float InvScalar = 1.0f / Scalar;
        return {R * InvScalar, G * InvScalar, B * InvScalar, A * InvScalar};
    }
    constexpr FLinearColor& operator+=(const FLinearColor& C) { return *this = *this + C; }
    constexpr FLinearColor& operator-=(const FLinearColor& C) { return *this = *this - C; }
    constexpr FLinearColor& operator*=(const FLinearColor& C) { return *this = *this * C; }
    constexpr FLinearColor& operator/=(const FLinearColor& C) { return *this = *this / C; }
    constexpr FLinearColor& operator*=(float Scalar) { return *this = *this * Scalar; }
    constexpr FLinearColor& operator/=(float Scalar) { return *this = *this / Scalar; }
    constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
    bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // The comparison is strict, so a Tolerance of 0 rejects even identical colours; use
        // operator== for an exact match.
        return FMath::Abs(R - C.R) < Tolerance && FMath::Abs(G - C.G) < Tolerance && FMath::Abs(B - C.B) < Tolerance &&
               FMath::Abs(A - C.A) < Tolerance;
    }

    constexpr FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const
    {
        // Clamps alpha to the same range as the colour channels.
        return {FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax),
                FMath::Clamp(A, InMin, InMax)};
    }
    constexpr FLinearColor CopyWithNewOpacity(float NewOpacity) const { return {R, G, B, NewOpacity}; }
    // The weights add up to 1, so a grey keeps its own value: 0.5 in each channel gives 0.5, while
    // pure red gives 0.3. Alpha plays no part.
    constexpr float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
    constexpr float ComputeLuminance() const { return GetLuminance(); }
    // Alpha takes part, so opaque black returns 1, not 0. GetMin includes it as well.
    constexpr float GetMax() const { return FMath::Max(FMath::Max(FMath::Max(R, G), B), A); }
    constexpr float GetMin() const { return FMath::Min(FMath::Min(FMath::Min(R, G), B), A); }
    constexpr bool IsAlmostBlack() const
    {
        // Squaring removes the sign, so small negative channels pass as well. Alpha is ignored.
        return FMath::Square(R) < UE_DELTA && FMath::Square(G) < UE_DELTA && FMath::Square(B) < UE_DELTA;
    }
    // Toward the grey of equal luminance; alpha is kept.
    FLinearColor Desaturate(float Desaturation) const
    {
        // A Desaturation of 0 keeps the colour and 1 gives the full grey. Red has a luminance of
        // 0.3, so 0.5 yields (0.65, 0.15, 0.15). The grey carries this colour's alpha, which is
        // why blending leaves alpha alone.
        const float Lum = GetLuminance();
        return FMath::Lerp(*this, FLinearColor(Lum, Lum, Lum, A), Desaturation);
    }

    // (R, G, B) read as (hue degrees, saturation, value) and back; alpha passes through.
    FLinearColor LinearRGBToHSV() const;
    FLinearColor HSVToLinearRGB() const;

    // Clamps to 0..1 and rounds each channel to 8 bits, R, G, B sRGB-encoded when bSRGB
    // (c * 12.92 up to 0.0031308, else 1.055 c^(1/2.4) - 0.055); alpha always linear.
    FColor ToFColor(bool bSRGB) const;
    FColor ToFColorSRGB() const;
    FColor QuantizeRound() const;

    // "(R=..,G=..,B=..,A=..)".
    FString ToString() const;
};

// These definitions need the complete type, and inline lets the header be included in many source
// files without duplicate symbols.
inline constexpr FLinearColor FLinearColor::White{1.f, 1.f, 1.f, 1.f};
inline constexpr FLinearColor FLinearColor::Gray{0.5f, 0.5f, 0.5f, 1.f};
inline constexpr FLinearColor FLinearColor::Black{0.f, 0.f, 0.f, 1.f};
inline constexpr FLinearColor FLinearColor::Transparent{0.f, 0.f, 0.f, 0.f};
inline constexpr FLinearColor FLinearColor::Red{1.f, 0.f, 0.f, 1.f};
inline constexpr FLinearColor FLinearColor::Green{0.f, 1.f, 0.f, 1.f};
inline constexpr FLinearColor FLinearColor::Blue{0.f, 0.f, 1.f, 1.f};
inline constexpr FLinearColor FLinearColor::Yellow{1.f, 1.f, 0.f, 1.f};

constexpr FLinearColor operator*(float Scalar, const FLinearColor& Color)
{
    // Lets the scalar stand on the left; the result is the same as Color * Scalar.
    return Color * Scalar;
}

// 8-bit colour in memory order B, G, R, A (a little-endian 0xAARRGGBB word); the
// constructor takes R, G, B, A.
struct alignas(4) FColor
{
    // The field order is the memory layout. Reordering the fields would change how raw pixel data
    // is read and written, and constructor initialisers follow this order as well.
    uint8 B = 0;
    uint8 G = 0;
    uint8 R = 0;
    uint8 A = 0;

    static const FColor White;
    static const FColor Black;
    static const FColor Transparent;
    static const FColor Red;
    static const FColor Green;
    static const FColor Blue;
    static const FColor Yellow;
    static const FColor Cyan;
    static const FColor Magenta;
    static const FColor Orange;
    static const FColor Purple;
    static const FColor Turquoise;
    static const FColor Silver;
    static const FColor Emerald;

    // The default is zero in all four bytes, which equals Transparent and not Black.
    constexpr FColor() = default;
    constexpr explicit FColor(EForceInit) {}
    // Parameters come in R, G, B, A order although the bytes are stored B first; alpha defaults to
    // opaque.
    constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
    // From a packed 0xAARRGGBB word.
    constexpr explicit FColor(uint32 InColor)
        : B(uint8(InColor & 0xFF)), G(uint8((InColor >> 8) & 0xFF)), R(uint8((InColor >> 16) & 0xFF)),
          A(uint8(InColor >> 24))
    {
    }

    constexpr uint32 DWColor() const { return ToPackedARGB(); }
    // The name lists channels from the highest byte to the lowest. FColor(1,2,3,4) gives
    // 0x04010203 here, then 0x04030201, 0x01020304 and 0x03020104 from the next three. Widening to
    // uint32 before shifting matters, because a byte would promote to signed int and a value of
    // 128 or more would reach the sign bit. The uint32 constructor reverses this ARGB form but not
    // the others.
    constexpr uint32 ToPackedARGB() const { return (uint32(A) << 24) | (uint32(R) << 16) | (uint32(G) << 8) | uint32(B); }
    constexpr uint32 ToPackedABGR() const { return (uint32(A) << 24) | (uint32(B) << 16) | (uint32(G) << 8) | uint32(R); }
    constexpr uint32 ToPackedRGBA() const { return (uint32(R) << 24) | (uint32(G) << 16) | (uint32(B) << 8) | uint32(A); }
    constexpr uint32 ToPackedBGRA() const { return (uint32(B) << 24) | (uint32(G) << 16) | (uint32(R) << 8) | uint32(A); }

    constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FColor& C) const { return !(*this == C); }
    // Channel-wise addition, saturating at 255.
    constexpr FColor& operator+=(const FColor& C)
    {
        // The sum is taken in int32 so it can pass 255 before being capped: 200 + 100 gives 255,
        // where byte arithmetic would wrap to 44. Alpha saturates in the same way.
        R = uint8(FMath::Min(int32(R) + int32(C.R), 255));
        G = uint8(FMath::Min(int32(G) + int32(C.G), 255));
        B = uint8(FMath::Min(int32(B) + int32(C.B), 255));
        A = uint8(FMath::Min(int32(A) + int32(C.A), 255));
        return *this;
    }

    constexpr FColor WithAlpha(uint8 Alpha) const { return FColor(R, G, B, Alpha); }
    // Each byte / 255, no sRGB decoding.
    constexpr FLinearColor ReinterpretAsLinear() const
    {
        // Use this for bytes that hold plain data instead of sRGB colour. Byte 128 becomes about
        // 0.502 here, but about 0.216 when decoded through the sRGB table.
        return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f);
    }
    static FColor MakeRandomColor();

    // "RGB", "RGBA", "RRGGBB" (opaque) or "RRGGBBAA", with or without a leading '#';
    // any other length gives all zeros.
    static FColor FromHex(const FString& HexString);
    // "RRGGBBAA".
    FString ToHex() const;
    // "(R=..,G=..,B=..,A=..)".
    FString ToString() const;
};

// The braces call the constructor, so the values read R, G, B, A. Orange is therefore red 243,
// green 156, blue 18, though blue comes first in memory.
inline constexpr FColor FColor::White{255, 255, 255, 255};
inline constexpr FColor FColor::Black{0, 0, 0, 255};
inline constexpr FColor FColor::Transparent{0, 0, 0, 0};
inline constexpr FColor FColor::Red{255, 0, 0, 255};
inline constexpr FColor FColor::Green{0, 255, 0, 255};
inline constexpr FColor FColor::Blue{0, 0, 255, 255};
inline constexpr FColor FColor::Yellow{255, 255, 0, 255};
inline constexpr FColor FColor::Cyan{0, 255, 255, 255};
inline constexpr FColor FColor::Magenta{255, 0, 255, 255};
inline constexpr FColor FColor::Orange{243, 156, 18, 255};
inline constexpr FColor FColor::Purple{169, 7, 228, 255};
inline constexpr FColor FColor::Turquoise{26, 188, 156, 255};
inline constexpr FColor FColor::Silver{189, 195, 199, 255};
inline constexpr FColor FColor::Emerald{46, 204, 113, 255};

// Defined here because it reads the fields of FColor, which must be complete by now. A byte cannot
// exceed 255, so the 256-entry table needs no bounds check.
inline FLinearColor::FLinearColor(const FColor& Color)
    : R(sRGBToLinearTable[Color.R]), G(sRGBToLinearTable[Color.G]), B(sRGBToLinearTable[Color.B]),
      A(float(Color.A) / 255.0f)
{
}

inline FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
    return FLinearColor(Color);
}

inline constexpr uint32 GetTypeHash(const FColor& Color)
{
    // The packed word holds all 32 bits of the colour, so different colours get different hashes.
    return Color.ToPackedARGB();
}

inline uint32 GetTypeHash(const FLinearColor& Color)
{
    return HashCombine(HashCombine(GetTypeHash(Color.R), GetTypeHash(Color.G)),
                       HashCombine(GetTypeHash(Color.B), GetTypeHash(Color.A)));
}

// Defined here rather than with the vector because it reads the fields of FLinearColor; code using
// this conversion has to include this header. Alpha is dropped.
template <typename T>
UE::Math::TVector<T>::TVector(const FLinearColor& InColor) : X(T(InColor.R)), Y(T(InColor.G)), Z(T(InColor.B))
{
}

// As above, but alpha is kept as W.
template <typename T>
UE::Math::TVector4<T>::TVector4(const FLinearColor& InColor)
    : X(T(InColor.R)), Y(T(InColor.G)), Z(T(InColor.B)), W(T(InColor.A))
{
}
