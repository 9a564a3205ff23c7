#include "platform/Win32FileDialog.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/Files.h"
#include "platform/ItemSaveDialog.h"

namespace veltra::platform {

namespace {

// Room for any path Windows accepts (32,767 characters) and its terminator.
constexpr DWORD kNameBufferSize = 32768;

// "Desc|*.x|All|*.*" -> "Desc\0*.x\0All\0*.*\0\0", the form the dialogs take.
std::wstring NulSeparatedFilter(const std::wstring& filter) {
    std::wstring out = filter;
    for (wchar_t& c : out) {
        if (c == L'|') c = L'\0';
    }
    out.push_back(L'\0');
    out.push_back(L'\0');
    return out;
}

}  // namespace

std::optional<FileDialogResult> Win32FileDialog::ShowOpen(const FileDialogRequest& request) {
    return Show(request, false);
}

std::optional<FileDialogResult> Win32FileDialog::ShowSave(const FileDialogRequest& request) {
    if (request.choice) {
        FileDialogResult result;
        const CurrentFolderKept currentFolder;
        switch (ShowItemSaveDialog(owner_, request, result)) {
        case DialogOutcome::Chosen:
            return result;
        case DialogOutcome::Cancelled:
            return std::nullopt;
        case DialogOutcome::Unavailable:
            break;
        }
    }
    // The old dialog has no room for the choice: it stands as it was offered.
    auto result = Show(request, true);
    if (result && request.choice) result->choice = request.choice->selected;
    return result;
}

std::optional<FileDialogResult> Win32FileDialog::Show(const FileDialogRequest& request, bool save) {
    const std::wstring filter = NulSeparatedFilter(request.filter);
    std::vector<wchar_t> name(kNameBufferSize, L'\0');
    request.fileName.copy(name.data(), std::min<std::size_t>(request.fileName.size(), kNameBufferSize - 1));

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner_;
    ofn.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(request.filterIndex);
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = kNameBufferSize;
    ofn.lpstrInitialDir = request.initialFolder.empty() ? nullptr : request.initialFolder.c_str();
    ofn.lpstrTitle = request.title.empty() ? nullptr : request.title.c_str();
    // A typed name of a file that does not exist is accepted, an existing one is replaced without a
    // question, and no extension is added: the commands decide what such names mean.
    ofn.Flags = OFN_HIDEREADONLY | OFN_EXPLORER;

    // Both dialogs may leave the chosen file's folder the current one, which the user then could not rename
    // or remove while the program runs; OFN_NOCHANGEDIR would keep it only for the Save dialog (documented
    // as having no effect on the Open dialog), so the folder is put back for both.
    const CurrentFolderKept currentFolder;
    const BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    if (!ok) return std::nullopt;

    FileDialogResult result;
    result.fileName = name.data();
    result.fileTitle =
        ofn.nFileOffset < result.fileName.size() ? result.fileName.substr(ofn.nFileOffset) : std::wstring();
    result.filterIndex = static_cast<int>(ofn.nFilterIndex);
    return result;
}

}  // namespace veltra::platform
