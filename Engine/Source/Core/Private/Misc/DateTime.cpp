/*
 * Converts between calendar dates, clock readings and a tick count that starts at 0001-01-01, and
 * formats the results as text. Constructors go from date to day number to ticks, while the getters
 * and formatters go back through DayNumber and CivilFromDays. Both conversions use years that
 * start in March, so the leap day falls at the end of a year. The two clock readers share one
 * optional override, which replaces the system clock until it is cleared.
 */
#include "Misc/DateTime.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace
{
// Days since 0001-01-01 for a proleptic Gregorian date (the days-from-civil algorithm).
int64 DaysFromCivil(int64 Year, int64 Month, int64 Day)
{
    // January and February belong to the previous March-based year. For 1970-01-01 this gives year
    // 1969, era 4, year of era 369, day of year 306 and day of era 135080, so the result is
    // 719162; 0001-01-01 gives 0.
    Year -= Month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted by 399 first to round down to
    // the right 400-year era.
    const int64 Era = (Year >= 0 ? Year : Year - 399) / 400;
    const int64 YearOfEra = Year - Era * 400;
    // Months are renumbered from March = 0 to February = 11; (153 * m + 2) / 5 then gives the days
    // before month m, such as 31 for April and 61 for May.
    const int64 DayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
    const int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
    // 719162 = days from 0001-01-01 to 1970-01-01; the formula counts from 1970-01-01.
    return Era * 146097 + DayOfEra - 719468 + 719162;
}

// Inverse of DaysFromCivil: it splits the day number into 400-year eras of 146097 days, then into
// year, March-based month and day. All three outputs are always written.
void CivilFromDays(int64 Days, int32& OutYear, int32& OutMonth, int32& OutDay)
{
    const int64 Z = Days - 719162 + 719468;
    const int64 Era = (Z >= 0 ? Z : Z - 146096) / 146097;
    const int64 DayOfEra = Z - Era * 146097;
    // The three corrections remove leap days so that dividing by 365 cannot overshoot. On the last
    // day of an era, 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
    const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
    const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
    const int64 MonthPrime = (5 * DayOfYear + 2) / 153;
    const int64 Day = DayOfYear - (153 * MonthPrime + 2) / 5 + 1;
    // Turns the March-based month back into 1 to 12: 0 becomes March, 9 December, 10 January.
    // January and February then need the extra year added below.
    const int64 Month = MonthPrime < 10 ? MonthPrime + 3 : MonthPrime - 9;
    OutYear = static_cast<int32>(YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0));
    OutMonth = static_cast<int32>(Month);
    OutDay = static_cast<int32>(Day);
}

constexpr int64 UnixEpochTicks = 719162LL * ETimespan::TicksPerDay;

// An empty optional means that the system clock is used.
std::optional<FDateTime>& NowOverride()
{
    static std::optional<FDateTime> Override;
    return Override;
}

FDateTime FromSystemClock(bool bLocal)
{
    const auto Now = std::chrono::system_clock::now();
    const int64 Micros = std::chrono::duration_cast<std::chrono::microseconds>(Now.time_since_epoch()).count();
    int64 Seconds = Micros / 1000000;
    int64 Remainder = Micros % 1000000;
    // For times before 1970 the remainder is negative. One second is borrowed to keep it in 0 to
    // 999999: -1 microsecond becomes second -1 plus 999999.
    if (Remainder < 0)
    {
        Remainder += 1000000;
        --Seconds;
    }
    if (bLocal)
    {
        const std::time_t Time = static_cast<std::time_t>(Seconds);
        std::tm Local{};
        // tm_gmtoff is the offset east of UTC in seconds, including daylight saving at that
        // moment. If the conversion fails, the UTC reading is returned unshifted.
        if (localtime_r(&Time, &Local))
        {
            Seconds += Local.tm_gmtoff;
        }
    }
    return FDateTime(UnixEpochTicks + Seconds * ETimespan::TicksPerSecond + Remainder * ETimespan::TicksPerMicrosecond);
}

const TCHAR* const MonthNames[] = {TEXT("January"), TEXT("February"), TEXT("March"),     TEXT("April"),
                                   TEXT("May"),     TEXT("June"),     TEXT("July"),      TEXT("August"),
                                   TEXT("September"), TEXT("October"), TEXT("November"), TEXT("December")};
const TCHAR* const DayNames[] = {TEXT("Mon"), TEXT("Tue"), TEXT("Wed"), TEXT("Thu"), TEXT("Fri"), TEXT("Sat"), TEXT("Sun")};
}

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
    // DaysFromCivil does no range checks of its own, so the fields have to be valid before the
    // ticks are computed.
    check(Validate(Year, Month, Day, Hour, Minute, Second, Millisecond));
    Ticks = DaysFromCivil(Year, Month, Day) * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour
        + Minute * ETimespan::TicksPerMinute + Second * ETimespan::TicksPerSecond
        + Millisecond * ETimespan::TicksPerMillisecond;
}

FDateTime FDateTime::Now()
{
    // An override is returned as given, with no time zone shift, so Now and UtcNow agree while one
    // is set.
    return NowOverride() ? *NowOverride() : FromSystemClock(true);
}

FDateTime FDateTime::UtcNow()
{
    return NowOverride() ? *NowOverride() : FromSystemClock(false);
}

void FDateTime::SetNowOverride(const FDateTime& Value)
{
    NowOverride() = Value;
}

void FDateTime::ClearNowOverride()
{
    NowOverride().reset();
}

bool FDateTime::IsLeapYear(int32 Year)
{
    // Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
    return (Year % 4 == 0) && (Year % 100 != 0 || Year % 400 == 0);
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
    static const int32 Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    check(Month >= 1 && Month <= 12);
    return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
    // The month range has to be tested before DaysInMonth is called, because that function checks
    // the month and uses it as a table index. Second 60 is rejected, so leap seconds cannot be
    // represented.
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month)
        && Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0
        && Millisecond <= 999;
}

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime)
{
    return FDateTime(UnixEpochTicks + UnixTime * ETimespan::TicksPerSecond);
}

int64 FDateTime::ToUnixTimestamp() const
{
    return (Ticks - UnixEpochTicks) / ETimespan::TicksPerSecond;
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
    CivilFromDays(DayNumber(), OutYear, OutMonth, OutDay);
}

int32 FDateTime::GetYear() const
{
    int32 Year, Month, Day;
    GetDate(Year, Month, Day);
    return Year;
}

int32 FDateTime::GetMonth() const
{
    int32 Year, Month, Day;
    GetDate(Year, Month, Day);
    return Month;
}

int32 FDateTime::GetDay() const
{
    int32 Year, Month, Day;
    GetDate(Year, Month, Day);
    return Day;
}

// Counts from 1, so 1 January gives 1 and 1 February gives 32.
int32 FDateTime::GetDayOfYear() const
{
    int32 Year, Month, Day;
    GetDate(Year, Month, Day);
    return static_cast<int32>(DayNumber() - DaysFromCivil(Year, 1, 1)) + 1;
}

// Monday is 0, the order DayNames relies on. Day 719162 (1970-01-01) leaves remainder 3, Thursday;
// adding 7 before the second modulo keeps a negative day number in range.
EDayOfWeek FDateTime::GetDayOfWeek() const
{
    // 0001-01-01 was a Monday.
    return static_cast<EDayOfWeek>(((DayNumber() % 7) + 7) % 7);
}

int32 FDateTime::GetHour12() const
{
    // Midnight and noon both leave 0 and are shown as 12; 13 becomes 1.
    const int32 Hour = GetHour() % 12;
    return Hour == 0 ? 12 : Hour;
}

FString FDateTime::ToString() const
{
    return ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
}

FString FDateTime::ToString(const TCHAR* Format) const
{
    FString Result;
    if (!Format)
    {
        return Result;
    }
    int32 Year, Month, Day;
    GetDate(Year, Month, Day);
    for (; *Format; ++Format)
    {
        // A '%' at the very end has no specifier after it and is copied as text, which also keeps
        // the step below from passing the terminator.
        if (*Format != u'%' || Format[1] == 0)
        {
            Result.AppendChar(*Format);
            continue;
        }
        ++Format;
        switch (*Format)
        {
        case u'a': Result += IsMorning() ? TEXT("am") : TEXT("pm"); break;
        case u'A':
        case u'p': Result += IsMorning() ? TEXT("AM") : TEXT("PM"); break;
        case u'b': Result += FString(MonthNames[Month - 1]).Left(3); break;
        case u'B': Result += MonthNames[Month - 1]; break;
        case u'd': Result += FString::Printf(TEXT("%02d"), Day); break;
        case u'e': Result += FString::Printf(TEXT("%d"), Day); break;
        case u'D':
        case u'j': Result += FString::Printf(TEXT("%03d"), GetDayOfYear()); break;
        case u'm': Result += FString::Printf(TEXT("%02d"), Month); break;
        case u'y': Result += FString::Printf(TEXT("%02d"), Year % 100); break;
        case u'Y': Result += FString::Printf(TEXT("%04d"), Year); break;
        case u'h':
        case u'I': Result += FString::Printf(TEXT("%02d"), GetHour12()); break;
        case u'l': Result += FString::Printf(TEXT("%d"), GetHour12()); break;
        case u'H': Result += FString::Printf(TEXT("%02d"), GetHour()); break;
        case u'M': Result += FString::Printf(TEXT("%02d"), GetMinute()); break;
        case u'S': Result += FString::Printf(TEXT("%02d"), GetSecond()); break;
        // Here %s means three-digit milliseconds, unlike in strftime.
        case u's': Result += FString::Printf(TEXT("%03d"), GetMillisecond()); break;
        // Shifts from Monday = 0 to Sunday = 0: Sunday is 6, and (6 + 1) % 7 gives 0.
        case u'w': Result += FString::Printf(TEXT("%d"), (static_cast<int32>(GetDayOfWeek()) + 1) % 7); break;
        // An unknown specifier loses its '%' and keeps its letter, which is also how "%%" yields a
        // single '%'.
        default: Result.AppendChar(*Format); break;
        }
    }
    return Result;
}

// The trailing Z is literal text and no zone conversion happens, so the value has to hold UTC
// already. The same goes for GMT in ToHttpDate.
FString FDateTime::ToIso8601() const
{
    return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ"));
}

FString FDateTime::ToHttpDate() const
{
    // The format has no specifier for a weekday name, so it is put in front from DayNames: "Thu,
    // 01 Jan 1970 00:00:00 GMT".
    return FString::Printf(TEXT("%s, %s GMT"), DayNames[static_cast<int32>(GetDayOfWeek())], *ToString(TEXT("%d %b %Y %H:%M:%S")));
}

FString FTimespan::ToString() const
{
    const FTimespan Duration = GetDuration();
    // The sign comes from the original ticks, since the fields are printed from the separate
    // Duration value. The day part appears only when it is not zero: +02:00:00.000 but
    // +1.02:00:00.000.
    const TCHAR* Sign = Ticks < 0 ? TEXT("-") : TEXT("+");
    if (Duration.GetDays() == 0)
    {
        return FString::Printf(TEXT("%s%02d:%02d:%02d.%03d"), Sign, Duration.GetHours(), Duration.GetMinutes(),
                               Duration.GetSeconds(), Duration.GetMilliseconds());
    }
    return FString::Printf(TEXT("%s%d.%02d:%02d:%02d.%03d"), Sign, Duration.GetDays(), Duration.GetHours(),
                           Duration.GetMinutes(), Duration.GetSeconds(), Duration.GetMilliseconds());
}
