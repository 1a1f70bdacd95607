// The one centring rule of the library's windows.
#pragma once
#include <windows.h>

// Centres window over owner when owner is visible and not minimised, else on the work area of
// the monitor nearest to owner (or to window); the whole window stays on that work area.
void CenterWindow(HWND window, HWND owner);
