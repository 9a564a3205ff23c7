#include <cstdlib>

#include "FuzzInput.h"
#include "playlist/Titles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = WideFromFuzz(data, size);
    const std::wstring title = veltra::GetTitle(text);
    // A title is never longer than the text it came from and never starts with a space.
    if (title.size() > text.size() || (!title.empty() && title.front() == L' ')) std::abort();
    if (veltra::IsPic(text) && text.size() < 4) std::abort();
    const std::wstring folder = veltra::GetPath(text);
    if (text.compare(0, folder.size(), folder) != 0) std::abort();
    return 0;
}
