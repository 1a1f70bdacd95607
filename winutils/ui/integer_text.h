// The integer fields of the dialogs: an optional sign and decimal digits, nothing else.
#pragma once
#include <optional>
#include <string_view>

std::optional<int> ParseIntegerText(std::wstring_view text, int minValue, int maxValue);
