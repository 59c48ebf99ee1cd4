/*
 * Stores a duration as one signed 64-bit tick count, from which every other figure is computed.
 * Constructors and the From functions scale their units into ticks, and the getters divide them
 * back out, either as one field of a d.hh:mm:ss split or as a fractional total. FDateTime builds
 * on the same tick size, so its dates and these spans add and subtract directly.
 */
#pragma once

// FTimespan: a signed duration in ticks of 100 ns.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

namespace ETimespan
{
// Each constant is int64, which makes products with int32 arguments 64-bit; a single hour in ticks
// already exceeds the int32 range.
inline constexpr int64 TicksPerMicrosecond = 10;
inline constexpr int64 TicksPerMillisecond = 10000;
inline constexpr int64 TicksPerSecond = 10000000;
inline constexpr int64 TicksPerMinute = 600000000;
inline constexpr int64 TicksPerHour = 36000000000;
inline constexpr int64 TicksPerDay = 864000000000;
inline constexpr int64 TicksPerWeek = 6048000000000;
}

class FTimespan
{
public:
    constexpr FTimespan() = default;
    constexpr explicit FTimespan(int64 InTicks) : Ticks(InTicks) {}
    // Parts are summed without being limited to their usual ranges: (1, 30, 0) and (0, 90, 0) both
    // give 54000000000 ticks.
    constexpr FTimespan(int32 Hours, int32 Minutes, int32 Seconds)
        : Ticks(Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute + Seconds * ETimespan::TicksPerSecond)
    {
    }
    constexpr FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds)
        : Ticks(Days * ETimespan::TicksPerDay + FTimespan(Hours, Minutes, Seconds).Ticks)
    {
    }
    // Integer division drops anything below one tick, so 250 ns adds 2 ticks.
    constexpr FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
        : Ticks(FTimespan(Days, Hours, Minutes, Seconds).Ticks + FractionNano / 100)
    {
    }

    static FTimespan FromDays(double Days) { return FromUnits(Days, ETimespan::TicksPerDay); }
    static FTimespan FromHours(double Hours) { return FromUnits(Hours, ETimespan::TicksPerHour); }
    static FTimespan FromMinutes(double Minutes) { return FromUnits(Minutes, ETimespan::TicksPerMinute); }
    static FTimespan FromSeconds(double Seconds) { return FromUnits(Seconds, ETimespan::TicksPerSecond); }
    static FTimespan FromMilliseconds(double Milliseconds) { return FromUnits(Milliseconds, ETimespan::TicksPerMillisecond); }
    static constexpr FTimespan Zero() { return FTimespan(0); }
    static constexpr FTimespan MinValue() { return FTimespan(INT64_MIN); }
    static constexpr FTimespan MaxValue() { return FTimespan(INT64_MAX); }

    constexpr int64 GetTicks() const { return Ticks; }
    // Whole days, not wrapped into any larger unit. This and the four getters below truncate
    // toward zero, so a negative span gives fields that are negative or zero.
    constexpr int32 GetDays() const { return static_cast<int32>(Ticks / ETimespan::TicksPerDay); }
    constexpr int32 GetHours() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
    // The remainder after whole hours: 90 minutes gives 30 here and 1 from GetHours. For -90
    // seconds this gives -1 and GetSeconds gives -30.
    constexpr int32 GetMinutes() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
    constexpr int32 GetSeconds() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
    constexpr int32 GetMilliseconds() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
    // The totals express the whole span in one unit with its fraction, so 90 minutes is 1.5 in
    // GetTotalHours. The cast comes before the division because int64 division would lose that
    // fraction.
    constexpr double GetTotalDays() const { return static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
    constexpr double GetTotalHours() const { return static_cast<double>(Ticks) / ETimespan::TicksPerHour; }
    constexpr double GetTotalMinutes() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMinute; }
    constexpr double GetTotalSeconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerSecond; }
    constexpr double GetTotalMilliseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMillisecond; }
    constexpr FTimespan GetDuration() const { return FTimespan(Ticks >= 0 ? Ticks : -Ticks); }
    constexpr bool IsZero() const { return Ticks == 0; }

    // "[-][d.]hh:mm:ss.fff"
    FString ToString() const;

    constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
    constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
    constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
    // Goes through double and truncates toward zero, unlike the rounding in FromUnits: 3 ticks
    // times 0.5 gives 1. Tick counts beyond 2^53 may lose their lowest digits.
    FTimespan operator*(double Scalar) const { return FTimespan(static_cast<int64>(static_cast<double>(Ticks) * Scalar)); }
    FTimespan& operator+=(const FTimespan& Other)
    {
        Ticks += Other.Ticks;
        return *this;
    }
    FTimespan& operator-=(const FTimespan& Other)
    {
        Ticks -= Other.Ticks;
        return *this;
    }
    // Compares the tick counts, and being defaulted it also supplies ==. Negative spans sort
    // before zero.
    constexpr auto operator<=>(const FTimespan& Other) const = default;

    // Hashes the same field that equality compares, so equal spans hash alike.
    friend uint32 GetTypeHash(const FTimespan& Span) { return GetTypeHash(Span.Ticks); }

private:
    static FTimespan FromUnits(double Value, int64 TicksPerUnit)
    {
        // Rounded to the nearest tick, as the engine does.
        const double Raw = Value * static_cast<double>(TicksPerUnit);
        // The cast truncates toward zero, so half a tick is first added away from zero. A Raw of
        // 2.7 becomes 3.2 and then 3, while -2.7 becomes -3.2 and then -3; adding 0.5 to both
        // would turn -2.7 into -2.
        return FTimespan(static_cast<int64>(Raw < 0 ? Raw - 0.5 : Raw + 0.5));
    }

    int64 Ticks = 0;
};
