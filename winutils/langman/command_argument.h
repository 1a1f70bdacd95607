// Program arguments in the form the C runtime and CommandLineToArgvW read back unchanged.
#pragma once
#include <string>
#include <string_view>

// The argument in quotation marks, with its own quotation marks and the backslashes before them
// (and before the closing mark) escaped. No shell is involved, so "%" and "^" stay as they are.
std::wstring QuoteArgument(std::wstring_view argument);
