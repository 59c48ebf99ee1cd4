/*
 * Appends JSON values to a caller's string and writes finished text to a file; commas, keys and
 * brackets are up to the caller.
 */
#include "AutomationJson.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace ZDAutomationJson
{
void AppendString(std::string& Out, const FString& Value)
{
    Out += '"';
    for (const char Char : Value.ToUtf8())
    {
        // Unsigned, so UTF-8 bytes from 0x80 up don't count as control characters where char is
        // signed.
        const unsigned char Byte = static_cast<unsigned char>(Char);
        if (Char == '"' || Char == '\\')
        {
            Out += '\\';
            Out += Char;
        }
        else if (Byte < 0x20)
        {
            char Escape[8];
            std::snprintf(Escape, sizeof(Escape), "\\u%04x", unsigned(Byte));
            Out += Escape;
        }
        else
        {
            Out += Char;
        }
    }
    Out += '"';
}

void AppendNumber(std::string& Out, double Value, int32 Decimals)
{
    if (!std::isfinite(Value))
    {
        Out += "null";
        return;
    }
    char Buffer[64];
    std::snprintf(Buffer, sizeof(Buffer), "%.*f", int(Decimals), Value);
    std::string Text(Buffer);
    // Only a fraction is trimmed: 12.50 becomes 12.5 and 12.00 becomes 12, but 100 with no
    // decimals keeps its zeros.
    if (Text.find('.') != std::string::npos)
    {
        while (Text.back() == '0')
        {
            Text.pop_back();
        }
        if (Text.back() == '.')
        {
            Text.pop_back();
        }
    }
    Out += Text == "-0" ? "0" : Text;
}

void AppendBool(std::string& Out, bool bValue)
{
    Out += bValue ? "true" : "false";
}

bool WriteFile(const FString& Filename, const std::string& Contents)
{
    std::ofstream Stream(Filename.ToUtf8(), std::ios::binary | std::ios::trunc);
    Stream << Contents;
    // Flushed first so that a failed write shows in the returned state.
    Stream.flush();
    return bool(Stream);
}
}
