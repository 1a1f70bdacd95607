#include <windows.h>

#include "photoloft/photoloft.h"

bool RunPhotoloft(HWND, CSettingsStore&, PhotoloftJob&) {
    return false;
}
