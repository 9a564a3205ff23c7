/*
 * Shows the system's save dialog for a FileDialogRequest and turns the outcome into a
 * FileDialogResult. The request is laid onto the dialog step by step, from options, filters and
 * folder to name and an optional combo box, before Show blocks until the user is done. During the
 * showing a TypedName listener records the raw text of the name box, which is later compared with
 * the returned path to take off an added extension. The result is written only when a path was
 * obtained, so it is untouched for Cancelled and Unavailable.
 */
#include "platform/ItemSaveDialog.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string_view>
#include <vector>

#include "platform/Handles.h"

namespace veltra::platform {
namespace {

// Ids chosen here for the added controls; the combo box's id is used again after Show to read the
// selection.
constexpr DWORD kChoiceGroup = 1;
constexpr DWORD kChoiceBox = 2;

// "Desc|*.x|All|*.*" as the pairs the item dialog takes; the strings stay in `parts`.
std::vector<COMDLG_FILTERSPEC> FilterSpecs(const std::wstring& filter, std::vector<std::wstring>& parts) {
    // For "Desc|*.x|All|*.*" the bars are at 4, 8 and 12, so the parts start at 0, 5, 9 and 13 and
    // make two pairs. An empty filter gives no parts.
    std::size_t start = 0;
    while (start <= filter.size() && !filter.empty()) {
        const std::size_t bar = filter.find(L'|', start);
        parts.push_back(filter.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
        if (bar == std::wstring::npos) break;
        start = bar + 1;
    }
    // Built only after the splitting is finished, because the specs point into the strings and a
    // growing `parts` would move them. For the same reason the caller must keep `parts` unchanged
    // while the specs are in use.
    std::vector<COMDLG_FILTERSPEC> specs;
    // A last part without a partner is left out: "All|*.*|" gives three parts, the third empty,
    // and one pair.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) specs.push_back({parts[i].c_str(), parts[i + 1].c_str()});
    return specs;
}

// Keeps the name box's text as the user confirmed it; the dialog's window is gone once Show returns.
class TypedName final : public IFileDialogEvents {
public:
    std::wstring typed;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IFileDialogEvents) {
            *out = static_cast<IFileDialogEvents*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the caller's stack for the whole showing.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // Called when the user confirms, while the name box can still be read. S_OK lets the dialog
    // close; a failure to read the name leaves `typed` as it was and does not hold the user back.
    HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog* dialog) override {
        wchar_t* name = nullptr;
        if (SUCCEEDED(dialog->GetFileName(&name)) && name) {
            typed = name;
            CoTaskMemFree(name);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*, FDE_SHAREVIOLATION_RESPONSE*) override {
        // Gives no answer of its own, which leaves the matter to the dialog's default handling.
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) override {
        return E_NOTIMPL;
    }
};

}  // namespace

DialogOutcome ShowItemSaveDialog(WindowHandle owner, const FileDialogRequest& request, FileDialogResult& result) {
    ComPtr<IFileSaveDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                dialog.put_void()))) {
        // Unavailable means that the dialog could not be made, set up or shown, as distinct from a
        // user who cancelled.
        return DialogOutcome::Unavailable;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    // The present options are read first so that the dialog's defaults survive; only the flags
    // named below change.
    if (FAILED(dialog->GetOptions(&options))) return DialogOutcome::Unavailable;
    // As the old dialog: an existing file is replaced without a question, a name is used as typed, and the
    // program's current folder stays where it is.
    options &= ~static_cast<FILEOPENDIALOGOPTIONS>(FOS_OVERWRITEPROMPT);
    options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
    if (FAILED(dialog->SetOptions(options))) return DialogOutcome::Unavailable;
    if (!request.title.empty()) dialog->SetTitle(request.title.c_str());
    std::vector<std::wstring> parts;
    // `parts` is declared before the specs and lives to the end of the function, which keeps their
    // pointers valid.
    const std::vector<COMDLG_FILTERSPEC> specs = FilterSpecs(request.filter, parts);
    if (!specs.empty()) {
        dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
        // Both sides count filters from 1, so the index passes through unchanged.
        dialog->SetFileTypeIndex(static_cast<UINT>(request.filterIndex));
    }
    if (!request.initialFolder.empty()) {
        ComPtr<IShellItem> folder;
        // A folder that cannot be resolved is no error: the dialog then opens where it would by
        // itself.
        if (SUCCEEDED(SHCreateItemFromParsingName(request.initialFolder.c_str(), nullptr, IID_IShellItem,
                                                  folder.put_void()))) {
            dialog->SetFolder(folder.get());
        }
    }
    dialog->SetFileName(request.fileName.c_str());

    // Stays empty when the request has no choice, which the end of the function uses to tell the
    // two cases apart.
    ComPtr<IFileDialogCustomize> customize;
    if (request.choice) {
        if (FAILED(dialog->QueryInterface(IID_IFileDialogCustomize, customize.put_void()))) {
            return DialogOutcome::Unavailable;
        }
        customize->StartVisualGroup(kChoiceGroup, request.choice->label.c_str());
        customize->AddComboBox(kChoiceBox);
        for (std::size_t i = 0; i < request.choice->items.size(); ++i) {
            // The item's id is its index in the list, so `selected` and the id read back later are
            // both 0-based positions.
            customize->AddControlItem(kChoiceBox, static_cast<DWORD>(i), request.choice->items[i].c_str());
        }
        customize->SetSelectedControlItem(kChoiceBox, static_cast<DWORD>(request.choice->selected));
        customize->EndVisualGroup();
    }

    TypedName events;
    DWORD cookie = 0;
    // A failed Advise does not stop the dialog; `typed` then stays empty and the path is kept as
    // returned.
    const bool advised = SUCCEEDED(dialog->Advise(&events, &cookie));
    const HRESULT shown = dialog->Show(static_cast<HWND>(owner));
    // Ends the dialog's use of `events`, which is on this stack and is not kept alive by reference
    // counts.
    if (advised) dialog->Unadvise(cookie);
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return DialogOutcome::Cancelled;
    if (FAILED(shown)) return DialogOutcome::Unavailable;

    ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(item.put()))) return DialogOutcome::Cancelled;
    wchar_t* path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return DialogOutcome::Cancelled;
    result.fileName = path;
    CoTaskMemFree(path);
    // No default extension is set, so Windows adds none; Wine adds the file type's to a name typed without
    // it (docs/wine-notes.md). The name stays as the user typed it.
    // The name as typed, without the folders a typed path may hold.
    std::wstring_view name = events.typed;
    // A typed "C:\lists\mix" leaves "mix"; the colon covers a drive-relative name such as "C:mix".
    if (const std::size_t cut = name.find_last_of(L"\\/:"); cut != std::wstring_view::npos) name.remove_prefix(cut + 1);
    // Without a backslash rfind gives npos, and adding 1 wraps to 0, so the whole string counts as
    // the name.
    const std::size_t folderEnd = result.fileName.rfind(L'\\') + 1;
    const std::wstring_view saved = std::wstring_view(result.fileName).substr(folderEnd);
    // With "mix" typed and "C:\lists\mix.x" returned, folderEnd is 9, the saved name is longer and
    // has a dot at index 3, so the path is cut to 12 characters, "C:\lists\mix". With "mix.x"
    // typed the lengths are equal and nothing is cut.
    if (!name.empty() && saved.size() > name.size() && saved.starts_with(name) && saved[name.size()] == L'.') {
        result.fileName.resize(folderEnd + name.size());
    }
    // Taken after the cut, so that the title matches the final path.
    const std::size_t slash = result.fileName.rfind(L'\\');
    result.fileTitle = slash == std::wstring::npos ? result.fileName : result.fileName.substr(slash + 1);
    UINT type = 1;
    // Falls back to the filter the caller asked for when the dialog cannot tell.
    result.filterIndex = SUCCEEDED(dialog->GetFileTypeIndex(&type)) ? static_cast<int>(type) : request.filterIndex;
    DWORD chosen = 0;
    result.choice =
        customize && SUCCEEDED(customize->GetSelectedControlItem(kChoiceBox, &chosen)) ? static_cast<int>(chosen) : 0;
    return DialogOutcome::Chosen;
}

}  // namespace veltra::platform
