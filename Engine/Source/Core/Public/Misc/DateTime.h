#pragma once

// FDateTime: ticks of 100 ns since 0001-01-01 00:00 (proleptic Gregorian calendar).
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Misc/Timespan.h"

enum class EDayOfWeek
{
    Monday = 0,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
    Sunday,
};

enum class EMonthOfYear
{
    January = 1,
    February,
    March,
    April,
    May,
    June,
    July,
    August,
    September,
    October,
    November,
    December,
};

class FDateTime
{
public:
    constexpr FDateTime() = default;
    constexpr explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
    FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

    // Local time. Tests can pin it with SetNowOverride; the override also answers UtcNow.
    static FDateTime Now();
    static FDateTime UtcNow();
    static FDateTime Today() { return Now().GetDate(); }
    static void SetNowOverride(const FDateTime& Value);
    static void ClearNowOverride();

    static constexpr FDateTime MinValue() { return FDateTime(0); }
    static FDateTime MaxValue() { return FDateTime(3652059 * ETimespan::TicksPerDay - 1); }
    static bool IsLeapYear(int32 Year);
    static int32 DaysInMonth(int32 Year, int32 Month);
    static int32 DaysInYear(int32 Year) { return IsLeapYear(Year) ? 366 : 365; }
    static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);
    static FDateTime FromUnixTimestamp(int64 UnixTime);

    constexpr int64 GetTicks() const { return Ticks; }
    FDateTime GetDate() const { return FDateTime(Ticks - TimeOfDayTicks()); }
    void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
    int32 GetYear() const;
    int32 GetMonth() const;
    EMonthOfYear GetMonthOfYear() const { return static_cast<EMonthOfYear>(GetMonth()); }
    int32 GetDay() const;
    int32 GetDayOfYear() const;
    EDayOfWeek GetDayOfWeek() const;
    int32 GetHour() const { return static_cast<int32>(TimeOfDayTicks() / ETimespan::TicksPerHour); }
    // 1..12
    int32 GetHour12() const;
    int32 GetMinute() const { return static_cast<int32>((TimeOfDayTicks() / ETimespan::TicksPerMinute) % 60); }
    int32 GetSecond() const { return static_cast<int32>((TimeOfDayTicks() / ETimespan::TicksPerSecond) % 60); }
    int32 GetMillisecond() const { return static_cast<int32>((TimeOfDayTicks() / ETimespan::TicksPerMillisecond) % 1000); }
    FTimespan GetTimeOfDay() const { return FTimespan(TimeOfDayTicks()); }
    bool IsMorning() const { return GetHour() < 12; }
    bool IsAfternoon() const { return GetHour() >= 12; }
    double GetJulianDay() const { return 1721425.5 + static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
    int64 ToUnixTimestamp() const;

    // "%Y.%m.%d-%H.%M.%S"
    FString ToString() const;
    // %a am/pm, %A AM/PM, %p AM/PM, %b Mar, %B March, %d 07, %e 7, %D and %j day of year
    // (001), %m 03, %y 26, %Y 2026, %h and %I 12-hour (09), %l 12-hour (9), %H 24-hour (09),
    // %M minutes, %S seconds, %s milliseconds (000), %w weekday (0 = Sunday), %% a '%'.
    // Any other character after '%' is copied.
    FString ToString(const TCHAR* Format) const;
    FString ToIso8601() const;
    FString ToHttpDate() const;

    constexpr FDateTime operator+(const FTimespan& Span) const { return FDateTime(Ticks + Span.GetTicks()); }
    constexpr FDateTime operator-(const FTimespan& Span) const { return FDateTime(Ticks - Span.GetTicks()); }
    constexpr FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
    FDateTime& operator+=(const FTimespan& Span)
    {
        Ticks += Span.GetTicks();
        return *this;
    }
    FDateTime& operator-=(const FTimespan& Span)
    {
        Ticks -= Span.GetTicks();
        return *this;
    }
    constexpr auto operator<=>(const FDateTime& Other) const = default;

    friend uint32 GetTypeHash(const FDateTime& Date) { return GetTypeHash(Date.Ticks); }

private:
    // Floor-based, so even a negative (invalid) tick count gives in-range fields.
    constexpr int64 DayNumber() const
    {
        return Ticks >= 0 ? Ticks / ETimespan::TicksPerDay : -((-(Ticks + 1)) / ETimespan::TicksPerDay) - 1;
    }
    constexpr int64 TimeOfDayTicks() const { return Ticks - DayNumber() * ETimespan::TicksPerDay; }

    int64 Ticks = 0;
};
