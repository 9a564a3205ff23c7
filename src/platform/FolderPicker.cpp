#include "platform/FolderPicker.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <memory>
#include <optional>

#include "platform/Files.h"
#include "platform/Handles.h"

namespace veltra::platform {

namespace {

struct PidlFree {
    void operator()(ITEMIDLIST* pidl) const { CoTaskMemFree(pidl); }
};

// Long enough for any extended-length path.
constexpr DWORD kPathCapacity = 32768;

// The system's folder picker (the common item dialog with FOS_PICKFOLDERS): resizable, with the address bar
// and the navigation pane. An empty path when the user cancelled or the item has no file-system path;
// nothing where the dialog could not be made or shown.
std::optional<std::wstring> PickWithItemDialog(WindowHandle owner, const std::wstring& title) {
    ComPtr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(__uuidof(FileOpenDialog), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IFileOpenDialog),
                                dialog.put_void())) ||
        !dialog) {
        return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog->GetOptions(&options))) return std::nullopt;
    // File-system folders only, and the current folder left alone.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR | FOS_PATHMUSTEXIST);
    dialog->SetTitle(title.c_str());
    const HRESULT shown = dialog->Show(owner);
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::wstring();
    if (FAILED(shown)) return std::nullopt;
    ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(item.put())) || !item) return std::wstring();
    wchar_t* path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return std::wstring();
    std::wstring picked(path);
    CoTaskMemFree(path);
    return picked;
}

// The older picker, a tree of folders with an edit box, where the item dialog cannot be had.
std::wstring PickWithTree(WindowHandle owner, const std::wstring& title) {
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
    const std::unique_ptr<ITEMIDLIST, PidlFree> pidl(SHBrowseForFolderW(&info));
    if (!pidl) return {};
    std::wstring path(kPathCapacity, L'\0');
    if (!SHGetPathFromIDListEx(pidl.get(), path.data(), kPathCapacity, GPFIDL_DEFAULT)) return {};
    path.resize(path.find(L'\0'));
    return path;
}

}  // namespace

std::wstring PickFolder(WindowHandle owner, const std::wstring& title) {
    // Neither picker is to leave a folder of the user's as the current one.
    const CurrentFolderKept currentFolder;
    if (std::optional<std::wstring> picked = PickWithItemDialog(owner, title)) return *picked;
    return PickWithTree(owner, title);
}

}  // namespace veltra::platform
