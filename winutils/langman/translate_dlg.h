// The translators' editor: the English entries beside a target language's translations, edited,
// searched, saved and submitted. Modeless; one per process.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/handles.h"
#include "langman/protected_copy.h"
#include "langman/translation_rows.h"
#include "ui/dialog.h"

class CTranslateDlg : public CModelessDialog {
  public:
    CTranslateDlg();
    ~CTranslateDlg() override;

    // Creates the window over parent with the host's languages text, or, when it is open
    // already, only centres and activates it. Returns the window active before.
    HWND Open(HWND parent, std::wstring_view languages);
    // Closes the window (OK and Cancel do so too); the object stays for the next opening.
    void Close();

    void SetElevation(ElevationAccess elevation) { elevation_ = std::move(elevation); }

    // The steps the submission builds on.
    std::wstring SelectedLanguage() const;
    void WriteBackSelected();
    bool IsSaved() const { return saved_; }
    // Saves the selected language's file; false when it was not written.
    bool Save();
    // Off: a save reports only its failure.
    void SetSaveMessages(bool show) { showSaveMessages_ = show; }
    // A message box of this dialog: translated text, caption "Korvane".
    int Message(std::wstring_view text, UINT flags) const;

  protected:
    bool OnInit() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(const NMHDR& header, LRESULT& result) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

  private:
    static LRESULT CALLBACK KeyboardHook(int code, WPARAM key, LPARAM flags);
    bool OwnsFocus() const;

    void FillLanguageBox();
    void CreateColumns();
    void ReadEnglishFile();
    int LanguageItem(std::wstring_view name) const;
    std::wstring LanguageOfItem(int item) const;
    void OnLanguageChosen();
    void LoadLanguage(const std::wstring& name);

    std::vector<TranslationRow> ReadRows() const;
    // Rewrites the list in the rows' order and selects row `select` without writing back.
    void WriteRows(const std::vector<TranslationRow>& rows, int select);
    void SortBy(int column);
    void ShowSelected();
    void WriteBack(int row);
    void Step(WORD key);
    void Find(bool fromNext);
    void AppMessage(std::wstring_view text) const;

    std::vector<std::wstring> entries_;
    std::wstring loaded_;
    bool saved_ = true;
    bool loading_ = false;
    bool showSaveMessages_ = true;
    int sortColumn_ = -1;
    int previousSortColumn_ = -1;
    // The row whose texts the edit fields show, -1 for none.
    int shownRow_ = -1;
    std::wstring comments_;
    UniqueHook hook_;
    ElevationAccess elevation_;
};
