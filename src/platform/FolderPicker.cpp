#include "platform/FolderPicker.h"

#include <windows.h>
#include <shlobj.h>

#include <memory>

namespace veltra::platform {

namespace {

struct PidlFree {
    void operator()(ITEMIDLIST* pidl) const { CoTaskMemFree(pidl); }
};

// Long enough for any extended-length path.
constexpr DWORD kPathCapacity = 32768;

}  // namespace

std::wstring PickFolder(WindowHandle owner, const std::wstring& title) {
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

}  // namespace veltra::platform
