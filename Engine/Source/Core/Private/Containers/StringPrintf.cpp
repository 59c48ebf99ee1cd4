/*
 * Implements printf-style formatting over arguments that carry their own type. PrintfImpl scans
 * the format, reads each specification into an FSpec, takes arguments strictly in order and passes
 * the pair to FormatOne. FormatOne goes by the recorded kind as well as the conversion letter, so
 * a mismatch prints a readable value instead of misreading memory. Numbers reach snprintf through
 * AppendC, with a format rebuilt by NarrowFormat, while text ends in AppendPadded. A specification
 * that cannot be filled stays in the output as written.
 */
#include "Containers/UnrealString.h"

#include <cmath>
#include <cstdio>
#include <string>

// Each conversion is handed to snprintf on its own so numbers come out exactly as C prints
// them; strings and characters are padded here because they are UTF-16.
namespace
{
// Upper limit for width and precision, whether written as digits or taken through '*', which
// bounds the output one specification can ask for.
constexpr int32 MaxWidth = 4096;

struct FSpec
{
    bool bLeft = false;
    bool bPlus = false;
    bool bSpace = false;
    bool bAlt = false;
    bool bZero = false;
    // For width and precision -1 means not given. That differs from 0: a precision of 0 prints no
    // decimals, a missing one gives C's default of six.
    int32 Width = -1;
    int32 Precision = -1;
    TCHAR Conversion = 0;
};

// 'n' is accepted so that PrintfImpl uses up its argument; it never reaches FormatOne.
bool IsConversion(TCHAR Char)
{
    switch (Char)
    {
    case u'd': case u'i': case u'u': case u'o': case u'x': case u'X':
    case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
    case u'c': case u'C': case u's': case u'S': case u'p': case u'n':
        return true;
    default:
        return false;
    }
}

void AppendAscii(FString& Out, const char* Text)
{
    for (; *Text; ++Text)
    {
        Out.AppendChar(static_cast<TCHAR>(static_cast<unsigned char>(*Text)));
    }
}

// Writes the parsed parts back in C's order. Left-aligned with width 8, precision 2 and 'f' gives
// "%-8.2f". Length comes from the caller, since the modifiers in the original format are dropped.
std::string NarrowFormat(const FSpec& Spec, const char* Length, char Conversion)
{
    std::string Format = "%";
    if (Spec.bLeft) Format += '-';
    if (Spec.bPlus) Format += '+';
    if (Spec.bSpace) Format += ' ';
    if (Spec.bAlt) Format += '#';
    if (Spec.bZero) Format += '0';
    if (Spec.Width >= 0) Format += std::to_string(Spec.Width);
    if (Spec.Precision >= 0)
    {
        Format += '.';
        Format += std::to_string(Spec.Precision);
    }
    Format += Length;
    Format += Conversion;
    return Format;
}

// ValueType must be the exact type that Length and Conversion name, because snprintf reads it as a
// variable argument: "ll" goes with a 64-bit integer, an empty length with a double or a pointer.
template <typename ValueType>
void AppendC(FString& Out, const FSpec& Spec, const char* Length, char Conversion, ValueType Value)
{
    const std::string Format = NarrowFormat(Spec, Length, Conversion);
    char Small[128];
    // Returns the full length without the terminator even when the buffer is too small, so up to
    // 127 characters fit here.
    const int Needed = std::snprintf(Small, sizeof(Small), Format.c_str(), Value);
    if (Needed < 0)
    {
        // On an encoding error the conversion adds nothing.
        return;
    }
    if (Needed < static_cast<int>(sizeof(Small)))
    {
        AppendAscii(Out, Small);
        return;
    }
    // One more for the terminator. A precision of 200, for instance, ends up here.
    std::string Large(static_cast<std::size_t>(Needed) + 1, '\0');
    std::snprintf(Large.data(), Large.size(), Format.c_str(), Value);
    AppendAscii(Out, Large.c_str());
}

// Cuts to the precision first and then pads what is left: width 6 and precision 3 turn "hello"
// into three spaces and "hel". Both count UTF-16 units. The zero flag has no effect on text, which
// is padded with spaces.
void AppendPadded(FString& Out, const FSpec& Spec, const TCHAR* Text, int32 TextLen)
{
    if (Spec.Precision >= 0 && Spec.Precision < TextLen)
    {
        TextLen = Spec.Precision;
    }
    const int32 Pad = Spec.Width > TextLen ? Spec.Width - TextLen : 0;
    if (!Spec.bLeft && Pad > 0)
    {
        Out += FString::ChrN(Pad, u' ');
    }
    Out.Append(Text, TextLen);
    if (Spec.bLeft && Pad > 0)
    {
        Out += FString::ChrN(Pad, u' ');
    }
}

void AppendCodePoint(FString& Text, uint64 Code)
{
    // Zero adds nothing, so no terminator ends up in the middle of the string.
    if (Code == 0)
    {
        return;
    }
    if (Code > 0xFFFF && Code <= 0x10FFFF)
    {
        // A code point above 0xFFFF needs a surrogate pair, ten bits in each half.
        const uint32 V = static_cast<uint32>(Code - 0x10000);
        Text.AppendChar(static_cast<TCHAR>(0xD800 + (V >> 10)));
        Text.AppendChar(static_cast<TCHAR>(0xDC00 + (V & 0x3FF)));
        return;
    }
    Text.AppendChar(static_cast<TCHAR>(Code & 0xFFFF));
}

// An argument as plain text, for conversions that do not fit it (e.g. %d given a string).
FString NaturalText(const FStringFormatArg& Arg)
{
    FString Text;
    // Carries no width or precision, as callers apply their own to the finished text; doing it
    // here would pad twice.
    const FSpec Plain;
    switch (Arg.Kind)
    {
    case FStringFormatArg::WideString:
        // A null string pointer prints as a marker instead of being read.
        Text = Arg.Wide ? FString(Arg.Wide) : FString(u"(null)");
        break;
    case FStringFormatArg::NarrowString:
        Text = Arg.Narrow ? FString(Arg.Narrow) : FString(u"(null)");
        break;
    case FStringFormatArg::Signed:
        AppendC(Text, Plain, "ll", 'd', static_cast<long long>(Arg.Int));
        break;
    case FStringFormatArg::Unsigned:
        AppendC(Text, Plain, "ll", 'u', static_cast<unsigned long long>(Arg.UInt));
        break;
    case FStringFormatArg::Floating:
        AppendC(Text, Plain, "", 'f', Arg.Float);
        break;
    case FStringFormatArg::Pointer:
        AppendC(Text, Plain, "", 'p', Arg.Ptr);
        break;
    case FStringFormatArg::Char:
        AppendCodePoint(Text, Arg.UInt);
        break;
    }
    return Text;
}

bool IsText(const FStringFormatArg& Arg)
{
    return Arg.Kind == FStringFormatArg::WideString || Arg.Kind == FStringFormatArg::NarrowString;
}

void AppendText(FString& Out, const FSpec& Spec, const FString& Text)
{
    AppendPadded(Out, Spec, *Text, Text.Len());
}

// The value as the C conversion would read it from an argument of the recorded size.
long long AsSigned(const FStringFormatArg& Arg)
{
    if (Arg.Kind == FStringFormatArg::Signed)
    {
        return Arg.Int;
    }
    // A 4-byte unsigned argument is read as a signed 32-bit value, so 0xFFFFFFFF under %d prints
    // -1. Wider values keep all their bits.
    return Arg.Bytes <= 4 ? static_cast<long long>(static_cast<int32>(static_cast<uint32>(Arg.UInt)))
                          : static_cast<long long>(Arg.UInt);
}

unsigned long long AsUnsigned(const FStringFormatArg& Arg)
{
    // Without the cut to 32 bits the sign extension would show: an int of -1 under %x has to print
    // ffffffff, not sixteen digits.
    if (Arg.Kind == FStringFormatArg::Signed && Arg.Bytes <= 4)
    {
        return static_cast<uint32>(static_cast<int32>(Arg.Int));
    }
    return Arg.UInt;
}

void FormatOne(FString& Out, const FSpec& Spec, const FStringFormatArg& Arg)
{
    const char Conversion = static_cast<char>(Spec.Conversion);
    switch (Spec.Conversion)
    {
    case u's':
    case u'S':
        // Any kind of argument works with %s: %5s given 42 prints three spaces and 42. The
        // precision cuts numbers as it cuts strings.
        AppendText(Out, Spec, NaturalText(Arg));
        return;
    case u'c':
    case u'C':
    {
        FString Text;
        if (Arg.Kind == FStringFormatArg::Char || Arg.Kind == FStringFormatArg::Signed || Arg.Kind == FStringFormatArg::Unsigned)
        {
            // The mask drops the sign extension that a negative 32-bit value got when it was
            // widened.
            AppendCodePoint(Text, Arg.Kind == FStringFormatArg::Signed ? static_cast<uint64>(Arg.Int) & 0xFFFFFFFFu : Arg.UInt);
        }
        else
        {
            Text = NaturalText(Arg);
        }
        FSpec CharSpec = Spec;
        // Precision has no meaning for a character; left in place, a value of 0 would cut the
        // character away.
        CharSpec.Precision = -1;
        AppendText(Out, CharSpec, Text);
        return;
    }
    case u'p':
        // A string given to %p prints its address, not its characters.
        if (IsText(Arg))
        {
            AppendC(Out, Spec, "", 'p', Arg.Kind == FStringFormatArg::WideString ? static_cast<const void*>(Arg.Wide)
                                                                                 : static_cast<const void*>(Arg.Narrow));
        }
        else if (Arg.Kind == FStringFormatArg::Floating)
        {
            // A floating value has no address to show, so its number is printed.
            AppendText(Out, Spec, NaturalText(Arg));
        }
        else
        {
            AppendC(Out, Spec, "", 'p', Arg.Kind == FStringFormatArg::Pointer ? Arg.Ptr : reinterpret_cast<const void*>(static_cast<UPTRINT>(Arg.UInt)));
        }
        return;
    case u'd':
    case u'i':
    case u'u':
    case u'o':
    case u'x':
    case u'X':
    {
        if (IsText(Arg))
        {
            AppendText(Out, Spec, NaturalText(Arg));
            return;
        }
        // Worked on as a copy, so a float or a pointer can be recast as an integer and share the
        // output code below.
        FStringFormatArg Value = Arg;
        if (Arg.Kind == FStringFormatArg::Floating)
        {
            // A float given to an integer conversion: its truncated value, not C's garbage.
            if (!std::isfinite(Arg.Float))
            {
                // Infinity and NaN have no integer value; they are printed as text.
                AppendText(Out, Spec, NaturalText(Arg));
                return;
            }
            // Converting a double outside the int64 range is undefined in C++, so the value is
            // held just inside the limit of about 9.22e18. 2.9 becomes 2, -2.9 becomes -2, and
            // 1e300 becomes 9200000000000000000.
            const double Clamped = Arg.Float < -9.2e18 ? -9.2e18 : (Arg.Float > 9.2e18 ? 9.2e18 : Arg.Float);
            Value.Kind = FStringFormatArg::Signed;
            // Marks the value as 64-bit, so AsUnsigned does not cut it to 32 bits.
            Value.Bytes = 8;
            Value.Int = static_cast<int64>(Clamped);
        }
        else if (Arg.Kind == FStringFormatArg::Pointer)
        {
            Value.Kind = FStringFormatArg::Unsigned;
            Value.UInt = static_cast<uint64>(reinterpret_cast<UPTRINT>(Arg.Ptr));
        }
        if (Conversion == 'd' || Conversion == 'i')
        {
            // The value is widened to 64 bits first, so "ll" fits an argument of any recorded
            // size.
            AppendC(Out, Spec, "ll", 'd', AsSigned(Value));
        }
        else
        {
            AppendC(Out, Spec, "ll", Conversion, AsUnsigned(Value));
        }
        return;
    }
    default:
    {
        // Floating conversions.
        double Number = 0.0;
        // Integers given to a floating conversion become doubles, so %f with 3 prints 3.000000.
        // Strings and pointers fall back to text.
        switch (Arg.Kind)
        {
        case FStringFormatArg::Floating: Number = Arg.Float; break;
        case FStringFormatArg::Signed: Number = static_cast<double>(Arg.Int); break;
        case FStringFormatArg::Unsigned:
        case FStringFormatArg::Char: Number = static_cast<double>(Arg.UInt); break;
        default:
            AppendText(Out, Spec, NaturalText(Arg));
            return;
        }
        AppendC(Out, Spec, "", Conversion, Number);
        return;
    }
    }
}

// Moves the caller's pointer past the digits. With no digits the result is 0, which is how "%.f"
// comes to mean precision 0.
int32 ReadNumber(const TCHAR*& P)
{
    int32 Value = 0;
    while (*P >= u'0' && *P <= u'9')
    {
        Value = Value * 10 + (*P - u'0');
        // Clamped after each digit, so a long run cannot overflow: "99999" reaches 9999, becomes
        // 4096, and is clamped again after the last digit.
        if (Value > MaxWidth)
        {
            Value = MaxWidth;
        }
        ++P;
    }
    return Value;
}
}

FString FString::PrintfImpl(const TCHAR* Fmt, const FStringFormatArg* Args, int32 NumArgs)
{
    FString Out;
    if (!Fmt)
    {
        return Out;
    }
    // Shared by '*' and the conversions: "%*d" takes the width first and then the value.
    int32 NextArg = 0;
    // Returns false and leaves the target untouched when the arguments have run out. Both ends are
    // clamped, so the caller can negate the result without overflow.
    auto TakeInt = [&](int32& Target) {
        if (NextArg < NumArgs)
        {
            const FStringFormatArg& Arg = Args[NextArg++];
            const long long Value = Arg.Kind == FStringFormatArg::Floating ? static_cast<long long>(Arg.Float) : AsSigned(Arg);
            Target = Value < -MaxWidth ? -MaxWidth : (Value > MaxWidth ? MaxWidth : static_cast<int32>(Value));
            return true;
        }
        return false;
    };

    const TCHAR* P = Fmt;
    while (*P)
    {
        if (*P != u'%')
        {
            // Literal text is copied in whole runs up to the next percent sign or the end.
            const TCHAR* Run = P;
            while (*P && *P != u'%')
            {
                ++P;
            }
            Out.Append(Run, static_cast<int32>(P - Run));
            continue;
        }
        // Remembered so that a specification which cannot be used is copied out exactly as it was
        // written.
        const TCHAR* SpecStart = P++;
        // Only a second percent sign directly after the first counts as an escape; flags in
        // between make it an unknown conversion.
        if (*P == u'%')
        {
            Out.AppendChar(u'%');
            ++P;
            continue;
        }

        FSpec Spec;
        // Flags may come in any order and repeat. Zeros are taken here before the width is read,
        // so "%05d" means zero padding and width 5.
        for (;; ++P)
        {
            if (*P == u'-') Spec.bLeft = true;
            else if (*P == u'+') Spec.bPlus = true;
            else if (*P == u' ') Spec.bSpace = true;
            else if (*P == u'#') Spec.bAlt = true;
            else if (*P == u'0') Spec.bZero = true;
            else break;
        }
        if (*P == u'*')
        {
            ++P;
            int32 Width = -1;
            // As in C, a negative width asks for left alignment: -8 becomes the left flag and
            // width 8. With no argument left the width stays -1, not given.
            if (TakeInt(Width) && Width < 0)
            {
                Spec.bLeft = true;
                Width = -Width;
            }
            Spec.Width = Width;
        }
        else if (*P >= u'0' && *P <= u'9')
        {
            Spec.Width = ReadNumber(P);
        }
        if (*P == u'.')
        {
            ++P;
            if (*P == u'*')
            {
                ++P;
                int32 Precision = -1;
                TakeInt(Precision);
                // A negative precision counts as not given, as in C.
                Spec.Precision = Precision < 0 ? -1 : Precision;
            }
            else
            {
                Spec.Precision = ReadNumber(P);
            }
        }
        // Length modifiers only matter to C's varargs; the argument's own type is known.
        while (*P == u'h' || *P == u'l' || *P == u'L' || *P == u'q' || *P == u'j' || *P == u'z' || *P == u't')
        {
            ++P;
        }
        // Accepts I64, I32 and a bare I. The tests stop at the first mismatch, so they do not read
        // past the terminator.
        if (*P == u'I')
        {
            if (P[1] == u'6' && P[2] == u'4') P += 3;
            else if (P[1] == u'3' && P[2] == u'2') P += 3;
            else ++P;
        }

        // The format ended inside a specification, so the piece is kept: "50% " comes out
        // unchanged.
        if (!*P)
        {
            Out.Append(SpecStart, static_cast<int32>(P - SpecStart));
            break;
        }
        Spec.Conversion = *P++;
        // The conversion takes no argument in this case, so the next specification still gets the
        // one it would have had.
        if (!IsConversion(Spec.Conversion) || NextArg >= NumArgs)
        {
            // Unknown conversion or no argument left: keep the text as written.
            Out.Append(SpecStart, static_cast<int32>(P - SpecStart));
            continue;
        }
        const FStringFormatArg& Arg = Args[NextArg++];
        // Uses up its argument to keep later ones in step, but prints nothing and writes nothing
        // through the pointer.
        if (Spec.Conversion == u'n')
        {
            continue;
        }
        FormatOne(Out, Spec, Arg);
    }
    return Out;
}
