/*
 * Turns integers, enums, pointers and floating-point values into 32-bit hashes, and mixes two
 * hashes into one. Arithmetic is unsigned, so it wraps by definition. Both mixers depend on
 * argument order.
 */
#pragma once

#include "HAL/Platform.h"
#include <bit>
#include <type_traits>

// Hashes for container keys. Types used as TMap/TSet keys provide a GetTypeHash overload
// next to their declaration.
inline constexpr uint32 HashCombine(uint32 A, uint32 C)
{
    uint32 B = 0x9e3779b9u;
    A += B;
    A -= B; A -= C; A ^= (C >> 13);
    B -= C; B -= A; B ^= (A << 8);
    C -= A; C -= B; C ^= (B >> 13);
    A -= B; A -= C; A ^= (C >> 12);
    B -= C; B -= A; B ^= (A << 16);
    C -= A; C -= B; C ^= (B >> 5);
    A -= B; A -= C; A ^= (C >> 3);
    B -= C; B -= A; B ^= (A << 10);
    C -= A; C -= B; C ^= (B >> 15);
    return C;
}

inline constexpr uint32 HashCombineFast(uint32 A, uint32 B)
{
    return A ^ (B + 0x9e3779b9u + (A << 6) + (A >> 2));
}

template <typename T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
inline constexpr uint32 GetTypeHash(T Value)
{
    // Widening sign-extends, so int32 -1 and int64 -1 both hash to 22 (0xFFFFFFFF ^ 0xFFFFFFE9),
    // while 7 stays 7.
    const uint64 V = static_cast<uint64>(Value);
    return static_cast<uint32>(V) ^ static_cast<uint32>(V >> 32) * 23u;
}

inline uint32 GetTypeHash(const void* Pointer)
{
    // Drops the low four bits, so addresses within one 16-byte block share a hash.
    const UPTRINT V = reinterpret_cast<UPTRINT>(Pointer) >> 4;
    return static_cast<uint32>(V) ^ static_cast<uint32>(static_cast<uint64>(V) >> 32);
}

inline uint32 GetTypeHash(float Value)
{
    // 0.0f and -0.0f compare equal but differ in bits; equal keys must hash alike.
    return Value == 0.0f ? 0u : std::bit_cast<uint32>(Value);
}

inline uint32 GetTypeHash(double Value)
{
    return Value == 0.0 ? 0u : GetTypeHash(std::bit_cast<uint64>(Value));
}
