/*
 * Holds a block of memory in another process for the object's lifetime; if the process cannot be
 * opened or the block not allocated, the address stays null and Write and Read return false.
 */
#include "support/RemoteMemory.h"

namespace veltra::test {

RemoteMemory::RemoteMemory(DWORD pid, std::size_t size)
    : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid)) {
    if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteMemory::~RemoteMemory() {
    // MEM_RELEASE requires size 0, and the handle must still be open.
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
}

bool RemoteMemory::Write(std::size_t offset, const void* data, std::size_t size) const {
    return address_ && WriteProcessMemory(process_, Address() + offset, data, size, nullptr);
}

bool RemoteMemory::Read(std::size_t offset, void* data, std::size_t size) const {
    return address_ && ReadProcessMemory(process_, Address() + offset, data, size, nullptr);
}

}  // namespace veltra::test
