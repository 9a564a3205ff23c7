#pragma once

// The clipboard as the shell uses it for files: a file list (CF_HDROP) that Explorer pastes, beside the
// path as text.

#include <string>
#include <vector>

#include "platform/WindowHandle.h"

namespace veltra::platform {

// Puts the paths on the clipboard as text (a line each) and as a file list. False when the clipboard is busy.
bool CopyFilesToClipboard(WindowHandle window, const std::vector<std::wstring>& paths);
// Whether the clipboard holds a file list now.
bool ClipboardHasFiles();
// The files of the clipboard's file list, in its order; empty when there is none.
std::vector<std::wstring> FilesOnClipboard(WindowHandle window);

}  // namespace veltra::platform
