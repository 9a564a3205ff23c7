#pragma once

#include <cstdint>

namespace veltra::platform {

// 64 bits from the system's random source (the one that seeds its keys), for Shuffle: every start and
// every shuffle orders the list differently.
std::uint64_t RandomSeed();

}  // namespace veltra::platform
