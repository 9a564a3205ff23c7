#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tags/TagFile.h"

// TagLib over any file's bytes, the kind found from the content as for a file of an unknown name: no crash,
// and what it gives is what a song can hold.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto tags = veltra::ReadSongTagsFromBytes(bytes);
    if (!tags) return 0;
    if (tags->lengthMs != veltra::SongTags::kNoLength && tags->sampleRate == 0) std::abort();
    if (tags->title.size() > size || tags->artist.size() > size || tags->album.size() > size) std::abort();
    return 0;
}
