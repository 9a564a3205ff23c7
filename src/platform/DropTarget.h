#pragma once

// Files dropped from the shell or another program onto a window, as a plain list of paths.

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/WindowHandle.h"

namespace veltra::platform {

// An OLE drop target on one window (an HWND). Dragging a file list (CF_HDROP) over it shows the copy
// effect where the source allows copying, anything else the no-drop effect. A dropped file list is copied
// and the source let go at once; the paths reach onDrop afterwards from the window thread's message loop,
// as full paths in the drop's order, one drop after another in the order they came. The UI thread must
// have called OleInitialize before Register. Revoked when destroyed; drops not yet delivered are dropped.
class FileDropTarget {
public:
    using OnDrop = std::function<void(std::vector<std::wstring> paths)>;

    // Empty when the window could not be registered.
    static std::unique_ptr<FileDropTarget> Register(WindowHandle window, OnDrop onDrop);

    FileDropTarget(const FileDropTarget&) = delete;
    FileDropTarget& operator=(const FileDropTarget&) = delete;
    virtual ~FileDropTarget() = default;

    // The IDropTarget the system calls, for tests that call it as the system does.
    virtual void* OleTarget() const = 0;

protected:
    FileDropTarget() = default;
};

}  // namespace veltra::platform
