#pragma once

// The system's save dialog of Windows Vista and later (IFileSaveDialog), which takes a choice of our own
// beside its name box (IFileDialogCustomize).

#include "platform/FileDialog.h"
#include "platform/WindowHandle.h"

namespace veltra::platform {

enum class DialogOutcome { Chosen, Cancelled, Unavailable };

// Shown modal to owner with the request's title, filter, folder, name and choice; no overwrite question and
// no extension added, as the old dialog. Unavailable when the dialog cannot be made or shown (no COM on
// the thread, a system without it): the caller falls back to the old dialog. The calling thread must
// have initialised COM for it to be available.
DialogOutcome ShowItemSaveDialog(WindowHandle owner, const FileDialogRequest& request, FileDialogResult& result);

}  // namespace veltra::platform
