// The library's one dialog procedure: a dialog is a class of overrides over a resource template.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

class CDialog {
  public:
    CDialog() = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;
    virtual ~CDialog() = default;

    HWND Window() const { return window_; }
    HWND Item(int id) const { return GetDlgItem(window_, id); }
    std::wstring ItemText(int id) const;
    void SetItemText(int id, std::wstring_view text) const;
    bool IsChecked(int id) const { return IsDlgButtonChecked(window_, id) == BST_CHECKED; }
    void SetCheck(int id, bool checked) const {
        CheckDlgButton(window_, id, checked ? BST_CHECKED : BST_UNCHECKED);
    }
    void EnableItem(int id, bool enable) const { EnableWindow(Item(id), enable); }
    void ShowItem(int id, bool show) const { ShowWindow(Item(id), show ? SW_SHOW : SW_HIDE); }
    LRESULT SendItem(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendDlgItemMessageW(window_, id, message, wParam, lParam);
    }
    void FocusItem(int id) const;
    // Centres the dialog over owner (see CenterWindow).
    void CenterOver(HWND owner) const;

    // Reads an integer field: an optional sign and decimal digits within [minValue, maxValue].
    // Anything else shows "Enter an integer.", puts the focus back into the field with its
    // text selected and returns false.
    bool ReadIntItem(int id, int minValue, int maxValue, int& value) const;

    // Ends the dialog: EndDialog for a modal one, DestroyWindow for a modeless one.
    virtual void End(INT_PTR result) = 0;

  protected:
    // WM_INITDIALOG; true lets the system put the focus on the first control.
    virtual bool OnInit() { return true; }
    // WM_COMMAND before the OK and Cancel defaults; true when handled.
    virtual bool OnCommand(int /*id*/, int /*code*/, HWND /*control*/) { return false; }
    // WM_NOTIFY; true when handled, with result as the message's answer.
    virtual bool OnNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    virtual void OnOK() { End(IDOK); }
    virtual void OnCancel() { End(IDCANCEL); }
    // Any other message (timers, scrolling, mouse, painting); true when handled, with result as
    // its answer.
    virtual bool OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                           LRESULT& /*result*/) {
        return false;
    }
    // WM_DESTROY, while the controls still exist.
    virtual void OnDestroy() {}

    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;

  private:
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
};

class CModalDialog : public CDialog {
  public:
    // Runs the template of this module with common controls 6; the End result, or -1 when the
    // dialog could not be created. A handler that throws ends the dialog with IDCANCEL.
    INT_PTR DoModal(HWND owner, int templateId);
    INT_PTR DoModalIndirect(HWND owner, const DLGTEMPLATE* dialogTemplate);
    void End(INT_PTR result) override;
};

class CModelessDialog : public CDialog {
  public:
    // A window still open here gets only the base's OnDestroy: close it in the derived class.
    ~CModelessDialog() override;
    // Creates the window; while it exists, Tab, arrows and mnemonics reach it even from a
    // message loop that does not call IsDialogMessage. A handler that throws destroys it.
    // routeKeys off: a window that takes no keyboard input needs no routing.
    bool Create(HWND parent, int templateId, bool routeKeys = true);
    void Destroy();
    void End(INT_PTR result) override;
};
