#include "platform/SingleInstance.h"

#include <windows.h>
#include <sddl.h>
#include <shellapi.h>

#include <chrono>
#include <memory>
#include <thread>

namespace veltra::platform {

namespace {

// The user a process runs as, as a SID in its text form; empty when it cannot be read.
std::wstring UserOf(HANDLE process) {
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &rawToken)) return {};
    UniqueKernelHandle token(rawToken);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    auto buffer = std::make_unique<unsigned char[]>(size);
    if (!GetTokenInformation(token.get(), TokenUser, buffer.get(), size, &size)) return {};
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid, &text)) return {};
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

const std::wstring& OwnUser() {
    static const std::wstring user = UserOf(GetCurrentProcess());
    return user;
}

DWORD SessionOf(DWORD pid) {
    DWORD session = 0;
    return ProcessIdToSessionId(pid, &session) ? session : 0xFFFFFFFF;
}

}  // namespace

std::wstring RunningInstance::MutexName(const std::wstring& name) {
    // "Local\": the session's own namespace; the user's SID in the name keeps two users of one session apart.
    return L"Local\\" + name + L"-" + OwnUser();
}

RunningInstance::Opened RunningInstance::CreateOrOpen(const std::wstring& fullName) {
    // Only SYNCHRONIZE: CreateMutexW asks for all access, which the mutex of a copy run as administrator
    // refuses to a copy run normally (its default DACL and high integrity label).
    HANDLE mutex = CreateMutexExW(nullptr, fullName.c_str(), 0, SYNCHRONIZE);
    return {mutex, GetLastError()};
}

RunningInstance::RunningInstance(const std::wstring& name, Opened (*open)(const std::wstring&)) {
    const Opened opened = open(MutexName(name));
    mutex_.reset(opened.handle);
    // A mutex this copy may not open exists all the same: another copy of this user runs, as administrator.
    first_ = mutex_ ? opened.error != ERROR_ALREADY_EXISTS : opened.error != ERROR_ACCESS_DENIED;
}

void AcceptCopyDataFromLowerIntegrity(WindowHandle window) {
    // A copy run as administrator would otherwise never see what a start run normally hands over: user
    // interface privilege isolation drops WM_COPYDATA sent from a lower integrity level. The receiver checks
    // the sender's user and session itself.
    ChangeWindowMessageFilterEx(window, WM_COPYDATA, MSGFLT_ALLOW, nullptr);
}

PathArguments ReadPathArguments() {
    PathArguments paths;
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args) return paths;
    paths.given = count > 1;
    for (int i = 1; i < count; ++i) {
        const DWORD length = GetFullPathNameW(args[i], 0, nullptr, nullptr);
        if (length == 0) continue;
        std::wstring full(length, L'\0');
        const DWORD written = GetFullPathNameW(args[i], length, full.data(), nullptr);
        if (written == 0 || written >= length) continue;
        full.resize(written);
        if (GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES) paths.existing.push_back(std::move(full));
    }
    LocalFree(args);
    return paths;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsOwnUsersWindow(WindowHandle window) {
    DWORD pid = 0;
    if (!window || !GetWindowThreadProcessId(window, &pid) || pid == 0) return false;
    if (SessionOf(pid) != SessionOf(GetCurrentProcessId())) return false;
    if (pid == GetCurrentProcessId()) return true;
    UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return false;
    const std::wstring user = UserOf(process.get());
    return !user.empty() && user == OwnUser();
}

WindowHandle FindOwnWindow(const wchar_t* windowClass, unsigned timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (HWND window = FindWindowExW(nullptr, nullptr, windowClass, nullptr); window;
             window = FindWindowExW(nullptr, window, windowClass, nullptr)) {
            if (IsOwnUsersWindow(window)) return window;
        }
        if (std::chrono::steady_clock::now() >= deadline) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool SendCopyData(WindowHandle target, std::uintptr_t tag, const void* data, std::size_t bytes) {
    // The receiver checks the sender's window, so the data comes from a (message-only) window of ours.
    HWND sender = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!sender) return false;
    DWORD pid = 0;
    GetWindowThreadProcessId(target, &pid);
    AllowSetForegroundWindow(pid);
    COPYDATASTRUCT copy = {};
    copy.dwData = tag;
    copy.cbData = static_cast<DWORD>(bytes);
    copy.lpData = const_cast<void*>(data);
    DWORD_PTR result = 0;
    const LRESULT sent = SendMessageTimeoutW(target, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                                             reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, 5000, &result);
    DestroyWindow(sender);
    return sent != 0 && result == TRUE;
}

}  // namespace veltra::platform
