// The system's temporary folder, checked; the caller decides what a failure means.
#pragma once
#include <string>

enum class TempFolderFailure { None, Undefined, Inaccessible };

struct TempFolderResult {
    // With a trailing separator; the path that failed for Inaccessible.
    std::wstring folder;
    TempFolderFailure failure = TempFolderFailure::None;
};

// The folder systemPath names (trailing separators ignored); creates it (one level) when
// missing.
TempFolderResult FindTempFolder(const std::wstring& systemPath);
// The same for the folder the system reports.
TempFolderResult FindSystemTempFolder();
