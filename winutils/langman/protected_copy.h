// Copying a saved language file over the installed one, asking the system for administrator
// rights when the installation folder is write-protected.
#pragma once
#include <functional>
#include <string>

// The two steps that need the system's elevation prompt, replaceable where no one can answer it.
struct ElevationAccess {
    // True when the process runs with a limited token that the prompt could raise.
    std::function<bool()> canElevate;
    // Starts program elevated with the parameters and waits for it (the caller's windows keep
    // answering); false when it could not be started (the prompt refused, too).
    std::function<bool(const std::wstring& program, const std::wstring& parameters, int& exitCode)>
        runElevated;
};

// The system's own: the token query and the shell's "runas" start.
ElevationAccess SystemElevation();

// The program beside the library that copies one file and exits with 0 when it did.
std::wstring ElevatedCopierPath();

enum class CopyOutcome {
    Copied,
    Failed,
    // The copier could not be started elevated.
    ElevationNotStarted,
};

// Copies source over target. When the plain copy is refused and the token can be raised, runs the
// copier elevated with both paths as separate arguments; success needs its exit code 0 and the
// target holding exactly source's bytes afterwards.
CopyOutcome CopyOverInstalledFile(const std::wstring& source, const std::wstring& target,
                                  const ElevationAccess& elevation);
