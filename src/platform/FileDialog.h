#pragma once

// The open and save dialogs as plain values, so the commands that use them never see a Win32 type and
// can be tested with a scripted dialog.

#include <optional>
#include <string>
#include <vector>

namespace veltra {

// A choice the save dialog offers beside the name box ("Paths:" as before | relative | full).
struct FileDialogChoice {
    std::wstring label;
    std::vector<std::wstring> items;
    int selected = 0;  // 0-based
};

struct FileDialogRequest {
    std::wstring title;
    // Description and pattern pairs separated by '|', e.g. "All Files|*.*".
    std::wstring filter;
    int filterIndex = 1;         // 1-based
    std::wstring initialFolder;  // empty: the system's default folder
    std::wstring fileName;       // the name box's initial text
    std::optional<FileDialogChoice> choice;
};

struct FileDialogResult {
    std::wstring fileName;   // full path chosen or typed
    std::wstring fileTitle;  // the name without its folder
    int filterIndex = 1;     // 1-based filter selected when the user confirmed
    int choice = 0;          // the item of the request's choice selected when the user confirmed
};

class FileDialog {
public:
    // Both return nothing when the user cancels or the dialog fails. Neither asks before overwriting,
    // and a typed name of a file that does not exist is accepted.
    virtual std::optional<FileDialogResult> ShowOpen(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogResult> ShowSave(const FileDialogRequest& request) = 0;

protected:
    ~FileDialog() = default;
};

}  // namespace veltra
