#pragma once

// The system's dialogs answered as a person would: the file dialogs and the shell's folder picker.

#include <windows.h>

#include <string>

namespace veltra::test {

// The name box of a file dialog: the edit in the Explorer-style dialog's combo box, or the old dialog's.
HWND FileNameBox(HWND dialog);
// A file dialog: fills the name box and confirms with Return, or cancels with Esc.
void ConfirmFileDialog(HWND dialog, const std::wstring& name);
void CancelDialog(HWND dialog);
// The folder picker of process pid: the item dialog picking folders gets the folder's path in its name box;
// the older tree picker has the folder selected once it has filled its tree (Wine ignores a path typed into
// its edit box, so the selection is set the way the picker's own callers do). Then confirmed.
void ConfirmFolderPicker(HWND picker, DWORD pid, const std::wstring& folder);

}  // namespace veltra::test
