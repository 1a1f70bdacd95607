// Keyboard navigation for modeless dialogs under a message loop that does not call
// IsDialogMessage: a thread message hook hands their keys to the dialog manager.
#pragma once
#include <windows.h>

void AddModelessDialog(HWND dialog);
void RemoveModelessDialog(HWND dialog);
