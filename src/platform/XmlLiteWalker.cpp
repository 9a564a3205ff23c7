#include "platform/XmlLiteWalker.h"

#include <windows.h>

#include <initguid.h>  // IID_IXmlReader is defined in this file

#include <objidl.h>
#include <xmllite.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Handles.h"
#include "platform/Text.h"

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

std::wstring_view QualifiedName(IXmlReader& reader) {
    const WCHAR* name = nullptr;
    UINT length = 0;
    if (FAILED(reader.GetQualifiedName(&name, &length)) || !name) return {};
    return {name, length};
}

// Where a node stands in the text, to tell a closing that is in the text from one that is not.
struct TextPlace {
    UINT line = 0;
    UINT column = 0;
    bool operator==(const TextPlace&) const = default;
};

TextPlace PlaceOf(IXmlReader& reader) {
    TextPlace place;
    if (FAILED(reader.GetLineNumber(&place.line)) || FAILED(reader.GetLinePosition(&place.column))) return {};
    return place;
}

// The document's code units, read from its end: 16-bit units for UTF-16 (by its byte-order mark or its
// first character, '<'), bytes otherwise. Only ASCII is looked at, and the root element's name.
class DocumentEnd {
public:
    explicit DocumentEnd(std::string_view bytes) : bytes_(bytes) {
        if (bytes.starts_with("\xFF\xFE") || bytes.starts_with(std::string_view("<\0", 2))) {
            width_ = 2;
        } else if (bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0<", 2))) {
            width_ = 2;
            bigEndian_ = true;
        }
        end_ = bytes.size() / width_;
    }

    // Whether the text ends with the root element's end tag (or, for a root written as an empty-element
    // tag, with that tag's "/>"), followed by nothing but white space, comments and processing instructions.
    bool EndsWithRootClosed(std::wstring_view rootName, bool rootEmpty) {
        while (true) {
            SkipSpace();
            if (!EndsWith(L">")) return false;
            if (EndsWith(L"-->")) {
                if (!BackTo(L"<!--", end_ - 3)) return false;
            } else if (EndsWith(L"?>")) {
                if (!BackTo(L"<?", end_ - 2)) return false;
            } else {
                break;
            }
        }
        if (rootEmpty) return EndsWith(L"/>");
        --end_;  // the '>'
        SkipSpace();
        const std::size_t length = NameLength(rootName);
        if (length == 0 || end_ < length + 2) return false;
        const std::size_t name = end_ - length;
        return At(name - 2) == L'<' && At(name - 1) == L'/' && SameName(name, rootName);
    }

private:
    wchar_t At(std::size_t i) const {
        if (width_ == 1) return static_cast<unsigned char>(bytes_[i]);
        const auto first = static_cast<unsigned char>(bytes_[2 * i]);
        const auto second = static_cast<unsigned char>(bytes_[2 * i + 1]);
        return static_cast<wchar_t>(bigEndian_ ? (first << 8) | second : (second << 8) | first);
    }
    void SkipSpace() {
        while (end_ > 0 &&
               (At(end_ - 1) == L' ' || At(end_ - 1) == L'\t' || At(end_ - 1) == L'\r' || At(end_ - 1) == L'\n')) {
            --end_;
        }
    }
    bool Matches(std::size_t at, std::wstring_view text) const {
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (At(at + k) != text[k]) return false;
        }
        return true;
    }
    bool EndsWith(std::wstring_view text) const { return end_ >= text.size() && Matches(end_ - text.size(), text); }
    // Moves the end back to the last `start` that begins before `before`.
    bool BackTo(std::wstring_view start, std::size_t before) {
        for (std::size_t at = before; at-- > 0;) {
            if (at + start.size() <= before && Matches(at, start)) {
                end_ = at;
                return true;
            }
        }
        return false;
    }
    // The name in the document's units: as it is in UTF-16, its UTF-8 bytes otherwise.
    std::size_t NameLength(std::wstring_view name) const { return width_ == 2 ? name.size() : ToUtf8(name).size(); }
    bool SameName(std::size_t at, std::wstring_view name) const {
        if (width_ == 2) return Matches(at, name);
        const std::string bytes = ToUtf8(name);
        return bytes_.substr(at, bytes.size()) == bytes;
    }

    std::string_view bytes_;
    std::size_t width_ = 1;
    bool bigEndian_ = false;
    std::size_t end_ = 0;
};

}  // namespace

bool WalkXml(std::string_view bytes, XmlHandler& handler) {
    const CreateXmlReaderFn create = CreateReaderFunction();
    if (!create) return false;
    BytesStream stream(bytes);
    ComPtr<IXmlReader> reader;
    if (FAILED(create(IID_IXmlReader, reader.put_void(), nullptr))) return false;
    // Prohibiting document type declarations is XmlLite's default; it is set anyway because it is what keeps
    // an entity from expanding a small file into gigabytes. The depth bound keeps a file of a million nested
    // elements from growing the parser's stack of open elements without end. The walker counts the depth
    // itself, to kXmlMaxDepth exactly; the parser's bound, one deeper, only backs it (Wine's refuses an
    // element at its bound, where the documentation lets that many levels nest: docs/wine-notes.md).
    if (FAILED(reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit)) ||
        FAILED(reader->SetProperty(XmlReaderProperty_MaxElementDepth, kXmlMaxDepth + 1)) ||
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
    std::wstring rootName;
    bool rootEmpty = false;
    TextPlace rootStart;
    TextPlace rootEnd;
    while ((hr = reader->Read(&type)) == S_OK) {
        switch (type) {
        case XmlNodeType_Element: {
            if (open >= kXmlMaxDepth) return false;  // this element would nest one level too deep
            if (!sawRoot) {
                rootName = QualifiedName(*reader.get());
                rootEmpty = reader->IsEmptyElement() != FALSE;
                rootStart = PlaceOf(*reader.get());
            }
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
            if (open == 0) rootEnd = PlaceOf(*reader.get());
            break;
        case XmlNodeType_Text:
        case XmlNodeType_CDATA:
        case XmlNodeType_Whitespace: {
            const std::wstring_view text = Value(*reader.get());
            // Wine's XmlLite (8.0), its input ending inside a text, reports empty text nodes without end; a
            // document's text node is never empty.
            if (text.empty() && type != XmlNodeType_CDATA) return false;
            handler.Text(text);
            break;
        }
        default:
            break;
        }
    }
    // S_FALSE: the end of the input. Wine's XmlLite also ends so on a text without any element, and when the
    // input stops inside open elements it closes them itself, each at its start tag's place, and reports a
    // clean end; Windows' reports an error. A document has one root, closed in its text: by an end tag that
    // stands somewhere else than its start tag, last in the text but for comments, processing
    // instructions and white space.
    if (hr != S_FALSE || !sawRoot || open != 0) return false;
    if (!rootEmpty && rootStart.line != 0 && rootEnd == rootStart) return false;
    return DocumentEnd(bytes).EndsWithRootClosed(rootName, rootEmpty);
}

}  // namespace veltra::platform
