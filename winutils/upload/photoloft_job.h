// What the upload flow hands to the photo studio and reads back. The studio lives above the
// upload component, so the flow receives it as a function.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

class CSettingsStore;

struct PhotoloftJob {
    // Full paths of the chosen photos, in the dialog's order.
    std::vector<std::wstring> photos;
    // Pixel budget in K pixels (1024 pixels); 0: no shrinking.
    int shrinkSize = 0;
    // In: the request takes one file; out: the user kept combining the photos into one.
    bool combine = false;
    // Number n of the output folder (image root + "\" + n): one file per photo under its own
    // name there, or "combined.jpg" when combined.
    int outputFolder = 0;
};

// Runs the studio modally over owner with the call's store; true when confirmed with OK.
using PhotoloftRunner = bool (*)(HWND owner, CSettingsStore& store, PhotoloftJob& job);
