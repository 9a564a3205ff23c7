#pragma once

// An XML document as a plain series of events, so that what a format makes of its elements is written
// and tested without the parser behind it (XmlLiteWalker.h on Windows).

#include <functional>
#include <span>
#include <string_view>

namespace veltra {

struct XmlAttribute {
    std::wstring_view name;   // local name, without a namespace prefix
    std::wstring_view value;  // entities and character references already replaced
};

class XmlHandler {
public:
    // Names are local names, without a namespace prefix. The views last until the call returns.
    virtual void StartElement(std::wstring_view name, std::span<const XmlAttribute> attributes) = 0;
    // Text and CDATA inside the element opened last; one run of text may come in several pieces.
    virtual void Text(std::wstring_view text) = 0;
    virtual void EndElement() = 0;

protected:
    ~XmlHandler() = default;
};

// Walks a whole document's bytes, calling the handler for every element in order. False when the bytes
// are not a well-formed document (the handler may have seen part of it by then).
using XmlWalker = std::function<bool(std::string_view bytes, XmlHandler& handler)>;

}  // namespace veltra
