#pragma once

namespace veltra::platform {

// Lets the calling thread run behind the window's thread: background work that must not hold the
// window up when both share a processor.
void RunThisThreadInBackground();

}  // namespace veltra::platform
