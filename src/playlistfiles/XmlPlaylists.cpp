#include "playlistfiles/XmlPlaylists.h"

#include <string>
#include <utility>

#include "playlist/PathText.h"
#include "playlistfiles/Locations.h"
#include "playlistfiles/TextDecoding.h"

namespace veltra {
namespace {

std::wstring_view TrimXmlSpace(std::wstring_view text) {
    constexpr std::wstring_view kSpace = L" \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::wstring_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The encoding named in the XML declaration at the start, upper-cased; empty when there is none.
std::string DeclaredEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (!bytes.starts_with("<?xml")) return {};
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos) return {};
    const std::size_t quote = declaration.find_first_of("\"'", key);
    if (quote == std::string_view::npos) return {};
    const std::size_t end = declaration.find(declaration[quote], quote + 1);
    if (end == std::string_view::npos) return {};
    std::string name(declaration.substr(quote + 1, end - quote - 1));
    for (char& c : name) c = UpperAscii(c);
    return name;
}

bool IsUtf8Name(const std::string& encoding) { return encoding == "UTF-8" || encoding == "UTF8"; }

// Whether the bytes are in the encoding the document says, as far as the parsers differ on it. A document
// without a UTF-16 byte-order mark and without a declared encoding other than UTF-8 is UTF-8, and bytes that
// are not UTF-8 make it not well-formed: Windows' XmlLite stops at them, Wine's puts U+FFFD in their place.
// UTF-16 without a mark must say so in its declaration; one that declares UTF-8 is a fatal error to XML
// that Wine's XmlLite reads anyway.
bool InDeclaredEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    if (bytes.starts_with(std::string_view("<\0", 2)) || bytes.starts_with(std::string_view("\0<", 2))) {
        std::string narrow;
        for (char c : bytes.substr(0, 512)) {
            if (c != '\0') narrow.push_back(c);
        }
        const std::string encoding = DeclaredEncoding(narrow);
        return !encoding.empty() && !IsUtf8Name(encoding);
    }
    const std::string encoding = DeclaredEncoding(bytes);
    if (!encoding.empty() && !IsUtf8Name(encoding)) return true;
    return IsValidUtf8(bytes);
}

std::optional<SongStore> ReadXml(PlaylistKind kind, std::string_view bytes, std::wstring_view baseFolder,
                                 const PlaylistDecoders& decoders) {
    if (!decoders.walkXml || !InDeclaredEncoding(bytes)) return std::nullopt;
    XmlPlaylistSongs songs(kind, baseFolder);
    if (!decoders.walkXml(bytes, songs)) return std::nullopt;
    return songs.Take();
}

}  // namespace

// ASX files in the wild write <ASX>, <Entry> and <REF HREF=...> alike; XML names are otherwise exact.
bool XmlPlaylistSongs::Named(std::wstring_view name, std::wstring_view expected) const {
    return kind_ == PlaylistKind::Asx ? EqualsNoCaseAscii(name, expected) : name == expected;
}

bool XmlPlaylistSongs::ParentNamed(std::wstring_view expected) const {
    return !open_.empty() && Named(open_.back(), expected);
}

void XmlPlaylistSongs::StartElement(std::wstring_view name, std::span<const XmlAttribute> attributes) {
    switch (kind_) {
    case PlaylistKind::Xspf:
        if (Named(name, L"track")) songTaken_ = false;
        if (Named(name, L"location") && ParentNamed(L"track") && !songTaken_) {
            inLocation_ = true;
            text_.clear();
        }
        break;
    case PlaylistKind::Wpl:
        if (Named(name, L"media")) {
            for (const XmlAttribute& attribute : attributes) {
                if (!Named(attribute.name, L"src")) continue;
                const std::wstring_view src = TrimXmlSpace(attribute.value);
                if (!src.empty()) AddLocation(songs_, src, base_, joined_);
                break;
            }
        }
        break;
    case PlaylistKind::Asx:
        if (Named(name, L"entry")) songTaken_ = false;
        if (Named(name, L"ref") && ParentNamed(L"entry") && !songTaken_) {
            for (const XmlAttribute& attribute : attributes) {
                if (!Named(attribute.name, L"href")) continue;
                const std::wstring_view href = TrimXmlSpace(attribute.value);
                if (!href.empty()) {
                    AddLocation(songs_, href, base_, joined_);
                    songTaken_ = true;
                }
                break;
            }
        }
        break;
    default:
        break;
    }
    open_.emplace_back(name);
}

void XmlPlaylistSongs::Text(std::wstring_view text) {
    if (inLocation_) text_ += text;
}

void XmlPlaylistSongs::EndElement() {
    if (open_.empty()) return;
    open_.pop_back();
    if (inLocation_) {
        inLocation_ = false;
        const std::wstring_view location = TrimXmlSpace(text_);
        if (!location.empty()) {
            AddXspfLocation(location);
            songTaken_ = true;
        }
    }
}

void XmlPlaylistSongs::AddXspfLocation(std::wstring_view text) {
    // A location is a URI; a Windows path written by a program that ignored that (a drive, a leading
    // backslash) is taken as it stands, as in every other kind.
    const bool drive = text.size() >= 2 && text[1] == L':' && !IsUrlLocation(text);
    if (StartsWithNoCaseAscii(text, L"FILE:") || IsUrlLocation(text) || drive || text.front() == L'\\') {
        AddLocation(songs_, text, base_, joined_);
        return;
    }
    std::wstring path = PercentDecode(text);
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    AddLocation(songs_, path, base_, joined_);
}

std::optional<SongStore> ReadXspf(std::string_view bytes, std::wstring_view baseFolder,
                                  const PlaylistDecoders& decoders) {
    return ReadXml(PlaylistKind::Xspf, bytes, baseFolder, decoders);
}

std::optional<SongStore> ReadWpl(std::string_view bytes, std::wstring_view baseFolder,
                                 const PlaylistDecoders& decoders) {
    return ReadXml(PlaylistKind::Wpl, bytes, baseFolder, decoders);
}

std::optional<SongStore> ReadAsx(std::string_view bytes, std::wstring_view baseFolder,
                                 const PlaylistDecoders& decoders) {
    return ReadXml(PlaylistKind::Asx, bytes, baseFolder, decoders);
}

}  // namespace veltra
