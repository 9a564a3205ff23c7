#pragma once

// Files dropped from the shell or another program onto a window, as a plain list of paths.

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/WindowHandle.h"

namespace veltra::platform {

// An OLE drop target on one window (an HWND). Dragging a file list (CF_HDROP) over it shows the copy
// effect, anything else the no-drop effect; a dropped file list reaches onDrop as full paths in the
// drop's order. The UI thread must have called OleInitialize before Register. Revoked when destroyed.
class FileDropTarget {
public:
    using OnDrop = std::function<void(std::vector<std::wstring> paths)>;

    // Empty when the window could not be registered.
    static std::unique_ptr<FileDropTarget> Register(WindowHandle window, OnDrop onDrop);

    FileDropTarget(const FileDropTarget&) = delete;
    FileDropTarget& operator=(const FileDropTarget&) = delete;
    virtual ~FileDropTarget() = default;

protected:
    FileDropTarget() = default;
};

}  // namespace veltra::platform
