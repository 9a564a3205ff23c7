/*
 * Packs file lists and text into movable global memory, exchanges them with the clipboard, and
 * offers one such block through IDataObject. FileList and Text hand a block to their caller;
 * PutFilesOnClipboard passes its block on to the clipboard. A DataObject only borrows its block,
 * so GetData duplicates it with Copy and the original can serve many requests.
 */
#include "support/DataObject.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

namespace veltra::test {

HGLOBAL FileList(const std::vector<std::wstring>& paths) {
    // Counts one extra null, because a second null after the last path ends the list. For C:\a and
    // C:\bc this gives 1 + 5 + 6 = 12 characters.
    std::size_t chars = 1;
    for (const auto& p : paths) chars += p.size() + 1;
    // The zero fill supplies that closing null and leaves the header fields not set below at zero.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(drop + 1);
    for (const auto& p : paths) {
        std::memcpy(text, p.c_str(), (p.size() + 1) * sizeof(wchar_t));
        text += p.size() + 1;
    }
    GlobalUnlock(memory);
    return memory;
}

HGLOBAL Text(const std::wstring& text) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    return memory;
}

bool PutFilesOnClipboard(const std::vector<std::wstring>& paths) {
    HGLOBAL memory = FileList(paths);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool put = SetClipboardData(CF_HDROP, memory) != nullptr;  // the clipboard owns it from here
    if (!put) GlobalFree(memory);
    CloseClipboard();
    return put;
}

ClipboardSeen ReadClipboard() {
    ClipboardSeen seen;
    if (!OpenClipboard(nullptr)) return seen;
    // The clipboard keeps ownership of the handles it returns, so the contents are copied out and
    // nothing is freed.
    if (HANDLE text = GetClipboardData(CF_UNICODETEXT)) {
        seen.text = static_cast<const wchar_t*>(GlobalLock(text));
        GlobalUnlock(text);
    }
    if (auto drop = static_cast<HDROP>(GetClipboardData(CF_HDROP))) {
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t name[MAX_PATH] = {};
            DragQueryFileW(drop, i, name, MAX_PATH);
            seen.files.emplace_back(name);
        }
    }
    CloseClipboard();
    return seen;
}

namespace {

HGLOBAL Copy(HGLOBAL source) {
    const SIZE_T size = GlobalSize(source);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(copy), GlobalLock(source), size);
    GlobalUnlock(copy);
    GlobalUnlock(source);
    return copy;
}

}  // namespace

HRESULT DataObject::QueryInterface(REFIID iid, void** object) {
    if (iid == IID_IUnknown || iid == IID_IDataObject) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT DataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = Copy(data_);
    // With no release object named, the receiver frees the copy itself through ReleaseStgMedium.
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT DataObject::QueryGetData(FORMATETC* format) {
    // tymed is a set of bits, so a request that lists HGLOBAL among other media still matches.
    // Aspect and index are not compared.
    return format->cfFormat == format_.cfFormat && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
}

HRESULT DataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT DataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    return SHCreateStdEnumFmtEtc(1, &format_, formats);
}

}  // namespace veltra::test
