// The process-wide wait window: one line of text while the user-interface thread is busy.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "ui/dialog.h"

class CWaitMsgDlg : public CModelessDialog {
  public:
    ~CWaitMsgDlg() override;

    // Creates the window on first use; an empty text hides it.
    void Show(std::wstring_view text, HWND owner);

  protected:
    bool OnInit() override;

  private:
    void FitToText(const std::wstring& text);
};

// The library's single wait window.
CWaitMsgDlg& WaitMsgDlg();

// Shows text (translated) in the wait window centred on owner; an empty text hides it.
void ShowWaitText(std::wstring_view text, HWND owner);

// Shows text in the wait window over owner with the hourglass cursor; an empty text hides it
// and brings the arrow back. The text is translated (pass English, or an already translated
// text when it carries numbers).
void ShowWaitMessage(std::wstring_view text, HWND owner);
