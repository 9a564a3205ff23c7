#pragma once

// The running copy of the program for this user in this session, and handing it what a later start was
// given.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Handles.h"
#include "platform/WindowHandle.h"

namespace veltra::platform {

// A named mutex in the session's namespace, named for the user, held for the whole run.
class RunningInstance {
public:
    // What opening (or creating) the named mutex gave: the handle, or null, and the thread's last error.
    struct Opened {
        void* handle = nullptr;
        unsigned long error = 0;
    };
    // Creates the mutex, or opens the one that exists, asking for SYNCHRONIZE only (CreateMutexExW).
    static Opened CreateOrOpen(const std::wstring& fullName);

    // open: CreateOrOpen, or for a test an answer as Windows gives it.
    explicit RunningInstance(const std::wstring& name, Opened (*open)(const std::wstring&) = CreateOrOpen);
    // True when no other copy of the program of this user in this session held it before, also one run as
    // administrator, whose mutex this copy may not open.
    bool First() const { return first_; }
    // The mutex's full name for this user in this session.
    static std::wstring MutexName(const std::wstring& name);

private:
    UniqueKernelHandle mutex_;
    bool first_ = true;
};

// The program's arguments (without the program itself): whether there were any, and those that name
// existing files or folders, as full paths, in order. Arguments that name nothing are left out.
struct PathArguments {
    bool given = false;
    std::vector<std::wstring> existing;
};
PathArguments ReadPathArguments();
bool IsFolder(const std::wstring& path);

// The first top-level window of this class that belongs to a process of this user in this session,
// waiting up to timeoutMs for one to appear (the first copy may still be starting).
WindowHandle FindOwnWindow(const wchar_t* windowClass, unsigned timeoutMs);

// Whether the window belongs to a process of this user in this session.
bool IsOwnUsersWindow(WindowHandle window);

// Lets WM_COPYDATA from processes of a lower integrity level reach the window (a copy run as administrator
// and a later start run normally).
void AcceptCopyDataFromLowerIntegrity(WindowHandle window);

// Sends the bytes as WM_COPYDATA with the tag from a window of this process, so the receiver can check
// where they came from; true when the receiver took them. Lets the receiver come to the front.
bool SendCopyData(WindowHandle target, std::uintptr_t tag, const void* data, std::size_t bytes);

}  // namespace veltra::platform
