// The form that collects the translator's name, e-mail address and comment for a submission.
#pragma once
#include <windows.h>

#include <string>

#include "ui/dialog.h"

class CLangSubmitDlg : public CModalDialog {
  public:
    std::wstring name;
    std::wstring email;
    std::wstring comments;

    INT_PTR DoModal(HWND owner);

  protected:
    bool OnInit() override;
    void OnOK() override;
};
