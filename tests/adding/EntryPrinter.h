#pragma once

#include <ostream>

#include <gtest/gtest.h>

#include "playlist/Playlist.h"

namespace veltra {

// Readable failures: entries print as {title | path}.
inline void PrintTo(const Entry& entry, std::ostream* out) {
    *out << "{" << testing::PrintToString(entry.title) << " | " << testing::PrintToString(entry.path) << "}";
}

}  // namespace veltra
