#include "platform/ItemSaveDialog.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "platform/Handles.h"

namespace veltra::platform {
namespace {

constexpr DWORD kChoiceGroup = 1;
constexpr DWORD kChoiceBox = 2;

// "Desc|*.x|All|*.*" as the pairs the item dialog takes; the strings stay in `parts`.
std::vector<COMDLG_FILTERSPEC> FilterSpecs(const std::wstring& filter, std::vector<std::wstring>& parts) {
    std::size_t start = 0;
    while (start <= filter.size() && !filter.empty()) {
        const std::size_t bar = filter.find(L'|', start);
        parts.push_back(filter.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
        if (bar == std::wstring::npos) break;
        start = bar + 1;
    }
    std::vector<COMDLG_FILTERSPEC> specs;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) specs.push_back({parts[i].c_str(), parts[i + 1].c_str()});
    return specs;
}

}  // namespace

DialogOutcome ShowItemSaveDialog(WindowHandle owner, const FileDialogRequest& request, FileDialogResult& result) {
    ComPtr<IFileSaveDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                dialog.put_void()))) {
        return DialogOutcome::Unavailable;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog->GetOptions(&options))) return DialogOutcome::Unavailable;
    // As the old dialog: an existing file is replaced without a question, a name is used as typed, and the
    // program's current folder stays where it is.
    options &= ~static_cast<FILEOPENDIALOGOPTIONS>(FOS_OVERWRITEPROMPT);
    options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
    if (FAILED(dialog->SetOptions(options))) return DialogOutcome::Unavailable;
    if (!request.title.empty()) dialog->SetTitle(request.title.c_str());
    std::vector<std::wstring> parts;
    const std::vector<COMDLG_FILTERSPEC> specs = FilterSpecs(request.filter, parts);
    if (!specs.empty()) {
        dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
        dialog->SetFileTypeIndex(static_cast<UINT>(request.filterIndex));
    }
    if (!request.initialFolder.empty()) {
        ComPtr<IShellItem> folder;
        if (SUCCEEDED(SHCreateItemFromParsingName(request.initialFolder.c_str(), nullptr, IID_IShellItem,
                                                  folder.put_void()))) {
            dialog->SetFolder(folder.get());
        }
    }
    dialog->SetFileName(request.fileName.c_str());

    ComPtr<IFileDialogCustomize> customize;
    if (request.choice) {
        if (FAILED(dialog->QueryInterface(IID_IFileDialogCustomize, customize.put_void()))) {
            return DialogOutcome::Unavailable;
        }
        customize->StartVisualGroup(kChoiceGroup, request.choice->label.c_str());
        customize->AddComboBox(kChoiceBox);
        for (std::size_t i = 0; i < request.choice->items.size(); ++i) {
            customize->AddControlItem(kChoiceBox, static_cast<DWORD>(i), request.choice->items[i].c_str());
        }
        customize->SetSelectedControlItem(kChoiceBox, static_cast<DWORD>(request.choice->selected));
        customize->EndVisualGroup();
    }

    const HRESULT shown = dialog->Show(static_cast<HWND>(owner));
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return DialogOutcome::Cancelled;
    if (FAILED(shown)) return DialogOutcome::Unavailable;

    ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(item.put()))) return DialogOutcome::Cancelled;
    wchar_t* path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return DialogOutcome::Cancelled;
    result.fileName = path;
    CoTaskMemFree(path);
    const std::size_t slash = result.fileName.rfind(L'\\');
    result.fileTitle = slash == std::wstring::npos ? result.fileName : result.fileName.substr(slash + 1);
    UINT type = 1;
    result.filterIndex = SUCCEEDED(dialog->GetFileTypeIndex(&type)) ? static_cast<int>(type) : request.filterIndex;
    DWORD chosen = 0;
    result.choice =
        customize && SUCCEEDED(customize->GetSelectedControlItem(kChoiceBox, &chosen)) ? static_cast<int>(chosen) : 0;
    return DialogOutcome::Chosen;
}

}  // namespace veltra::platform
