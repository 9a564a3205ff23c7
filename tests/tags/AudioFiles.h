#pragma once

// Small audio files made by the tests themselves: silent MPEG-1 Layer III frames (44.1 kHz, stereo),
// with or without a Xing header, and a FLAC stream that is only its STREAMINFO. Tags are added with TagLib.

#include <cstdint>
#include <string>

namespace veltra::test {

inline constexpr unsigned kMpegSampleRate = 44100;
inline constexpr unsigned kMpegSamplesPerFrame = 1152;

// frames silent frames at bitrate kbit/s (32 to 320, a bitrate of MPEG-1 Layer III).
std::string SilentMpeg(unsigned frames, unsigned bitrate = 128);
// One frame carrying a Xing header that says the stream has frames frames of bytes bytes in all, then
// the rest of the frames silent (as an encoder writes a VBR file).
std::string XingMpeg(unsigned claimedFrames, unsigned realFrames = 3);
// A FLAC stream of samples samples at rate Hz, channels channels, 16 bits, without audio frames.
std::string FlacStreamInfo(std::uint64_t samples, unsigned rate = 44100, unsigned channels = 2);

// An ID3v1 tag (128 bytes) with these bytes as its title and artist, as an old tagger wrote them.
std::string Id3v1(const std::string& title, const std::string& artist);

void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace veltra::test
