#pragma once

#include <string>
#include "platform/WindowHandle.h"

namespace veltra::platform {

// The system's folder picker (the common item dialog picking folders, titled `title`; the older tree of
// folders with an edit box, prompted by `title`, only where that one cannot be made or shown), modal to
// `owner` (an HWND), file-system folders only. Returns the picked folder's path as the shell gives it, or
// empty when the user cancelled or the item has no file-system path. The current folder is as before. The
// calling thread must have initialised COM (OleInitialize).
std::wstring PickFolder(WindowHandle owner, const std::wstring& title);

}  // namespace veltra::platform
