// The library's single application object.
#pragma once
#include <windows.h>

#include "common/module.h"

class CKVRWinUtilsApp {
  public:
    // The module's file title, caption of the library's own fatal messages.
    const wchar_t* AppName();
    BOOL InitInstance() { return TRUE; }

  private:
    wchar_t name_[MAX_PATH] = {};
};

CKVRWinUtilsApp& TheApp();
