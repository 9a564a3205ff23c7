#pragma once

// The Windows open and save dialogs (GetOpenFileNameW / GetSaveFileNameW) behind the FileDialog interface.
// Neither asks before overwriting or insists that the file exists, and neither adds an extension.

#include <optional>

#include "platform/FileDialog.h"
#include "platform/WindowHandle.h"

namespace veltra::platform {

class Win32FileDialog final : public FileDialog {
public:
    // owner: the HWND the dialogs are modal to (may be null).
    explicit Win32FileDialog(WindowHandle owner = nullptr) : owner_(owner) {}
    void SetOwner(WindowHandle owner) { owner_ = owner; }

    std::optional<FileDialogResult> ShowOpen(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> ShowSave(const FileDialogRequest& request) override;

private:
    std::optional<FileDialogResult> Show(const FileDialogRequest& request, bool save);

    WindowHandle owner_;
};

}  // namespace veltra::platform
