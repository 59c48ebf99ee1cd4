#pragma once

// Just enough JSON writing for the automation dumps: escaped strings and short numbers.
#include "CoreMinimal.h"

#include <string>

namespace ZDAutomationJson
{
void AppendString(std::string& Out, const FString& Value);
// At most that many decimals, without trailing zeros ("12", "0.5", "-3.25").
void AppendNumber(std::string& Out, double Value, int32 Decimals = 2);
void AppendBool(std::string& Out, bool bValue);
bool WriteFile(const FString& Filename, const std::string& Contents);
}
