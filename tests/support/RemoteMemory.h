#pragma once

// Memory inside another process, for the window messages whose arguments are pointers (a list view's
// item, a tree's item, a folder picker's path): what is sent must be readable by the receiving process.

#include <windows.h>

#include <cstddef>

namespace veltra::test {

class RemoteMemory {
public:
    RemoteMemory(DWORD pid, std::size_t size);
    ~RemoteMemory();
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    // The address in the other process; null when it could not be had.
    char* Address() const { return static_cast<char*>(address_); }
    bool Write(std::size_t offset, const void* data, std::size_t size) const;
    bool Read(std::size_t offset, void* data, std::size_t size) const;

private:
    HANDLE process_;
    void* address_ = nullptr;
};

}  // namespace veltra::test
