#pragma once

#include <string>
#include "platform/WindowHandle.h"

namespace veltra::platform {

// The shell's folder picker, modal to `owner` (an HWND), file-system folders only, with an edit box.
// Returns the picked folder's path as the shell gives it, or empty when the user cancelled or the item
// has no file-system path. The calling thread must have initialised COM (OleInitialize).
std::wstring PickFolder(WindowHandle owner, const std::wstring& title);

}  // namespace veltra::platform
