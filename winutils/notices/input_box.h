// A modal box asking for one line of text.
#pragma once
#include <windows.h>

#include <string>

#include "ui/dialog.h"

class CInputBox : public CModalDialog {
  public:
    // Empty caption keeps the template's "Input box".
    std::wstring caption;
    std::wstring prompt;
    // In: the initial text; out: the entered text after OK.
    std::wstring value;

    // IDOK or IDCANCEL (-1 when the box could not be created).
    INT_PTR DoModal(HWND owner);

  protected:
    bool OnInit() override;
    void OnOK() override;
};
