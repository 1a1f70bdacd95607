// "Add your own photo frame...": a picture of the user's own copied into the user frame folder
// and listed as a frame. The dialog adds the returned label to its frame list, selects it, runs
// its frame-selected handling with offset reset, redraws, and then calls ShowDefineLayoutTip.
#pragma once
#include <windows.h>

#include <string>

class CFrameCatalog;
class CSettingsStore;

// The file dialog ("Image files (*.jpg;*.png)") and the input box for the title, which starts
// as the file's title. False when either is cancelled.
bool ChooseOwnFrame(HWND owner, std::wstring& path, std::wstring& title);

// Copies path into the user frame folder as title + its extension, without overwriting, and
// appends it to the catalogue with the layout the catalogue load would give it. Refused with a
// message, and nothing copied: a title that cannot be a file name, a file that is no JPEG or
// PNG, a title with that extension already in either frame folder, a copy that fails (the
// frame is then not listed either). Returns the frame list label, empty when nothing was added.
std::wstring AddOwnFrame(HWND owner, CFrameCatalog& catalog, const std::wstring& path,
                         const std::wstring& title);

// ChooseOwnFrame, then AddOwnFrame; empty when cancelled or refused.
std::wstring RunAddOwnFrame(HWND owner, CFrameCatalog& catalog);

// The tip about drawing a layout, unless "PromptDefineMask" is 0; ticking "Don't tell me
// again" sets it to 0.
void ShowDefineLayoutTip(HWND owner, CSettingsStore& store);
