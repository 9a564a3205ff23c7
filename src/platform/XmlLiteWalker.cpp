#include "platform/XmlLiteWalker.h"

#include <windows.h>

#include <initguid.h>  // IID_IXmlReader is defined in this file

#include <objidl.h>
#include <xmllite.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Handles.h"

namespace veltra::platform {
namespace {

// MinGW ships no import library for xmllite.dll; it is part of every Windows since XP SP3 (and of Wine),
// so it is taken from the system folder when first needed.
using CreateXmlReaderFn = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

CreateXmlReaderFn CreateReaderFunction() {
    static const CreateXmlReaderFn create = [] {
        HMODULE module = LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        FARPROC proc = module ? GetProcAddress(module, "CreateXmlReader") : nullptr;
        return reinterpret_cast<CreateXmlReaderFn>(reinterpret_cast<void*>(proc));
    }();
    return create;
}

// The document's bytes as a stream, read where they lie: a copy of a 50 MB playlist would cost as much
// memory again. It lives on the walker's stack and outlives the reader, which is released first.
class BytesStream final : public ISequentialStream {
public:
    explicit BytesStream(std::string_view bytes) : bytes_(bytes) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_ISequentialStream) {
            *object = static_cast<ISequentialStream*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override {
        const std::size_t n = bytes_.size() < size ? bytes_.size() : size;
        std::memcpy(buffer, bytes_.data(), n);
        bytes_.remove_prefix(n);
        if (read) *read = static_cast<ULONG>(n);
        return n < size ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }

private:
    std::string_view bytes_;
};

std::wstring_view LocalName(IXmlReader& reader) {
    const WCHAR* name = nullptr;
    UINT length = 0;
    if (FAILED(reader.GetLocalName(&name, &length)) || !name) return {};
    return {name, length};
}

std::wstring_view Value(IXmlReader& reader) {
    const WCHAR* value = nullptr;
    UINT length = 0;
    if (FAILED(reader.GetValue(&value, &length)) || !value) return {};
    return {value, length};
}

}  // namespace

bool WalkXml(std::string_view bytes, XmlHandler& handler) {
    const CreateXmlReaderFn create = CreateReaderFunction();
    if (!create) return false;
    BytesStream stream(bytes);
    ComPtr<IXmlReader> reader;
    if (FAILED(create(IID_IXmlReader, reader.put_void(), nullptr))) return false;
    // Prohibiting document type declarations is XmlLite's default; it is set anyway because it is what keeps
    // an entity from expanding a small file into gigabytes. The depth bound keeps a file of a million nested
    // elements from growing the parser's stack of open elements without end.
    if (FAILED(reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit)) ||
        FAILED(reader->SetProperty(XmlReaderProperty_MaxElementDepth, kXmlMaxDepth)) ||
        FAILED(reader->SetInput(&stream))) {
        return false;
    }

    // The element's name and its attributes are copied: the reader's own buffers move on as it moves
    // from attribute to attribute. The buffers are reused from element to element.
    std::wstring name;
    std::vector<std::wstring> texts;
    std::vector<XmlAttribute> attributes;
    XmlNodeType type = XmlNodeType_None;
    HRESULT hr = S_OK;
    bool sawRoot = false;
    std::size_t open = 0;
    while ((hr = reader->Read(&type)) == S_OK) {
        switch (type) {
        case XmlNodeType_Element: {
            name = LocalName(*reader.get());
            const bool empty = reader->IsEmptyElement() != FALSE;
            std::size_t count = 0;
            for (HRESULT at = reader->MoveToFirstAttribute(); at == S_OK; at = reader->MoveToNextAttribute()) {
                if (texts.size() < 2 * (count + 1)) texts.resize(2 * (count + 1));
                texts[2 * count] = LocalName(*reader.get());
                texts[2 * count + 1] = Value(*reader.get());
                ++count;
            }
            attributes.clear();
            for (std::size_t i = 0; i < count; ++i) attributes.push_back({texts[2 * i], texts[2 * i + 1]});
            handler.StartElement(name, attributes);
            sawRoot = true;
            if (empty) {
                handler.EndElement();
            } else {
                ++open;
            }
            break;
        }
        case XmlNodeType_EndElement:
            handler.EndElement();
            if (open > 0) --open;
            break;
        case XmlNodeType_Text:
        case XmlNodeType_CDATA:
        case XmlNodeType_Whitespace:
            handler.Text(Value(*reader.get()));
            break;
        default:
            break;
        }
    }
    // S_FALSE: the end of the input. Wine's XmlLite also ends so on a text without any element and, at
    // least in Wine 8, when the input stops inside an open element; a document has one root, closed.
    return hr == S_FALSE && sawRoot && open == 0;
}

}  // namespace veltra::platform
