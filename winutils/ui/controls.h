// Thin views of the common controls the dialogs fill and read; they own nothing.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <string_view>

class CComboBox {
  public:
    explicit CComboBox(HWND window = nullptr) : window_(window) {}
    HWND Window() const { return window_; }
    void Clear() const { SendMessageW(window_, CB_RESETCONTENT, 0, 0); }
    // The new item's index, or CB_ERR.
    int Add(std::wstring_view text, LPARAM data = 0) const;
    int Count() const { return static_cast<int>(SendMessageW(window_, CB_GETCOUNT, 0, 0)); }
    // CB_ERR when nothing is selected.
    int Selection() const { return static_cast<int>(SendMessageW(window_, CB_GETCURSEL, 0, 0)); }
    void Select(int index) const { SendMessageW(window_, CB_SETCURSEL, index, 0); }
    std::wstring Text(int index) const;
    LPARAM Data(int index) const { return SendMessageW(window_, CB_GETITEMDATA, index, 0); }
    // The index of the item whose whole text is text (case-insensitive), or CB_ERR.
    int FindExact(std::wstring_view text) const;

  private:
    HWND window_;
};

class CSlider {
  public:
    explicit CSlider(HWND window = nullptr) : window_(window) {}
    HWND Window() const { return window_; }
    void SetRange(int low, int high) const {
        SendMessageW(window_, TBM_SETRANGEMIN, FALSE, low);
        SendMessageW(window_, TBM_SETRANGEMAX, TRUE, high);
    }
    int Position() const { return static_cast<int>(SendMessageW(window_, TBM_GETPOS, 0, 0)); }
    void SetPosition(int position) const { SendMessageW(window_, TBM_SETPOS, TRUE, position); }

  private:
    HWND window_;
};

class CListView {
  public:
    explicit CListView(HWND window = nullptr) : window_(window) {}
    HWND Window() const { return window_; }
    int AddColumn(int index, std::wstring_view title, int width) const;
    // The new row's index, or -1.
    int InsertRow(int row, std::wstring_view text, LPARAM data = 0) const;
    void SetText(int row, int column, std::wstring_view text) const;
    std::wstring Text(int row, int column) const;
    LPARAM Data(int row) const;
    int Count() const { return ListView_GetItemCount(window_); }
    void Clear() const { ListView_DeleteAllItems(window_); }
    // The first selected row, or -1.
    int Selected() const { return ListView_GetNextItem(window_, -1, LVNI_SELECTED); }
    // Selects and focuses row alone and scrolls it into view.
    void Select(int row) const;

  private:
    HWND window_;
};

class CEdit {
  public:
    explicit CEdit(HWND window = nullptr) : window_(window) {}
    HWND Window() const { return window_; }
    void SelectAll() const { SendMessageW(window_, EM_SETSEL, 0, -1); }
    void SetLimit(int characters) const { SendMessageW(window_, EM_SETLIMITTEXT, characters, 0); }
    bool IsModified() const { return SendMessageW(window_, EM_GETMODIFY, 0, 0) != 0; }
    void SetModified(bool modified) const { SendMessageW(window_, EM_SETMODIFY, modified, 0); }

  private:
    HWND window_;
};
