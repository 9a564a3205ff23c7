#pragma once

// Decoders for two Windows code pages, so that the reader's ANSI fallback can be tested on any host the
// way a Western and a Cyrillic Windows would read the same bytes.

#include <string>
#include <string_view>

namespace veltra::test {

std::wstring FromCp1252(std::string_view bytes);
std::wstring FromCp1251(std::string_view bytes);

}  // namespace veltra::test
