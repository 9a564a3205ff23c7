#include "platform/Random.h"

#include <windows.h>
#include <bcrypt.h>

#include <chrono>

namespace veltra::platform {

std::uint64_t RandomSeed() {
    std::uint64_t seed = 0;
    if (BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&seed), sizeof(seed), BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0)
        return seed;
    // Never seen to fail; a shuffle still differs from the last one by the clock.
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace veltra::platform
