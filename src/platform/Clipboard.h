#pragma once

// The clipboard as the shell uses it for files: a file list (CF_HDROP) that Explorer pastes, beside the
// path as text.

#include <string>
#include <vector>

#include "platform/WindowHandle.h"

namespace veltra::platform {

// Puts the path on the clipboard as text and as a one-file list. False when the clipboard is busy.
bool CopyFileToClipboard(WindowHandle window, const std::wstring& path);
// Whether the clipboard holds a file list now.
bool ClipboardHasFiles();
// The files of the clipboard's file list, in its order; empty when there is none.
std::vector<std::wstring> FilesOnClipboard(WindowHandle window);

}  // namespace veltra::platform
