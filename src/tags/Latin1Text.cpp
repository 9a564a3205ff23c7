#include "tags/Latin1Text.h"

#ifdef _WIN32
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>

#include <string>
#include <string_view>

#include "platform/Text.h"
#endif

namespace veltra {
namespace {

constexpr unsigned kLatin1CodePage = 1252;
constexpr unsigned kIso8859_1CodePage = 28591;
constexpr unsigned kUtf8CodePage = 65001;

#ifdef _WIN32
TagLib::String FromAnsiCodePage(const TagLib::ByteVector& data) {
    const std::string_view bytes(data.data(), data.size());
    const std::wstring text = platform::FromAnsi(bytes.substr(0, bytes.find('\0')));
    return TagLib::String(text);
}

class AnsiId3v1Text final : public TagLib::ID3v1::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        return FromAnsiCodePage(data).stripWhiteSpace();
    }
};

class AnsiId3v2Text final : public TagLib::ID3v2::Latin1StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override { return FromAnsiCodePage(data); }
};
#endif

}  // namespace

Latin1TagText Latin1TagTextFor(unsigned ansiCodePage) {
    switch (ansiCodePage) {
    case kLatin1CodePage:
    case kIso8859_1CodePage:
    // A system whose code page is UTF-8 wrote no tag in it as Latin-1: such text is from elsewhere, and
    // Latin-1 is the better guess.
    case kUtf8CodePage:
    case 0:
        return Latin1TagText::Latin1;
    default:
        return Latin1TagText::AnsiCodePage;
    }
}

void ReadLatin1TagsByCodePage() {
#ifdef _WIN32
    // TagLib keeps the handlers by pointer for the rest of the run; null gives back its own (Latin-1).
    static const AnsiId3v1Text id3v1;
    static const AnsiId3v2Text id3v2;
    const bool ansi = Latin1TagTextFor(platform::AnsiCodePage()) == Latin1TagText::AnsiCodePage;
    TagLib::ID3v1::Tag::setStringHandler(ansi ? &id3v1 : nullptr);
    TagLib::ID3v2::Tag::setLatin1StringHandler(ansi ? &id3v2 : nullptr);
#endif
}

}  // namespace veltra
