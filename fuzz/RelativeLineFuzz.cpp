#include <cstdlib>

#include "FuzzInput.h"
#include "playlist/Titles.h"
#include "playlistfiles/PlaylistWriter.h"

// The first character splits the input into a target and a stored path. The written line joined back to
// the target's folder must give the stored path again, whenever the line is relative.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = WideFromFuzz(data, size);
    if (text.empty()) return 0;
    const std::size_t split = text.find(text[0], 1);
    if (split == std::wstring::npos) return 0;
    const std::wstring target = text.substr(1, split - 1);
    const std::wstring path = text.substr(split + 1);
    const std::wstring base = veltra::GetPath(target);
    const std::wstring line = veltra::RelativeLine(path, base);
    if (line != path && base + line != path) std::abort();
    if (line.size() > path.size()) std::abort();
    return 0;
}
