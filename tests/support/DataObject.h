#pragma once

// What a drag source hands over: an OLE data object holding one format in an HGLOBAL, and the memory for
// a file list (CF_HDROP) or a text (CF_UNICODETEXT), as the shell makes them; and the clipboard as
// Explorer fills it and as a pasting program reads it.

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

namespace veltra::test {

// DROPFILES with wide names; the caller frees it (GlobalFree) once nothing uses it any more.
HGLOBAL FileList(const std::vector<std::wstring>& paths);
HGLOBAL Text(const std::wstring& text);

// Files on the clipboard the way Explorer puts them there (CF_HDROP only); false when it could not be opened.
bool PutFilesOnClipboard(const std::vector<std::wstring>& paths);

// What the clipboard holds as text and as a file list.
struct ClipboardSeen {
    std::wstring text;
    std::vector<std::wstring> files;
    bool operator==(const ClipboardSeen&) const = default;
};
ClipboardSeen ReadClipboard();

// One format, in an HGLOBAL that the object does not own; GetData hands out copies. Lives on its owner's
// stack: its reference count only counts.
class DataObject final : public IDataObject {
public:
    DataObject(CLIPFORMAT format, HGLOBAL data)
        : format_{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, data_(data) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    LONG refs_ = 1;
    FORMATETC format_;
    HGLOBAL data_;
};

}  // namespace veltra::test
