#include "support/Dialogs.h"

#include <commctrl.h>
#include <shlobj.h>

#include "support/Input.h"
#include "support/RemoteMemory.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"

namespace veltra::test {

namespace {

// The text of the picker's selected folder in its tree.
std::wstring SelectedFolderName(HWND tree, DWORD pid) {
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item) return {};
    constexpr int kChars = 512;
    RemoteMemory memory(pid, sizeof(TVITEMW) + kChars * sizeof(wchar_t));
    TVITEMW request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    request.pszText = reinterpret_cast<wchar_t*>(memory.Address() + sizeof(TVITEMW));
    request.cchTextMax = kChars;
    if (!memory.Write(0, &request, sizeof(request))) return {};
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory.Address()));
    wchar_t text[kChars] = {};
    memory.Read(sizeof(TVITEMW), text, sizeof(text) - sizeof(wchar_t));
    return text;
}

}  // namespace

HWND FileNameBox(HWND dialog) {
    // The edit inside the combo box 0x47C of the Explorer-style dialog, or the old dialog's edit 0x480.
    if (HWND combo = GetDlgItem(dialog, 0x47C)) {
        for (HWND child : Children(combo)) {
            if (ClassOf(child) == L"Edit") return child;
        }
    }
    return GetDlgItem(dialog, 0x480);
}

void ConfirmFileDialog(HWND dialog, const std::wstring& name) {
    SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SetForegroundWindow(dialog);
    PressKey(VK_RETURN);
}

void CancelDialog(HWND dialog) {
    SetForegroundWindow(dialog);
    PressKey(VK_ESCAPE);
}

void ConfirmFolderPicker(HWND picker, DWORD pid, const std::wstring& folder) {
    HWND tree = FindWindowExW(picker, nullptr, WC_TREEVIEWW, nullptr);
    if (!tree) {
        // The item dialog picking folders: the folder's path typed into its name box, and confirmed.
        HWND box = FileNameBox(picker);
        for (HWND child : Children(picker)) {
            if (!box && ClassOf(child) == L"Edit" && IsWindowVisible(child)) box = child;
        }
        SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
        PostMessageW(picker, WM_COMMAND, IDOK, 0);
        WaitUntil([&] { return !IsWindow(picker); });
        return;
    }
    std::wstring name = folder;
    while (!name.empty() && name.back() == L'\\') name.pop_back();
    name = name.substr(name.rfind(L'\\') + 1);
    const std::size_t bytes = (folder.size() + 1) * sizeof(wchar_t);
    RemoteMemory memory(pid, bytes);
    memory.Write(0, folder.c_str(), bytes);
    // The picker fills its tree for a while after it shows; a selection made before takes no effect.
    WaitUntil([&] {
        SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(memory.Address()));
        if (SelectedFolderName(tree, pid) == name) return true;
        Sleep(100);
        return false;
    });
    PostMessageW(picker, WM_COMMAND, IDOK, 0);
    WaitUntil([&] { return !IsWindow(picker); });
}

}  // namespace veltra::test
