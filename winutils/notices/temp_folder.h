// The temporary folder the library cannot work without.
#pragma once
#include <string>

// The checked folder with a trailing separator. Shows a message and ends the process with exit
// code 0 when the path is empty or the folder cannot be created.
std::wstring CheckedTempFolder(const std::wstring& systemPath);
// The same for the folder the system reports.
std::wstring TempFolder();
