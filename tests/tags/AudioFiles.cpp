#include "AudioFiles.h"

#include <fstream>
#include <stdexcept>

namespace veltra::test {
namespace {

// MPEG-1 Layer III bitrate index (ISO/IEC 11172-3, table of bitrate_index).
unsigned BitrateIndex(unsigned bitrate) {
    constexpr unsigned kRates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    for (unsigned i = 1; i < 15; ++i)
        if (kRates[i] == bitrate) return i;
    throw std::invalid_argument("no such MPEG-1 Layer III bitrate");
}

std::string Frame(unsigned bitrate) {
    // 144 * bitrate / sample rate bytes, without the padding byte.
    const unsigned size = 144 * bitrate * 1000 / kMpegSampleRate;
    std::string frame(size, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';                                         // MPEG-1, Layer III, no CRC
    frame[2] = static_cast<char>(BitrateIndex(bitrate) << 4);  // 44.1 kHz, no padding
    frame[3] = '\x00';                                         // stereo
    return frame;
}

void PutBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

}  // namespace

std::string SilentMpeg(unsigned frames, unsigned bitrate) {
    const std::string frame = Frame(bitrate);
    std::string bytes;
    bytes.reserve(frame.size() * frames);
    for (unsigned i = 0; i < frames; ++i) bytes += frame;
    return bytes;
}

std::string XingMpeg(unsigned claimedFrames, unsigned realFrames) {
    std::string first = Frame(128);
    // After the 4-byte header and 32 bytes of side information (MPEG-1, stereo).
    const std::size_t at = 4 + 32;
    first.replace(at, 4, "Xing");
    PutBigEndian32(first, at + 4, 0x3);  // the frame count and the byte count follow
    PutBigEndian32(first, at + 8, claimedFrames);
    PutBigEndian32(first, at + 12, claimedFrames * 417);
    return first + SilentMpeg(realFrames > 0 ? realFrames - 1 : 0);
}

std::string FlacStreamInfo(std::uint64_t samples, unsigned rate, unsigned channels) {
    std::string bytes = "fLaC";
    bytes += '\x80';  // the last metadata block, STREAMINFO
    bytes += std::string("\x00\x00\x22", 3);
    std::string info(34, '\0');
    info[0] = '\x10';  // smallest and largest block: 4096 samples
    info[2] = '\x10';
    // 20 bits of sample rate, 3 of channels less one, 5 of bits per sample less one, 36 of samples.
    const std::uint64_t packed = (static_cast<std::uint64_t>(rate) << 44) |
                                 (static_cast<std::uint64_t>(channels - 1) << 41) | (std::uint64_t{15} << 36) |
                                 (samples & 0xFFFFFFFFFull);
    for (int i = 0; i < 8; ++i) info[10 + i] = static_cast<char>(packed >> (56 - 8 * i));
    return bytes + info;
}

std::string Id3v1(const std::string& title, const std::string& artist) {
    std::string tag(128, '\0');
    tag.replace(0, 3, "TAG");
    tag.replace(3, std::min<std::size_t>(title.size(), 30), title.substr(0, 30));
    tag.replace(33, std::min<std::size_t>(artist.size(), 30), artist.substr(0, 30));
    tag[127] = '\xFF';  // no genre
    return tag;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace veltra::test
