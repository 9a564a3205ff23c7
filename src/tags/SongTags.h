#pragma once

#include <cstdint>
#include <string>

namespace veltra {

// What a song's file says of it: its tags and its audio properties. A number the file does not give is 0,
// a text it does not give is empty.
struct SongTags {
    static constexpr std::uint32_t kNoLength = 0xFFFFFFFF;

    std::wstring title;
    std::wstring artist;
    std::wstring album;
    std::wstring albumArtist;
    unsigned track = 0;
    unsigned disc = 0;
    unsigned year = 0;
    std::uint32_t lengthMs = kNoLength;  // kNoLength: the file gives no audio properties
    unsigned bitrate = 0;                // kbit/s
    unsigned sampleRate = 0;             // Hz
    unsigned channels = 0;
};

}  // namespace veltra
