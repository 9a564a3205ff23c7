#pragma once

// Starting and ending other processes, and the Unix side of Wine for what Windows has no call for.

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

namespace veltra::test {

// A process this one started; ended by force at the end if it still runs.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { End(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts exe with the arguments (already quoted as needed) in folder (its own folder when empty), its
    // window shown as show asks (SW_SHOWDEFAULT: as the program chooses). False when it could not start.
    bool Start(const std::wstring& exe, const std::wstring& arguments = L"", const std::wstring& folder = L"",
               int show = SW_SHOWDEFAULT);
    bool Started() const { return process_ != nullptr; }
    bool Running() const;
    HANDLE Handle() const { return process_; }
    DWORD Pid() const { return pid_; }
    // Waits for it to end: its exit code, or nothing on timeout.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout) const;
    // Ends it by force when it still runs, waits for it and lets it go.
    void End(UINT exitCode = 99);

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// A Unix path as Wine names it in Windows (the Unix root is drive Z:).
std::wstring WindowsPathOf(const char* unixPath);
// The folder of this executable, with its trailing backslash.
std::wstring ExecutableFolder();

// The path as the Unix side names it (Wine), or empty outside Wine.
std::string UnixPath(const std::wstring& windowsPath);
// The Unix path in single quotes, for a shell command line.
std::wstring ShellQuoted(const std::wstring& windowsPath);
// Runs a Unix command line through Wine and returns its exit code (-1 when it could not start or did not
// end within a minute).
int RunUnix(const std::wstring& commandLine);

}  // namespace veltra::test
