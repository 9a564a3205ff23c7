/*
 * Turns a song file, or a file's bytes in memory, into SongTags through TagLib. Both public
 * functions only set up a stream; ReadFrom does the reading for either, so the same rules decide
 * what counts as a song. It fills the tags first, then the audio properties, and gives nothing
 * when none of the values it tests was found.
 */
#include "tags/TagFile.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/tstring.h>

#include <algorithm>
#include <string>

namespace veltra {
namespace {

std::wstring Wide(const TagLib::String& text) { return text.isEmpty() ? std::wstring() : text.toWString(); }

// The number before any '/' ("3/12"); 0 when there is none.
unsigned LeadingNumber(const TagLib::String& text) {
    unsigned value = 0;
    for (const wchar_t c : text.toWString()) {
        if (c < L'0' || c > L'9') break;
        value = value * 10 + static_cast<unsigned>(c - L'0');
        // Tested after each digit, so value stays at or below 655359 and cannot wrap, however long
        // the text: "70000" gives 0.
        if (value > 65535) return 0;
    }
    return value;
}

std::optional<SongTags> ReadFrom(TagLib::IOStream& stream) {
    const TagLib::FileRef file(&stream, true, TagLib::AudioProperties::Average);
    if (file.isNull() || !file.file()->isValid()) return std::nullopt;
    SongTags tags;
    if (const TagLib::Tag* tag = file.tag()) {
        tags.title = Wide(tag->title());
        tags.artist = Wide(tag->artist());
        tags.album = Wide(tag->album());
        // SongInfoCache keeps track and year in 16 bits; a larger number becomes 0, not given,
        // instead of losing its high bits there.
        tags.track = tag->track() <= 65535 ? tag->track() : 0;
        tags.year = tag->year() <= 65535 ? tag->year() : 0;
        // TagLib's Tag has no album artist or disc, so they come from the property map, held here
        // while the iterators point into it.
        const TagLib::PropertyMap properties = file.file()->properties();
        if (const auto albumArtist = properties.find("ALBUMARTIST");
            albumArtist != properties.end() && !albumArtist->second.isEmpty())
            tags.albumArtist = Wide(albumArtist->second.front());
        if (const auto disc = properties.find("DISCNUMBER"); disc != properties.end() && !disc->second.isEmpty())
            tags.disc = LeadingNumber(disc->second.front());
    }
    // Properties without a sample rate found no audio stream (TagLib takes any bytes named .mp3 as MPEG).
    if (const TagLib::AudioProperties* audio = file.audioProperties(); audio && audio->sampleRate() > 0) {
        tags.lengthMs = static_cast<std::uint32_t>(std::max(0, audio->lengthInMilliseconds()));
        tags.bitrate = static_cast<unsigned>(std::max(0, audio->bitrate()));
        tags.sampleRate = static_cast<unsigned>(audio->sampleRate());
        tags.channels = static_cast<unsigned>(std::max(0, audio->channels()));
    }
    // A length of 0 differs from kNoLength, so an untagged file with an audio stream still counts
    // as a song.
    const bool nothing = tags.lengthMs == SongTags::kNoLength && tags.title.empty() && tags.artist.empty() &&
                         tags.album.empty() && tags.albumArtist.empty() && tags.track == 0 && tags.year == 0;
    if (nothing) return std::nullopt;
    return tags;
}

}  // namespace

std::optional<SongTags> ReadSongTags(const std::wstring& path) {
#ifdef _WIN32
    // TagLib's file names are wide on Windows: any path the system can open.
    TagLib::FileStream stream(path.c_str(), true);
#else
    TagLib::FileStream stream(TagLib::String(path).to8Bit(true).c_str(), true);
#endif
    if (!stream.isOpen()) return std::nullopt;
    // ReadFrom's FileRef only borrows the stream and is gone before the stream closes.
    return ReadFrom(stream);
}

std::optional<SongTags> ReadSongTagsFromBytes(std::string_view bytes) {
    TagLib::ByteVector data(bytes.data(), static_cast<unsigned>(bytes.size()));
    TagLib::ByteVectorStream stream(data);
    return ReadFrom(stream);
}

}  // namespace veltra
