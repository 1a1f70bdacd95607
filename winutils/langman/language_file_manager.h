// The process's one language file manager, behind the exported entry point.
#pragma once
#include <windows.h>

class CTranslateDlg;

// Created at the first use, kept until the library unloads.
CTranslateDlg& LanguageFileManager();

// Opens the manager over parent (languages: the host's text, one language a line), or brings the
// open one forward. Returns the window active before.
HWND ShowLanguageFileManagerOver(HWND parent, const wchar_t* languages);
