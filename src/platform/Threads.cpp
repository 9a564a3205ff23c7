/*
 * Lowers the calling thread's scheduling priority.
 */
#include "platform/Threads.h"

#include <windows.h>

namespace veltra::platform {

// GetCurrentThread's pseudo-handle needs no closing.
void RunThisThreadInBackground() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }

}  // namespace veltra::platform
