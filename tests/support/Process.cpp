/*
 * Keeps one child process per object through its handle, and gives Windows code a way to the Unix
 * side of Wine. Start ends whatever the object held before, so an object can be used again.
 * WindowsPathOf works on the text alone, while UnixPath asks Wine and gives an empty string when
 * kernel32 lacks the export. ShellQuoted builds on UnixPath, and RunUnix on ShellQuoted.
 */
#include "support/Process.h"

#include <cstdlib>

#include "support/Bytes.h"
#include "support/Wait.h"

namespace veltra::test {

bool ChildProcess::Start(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder, int show) {
    End();
    // CreateProcessW may write into its command line, so this is a string of its own. The quotes
    // keep a path with spaces together as the first argument.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    // C:\a\b.exe gives C:\a\. Without a backslash rfind gives npos, npos + 1 is 0, and the empty
    // result makes the child inherit the current folder.
    const std::wstring directory = folder.empty() ? exe.substr(0, exe.rfind(L'\\') + 1) : folder;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (show != SW_SHOWDEFAULT) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(show);
    }
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &info))
        return false;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
    return true;
}

bool ChildProcess::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) const {
    if (!process_ || WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

void ChildProcess::End(UINT exitCode) {
    if (!process_) return;
    if (Running()) TerminateProcess(process_, exitCode);
    // TerminateProcess returns before the process is gone, so its end is awaited, for 5 seconds at
    // most.
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
    process_ = nullptr;
    pid_ = 0;
}

std::wstring WindowsPathOf(const char* unixPath) {
    std::wstring path = L"Z:";
    // Each byte becomes one character, which holds for ASCII: /home/x gives Z:\home\x.
    for (const char* c = unixPath; *c; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    return path;
}

std::wstring ExecutableFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring exe = path;
    return exe.substr(0, exe.rfind(L'\\') + 1);
}

std::string UnixPath(const std::wstring& windowsPath) {
    using Convert = char*(CDECL*)(LPCWSTR);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return {};
    char* unix = convert(windowsPath.c_str());
    if (!unix) return {};
    std::string result = unix;
    // Wine allocates the name on the process heap and leaves freeing it to the caller.
    HeapFree(GetProcessHeap(), 0, unix);
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

std::wstring ShellQuoted(const std::wstring& windowsPath) {
    const std::string unix = UnixPath(windowsPath);
    return L"'" + std::wstring(unix.begin(), unix.end()) + L"'";
}

int RunUnix(const std::wstring& commandLine) {
    // Wine starts a Unix program without a process to wait on: the command leaves its exit code in a
    // file when it is done.
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    static int serial = 0;
    const std::wstring done = std::wstring(temp) + L"veltra-unix-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++serial) + L".done";
    // A file left by an earlier process with the same id would be read as this command's result.
    DeleteFileW(done.c_str());
    const std::wstring partial = done + L".part";
    // The code is written under another name and then moved, so the awaited file never appears
    // half written.
    std::wstring line = L"/bin/sh -c \"(" + commandLine + L"); echo $? > " + ShellQuoted(partial) + L" && mv " +
                        ShellQuoted(partial) + L" " + ShellQuoted(done) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string code;
    // A missing file and an empty one both count as not done yet.
    if (!WaitUntil([&] { return !(code = ReadBytes(done).value_or("")).empty(); }, 60s)) return -1;
    DeleteFileW(done.c_str());
    return std::atoi(code.c_str());
}

}  // namespace veltra::test
