#pragma once

// What another process holds, read from outside: memory, GDI and USER objects and kernel handles.
// Wine leaves GetGuiResources and GetProcessHandleCount unimplemented (they return 0), so where they do
// the counts come from the process's GDI handle table (named in its PEB), its windows and the system's
// handle list instead.

#include <windows.h>

#include <cstddef>

namespace veltra::reliability {

struct ProcessCounts {
    long gdiObjects = -1;
    long userObjects = -1;   // under Wine: the process's windows, hidden and message-only ones included
    long handles = -1;       // registry keys not included
    long registryKeys = -1;  // kept apart: Wine's open dialog leaves one open per confirmed dialog
    bool operator==(const ProcessCounts&) const = default;
};

ProcessCounts CountsOf(DWORD pid);
std::size_t PeakWorkingSet(DWORD pid);
// Whether this runs under Wine.
bool UnderWine();
std::size_t WorkingSet(DWORD pid);

}  // namespace veltra::reliability
