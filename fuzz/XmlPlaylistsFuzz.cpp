#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "playlistfiles/XmlPlaylists.h"

// The XSPF, WPL and ASX rules on any series of XML events: the first byte picks the kind, the rest is read as
// operations (open an element with attributes, text, close). No crash, no song without a path, and never
// more songs than the elements that may name one.
namespace {

const wchar_t* const kNames[] = {L"playlist", L"trackList", L"track", L"location", L"smil", L"body",      L"seq",
                                 L"media",    L"ASX",       L"Entry", L"ref",      L"REF",  L"extension", L"x"};
const wchar_t* const kAttributes[] = {L"src", L"href", L"HREF", L"Href", L"tid"};

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool More() const { return at < size; }
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::wstring Text() {
        std::wstring text;
        for (std::size_t n = Byte() % 24; n > 0 && More(); --n) text.push_back(static_cast<wchar_t>(Byte()));
        return text;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    using veltra::PlaylistKind;
    static const PlaylistKind kinds[] = {PlaylistKind::Xspf, PlaylistKind::Wpl, PlaylistKind::Asx};
    veltra::XmlPlaylistSongs songs(kinds[data[0] % 3], data[0] & 0x80 ? L"C:\\Lists\\" : L"");
    Reader in{data + 1, size - 1};
    std::size_t opened = 0;
    while (in.More()) {
        switch (in.Byte() % 3) {
        case 0: {
            const std::wstring name = kNames[in.Byte() % std::size(kNames)];
            std::vector<std::wstring> texts;
            for (int n = in.Byte() % 3; n > 0; --n) {
                texts.push_back(kAttributes[in.Byte() % std::size(kAttributes)]);
                texts.push_back(in.Text());
            }
            std::vector<veltra::XmlAttribute> attributes;
            for (std::size_t i = 0; i + 1 < texts.size(); i += 2) attributes.push_back({texts[i], texts[i + 1]});
            songs.StartElement(name, attributes);
            ++opened;
            break;
        }
        case 1:
            songs.Text(in.Text());
            break;
        default:
            songs.EndElement();
            break;
        }
    }
    const veltra::SongStore store = songs.Take();
    if (store.Size() > opened) std::abort();
    for (std::size_t i = 0; i < store.Size(); ++i) {
        if (store.Path(i).empty()) std::abort();
    }
    return 0;
}
