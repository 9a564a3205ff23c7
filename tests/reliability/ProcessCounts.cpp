/*
 * Measures a process from outside, given its id. CountsOf tries GetGuiResources first and turns to
 * the GDI handle table or a walk over the windows when that gives 0; for handles the order is
 * reversed, with the system-wide list first and GetProcessHandleCount only when the list can't be
 * read. Counts that could not be taken stay -1, while the memory figures fall back to 0. The type
 * number of registry keys is looked up once and kept for later calls.
 */
#include "ProcessCounts.h"

#include <psapi.h>
#include <winternl.h>

#include <utility>
#include <vector>

namespace veltra::reliability {
namespace {

// One cell of the GDI handle table, as Windows and Wine lay it out on 64-bit.
struct GdiCell {
    UINT64 object;
    ULONG owner;
    USHORT unique;
    UCHAR type;  // 0 for a free cell
    UCHAR extType;
    UINT64 user;
};
// The table is copied as raw memory, so the stride must match exactly: 8 + 4 + 2 + 1 + 1 + 8 = 24
// bytes.
static_assert(sizeof(GdiCell) == 24);
constexpr std::size_t kGdiCells = 0x10000;
constexpr std::size_t kPebGdiTable = 0xF8;  // PEB.GdiSharedHandleTable on 64-bit

// Follows the pointer in the process's PEB to the table, copies all 65,536 cells (1.5 MB) and
// counts those in use; -1 when a step fails.
long GdiFromTable(HANDLE process) {
    PROCESS_BASIC_INFORMATION basic{};
    ULONG length = 0;
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof(basic), &length) != 0) return -1;
    // An address in the other process: it may only go to ReadProcessMemory, never be dereferenced
    // here.
    void* table = nullptr;
    if (!ReadProcessMemory(process, static_cast<char*>(static_cast<void*>(basic.PebBaseAddress)) + kPebGdiTable, &table,
                           sizeof(table), nullptr) ||
        !table) {
        return -1;
    }
    std::vector<GdiCell> cells(kGdiCells);
    if (!ReadProcessMemory(process, table, cells.data(), cells.size() * sizeof(GdiCell), nullptr)) return -1;
    long used = 0;
    for (const GdiCell& cell : cells) used += cell.type != 0;
    return used;
}

struct WindowTally {
    DWORD pid;
    long count = 0;
};

BOOL CALLBACK TallyChild(HWND window, LPARAM param) {
    auto& tally = *reinterpret_cast<WindowTally*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == tally.pid) ++tally.count;
    return TRUE;
}

BOOL CALLBACK TallyTopLevel(HWND window, LPARAM param) {
    auto& tally = *reinterpret_cast<WindowTally*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != tally.pid) return TRUE;
    ++tally.count;
    // EnumChildWindows also reaches grandchildren, so TallyChild needs no recursion of its own.
    EnumChildWindows(window, TallyChild, param);
    return TRUE;
}

long WindowsOf(DWORD pid) {
    WindowTally tally{pid};
    EnumWindows(TallyTopLevel, reinterpret_cast<LPARAM>(&tally));
    // EnumWindows leaves out message-only windows. Each call continues after the window found
    // last, and null ends the walk.
    for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) != nullptr;) {
        TallyTopLevel(window, reinterpret_cast<LPARAM>(&tally));
    }
    return tally.count;
}

struct SystemHandle {
    ULONG pid;
    UCHAR type;
    UCHAR flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};

// The raw handle list of the whole system, or an empty buffer on failure.
std::vector<char> SystemHandles() {
    constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
    constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
    std::vector<char> buffer(1 << 20);
    ULONG length = 0;
    NTSTATUS status;
    while ((status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                              static_cast<ULONG>(buffer.size()), &length)) == kInfoLengthMismatch) {
        // The needed size can change between calls as handles come and go, so the buffer doubles
        // until the list fits: 1 MB, 2 MB, 4 MB.
        buffer.resize(buffer.size() * 2);
    }
    if (status != 0) buffer.clear();
    return buffer;
}

template <typename Visit>
void ForEachHandle(const std::vector<char>& list, Visit visit) {
    if (list.empty()) return;
    const ULONG count = *reinterpret_cast<const ULONG*>(list.data());
    // The count is a 4-byte ULONG, but the entries are pointer-aligned and start at offset 8 on
    // 64-bit.
    const auto* handles = reinterpret_cast<const SystemHandle*>(list.data() + sizeof(ULONG_PTR));
    for (ULONG i = 0; i < count; ++i) visit(handles[i]);
}

// The type number of registry keys in the system's handle list, found with a key of our own.
int RegistryKeyType() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
    // Stays -1 when the key isn't found; no entry's unsigned type equals that, so registry keys
    // would then count among the other handles.
    int type = -1;
    const DWORD self = GetCurrentProcessId();
    ForEachHandle(SystemHandles(), [&](const SystemHandle& h) {
        if (h.pid == self && reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(h.handle)) == key) type = h.type;
    });
    // Closed only after the list was taken, since the key must be open to appear in it.
    RegCloseKey(key);
    return type;
}

// Handles of the process from the system's handle list: all but registry keys, and the keys.
std::pair<long, long> HandlesFromSystemList(DWORD pid) {
    static const int keyType = RegistryKeyType();
    const std::vector<char> list = SystemHandles();
    if (list.empty()) return {-1, -1};
    long others = 0;
    long keys = 0;
    ForEachHandle(list, [&](const SystemHandle& h) {
        if (h.pid != pid) return;
        if (h.type == keyType)
            ++keys;
        else
            ++others;
    });
    return {others, keys};
}

PROCESS_MEMORY_COUNTERS MemoryOf(DWORD pid) {
    PROCESS_MEMORY_COUNTERS counters{};
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) return counters;
    GetProcessMemoryInfo(process, &counters, sizeof(counters));
    CloseHandle(process);
    return counters;
}

}  // namespace

ProcessCounts CountsOf(DWORD pid) {
    ProcessCounts counts;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) return counts;
    SetLastError(0);
    counts.gdiObjects = static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS));
    if (counts.gdiObjects == 0) counts.gdiObjects = GdiFromTable(process);
    counts.userObjects = static_cast<long>(GetGuiResources(process, GR_USEROBJECTS));
    if (counts.userObjects == 0) counts.userObjects = WindowsOf(pid);
    const auto [others, keys] = HandlesFromSystemList(pid);
    counts.handles = others;
    counts.registryKeys = keys;
    DWORD handles = 0;
    if (others < 0 && GetProcessHandleCount(process, &handles)) counts.handles = static_cast<long>(handles);
    CloseHandle(process);
    return counts;
}

bool UnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The peak covers the process's whole life and never falls, so a figure for one operation needs a
// fresh process.
std::size_t PeakWorkingSet(DWORD pid) { return MemoryOf(pid).PeakWorkingSetSize; }
std::size_t WorkingSet(DWORD pid) { return MemoryOf(pid).WorkingSetSize; }

}  // namespace veltra::reliability
