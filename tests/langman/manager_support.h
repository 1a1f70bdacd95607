// The language file manager under test: its language folder beside this program, a host-style
// message loop, and the automation of its window and message boxes.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "langman/translation_rows.h"

namespace langtest {

// The fixture files: English (US), German (Germany) (UTF-8 with mark), French (France) (code page
// 1252, no mark), comment.ini. Klingon has no file.
extern const char kEnglishFile[];
extern const char kGermanFile[];
extern const wchar_t kLanguages[];

std::wstring LanguageFolder();
std::wstring LanguagePath(const std::wstring& language);
void WriteLanguageFiles();
std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);

// Runs the host's own loop (no IsDialogMessage) on this thread while script runs on another.
void RunHostLoop(const std::function<void()>& script);

// The manager's window once it is open (null after the time-out).
HWND ManagerWindow(DWORD timeoutMs = 5000);
// The rows as the list shows them, and the selected row (-1 for none).
std::vector<TranslationRow> ListRows(HWND manager);
int SelectedRow(HWND manager);
int RowOfKey(HWND manager, const std::wstring& key);
// Selects the row the way a click does (the previous one is written back).
void SelectRow(HWND manager, int row);
std::wstring ItemText(HWND dialog, int id);
void SetItemText(HWND dialog, int id, const std::wstring& text);
// Picks an entry of the target language box as the user does.
void ChooseLanguage(HWND manager, int item);
std::vector<std::wstring> LanguageItems(HWND manager);
int ChosenLanguage(HWND manager);

// A message box of this process with the caption (waited for); its text; answered with id.
struct Box {
    HWND window = nullptr;
    std::wstring text;
};
Box WaitForBox(const std::wstring& caption, DWORD timeoutMs = 5000);
void Answer(const Box& box, int id);
// Answers the box that comes with id and returns its text (empty when none came).
std::wstring AnswerNextBox(const std::wstring& caption, int id, DWORD timeoutMs = 5000);
// True when no box with the caption shows up within the time.
bool NoBoxFor(const std::wstring& caption, DWORD ms);

// The caption of the application's own message boxes (the module's title).
std::wstring AppCaption();

// Keys typed through the system's input queue, as a person types them.
void TypeKey(WORD vk, bool control = false);

} // namespace langtest
