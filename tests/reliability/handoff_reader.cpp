// A second process that reads the hand-off file the way a player does, over and over, while the
// playlist rewrites it. The tests start it; it is not a test of its own.
//
//   handoff_reader.exe <file> <report> <ready event> <stop event> loop
//   handoff_reader.exe <file> <report> <ready event> <stop event> hold <milliseconds>
//
// loop: opens the file with FILE_SHARE_READ | FILE_SHARE_WRITE, reads it whole and closes it, as fast as
// it can. hold: the same sharing (no FILE_SHARE_DELETE), but the file stays open for the given time,
// read again through the same handle every 10 ms, before it is closed and opened again. Every distinct content read is written to the report with how often it was seen, so the
// test can tell whether each read was one complete version:
//
//   reads <n> failed-opens <n> distinct <n>
//   <count> <length>\n<bytes>\n      (once per distinct content)

#include <windows.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr std::size_t kMaxDistinct = 5000;  // torn reads could each be different; keep the report bounded

bool ReadOpen(HANDLE file, std::string& bytes) {
    bytes.clear();
    char buffer[1 << 16];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr)) return false;
        if (read == 0) return true;
        bytes.append(buffer, read);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) return 2;
    const std::wstring path = argv[1];
    const std::wstring report = argv[2];
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
    HANDLE stop = OpenEventW(SYNCHRONIZE, FALSE, argv[4]);
    if (!ready || !stop) return 3;
    const bool hold = std::wstring(argv[5]) == L"hold";
    const DWORD holdMs = hold && argc > 6 ? static_cast<DWORD>(_wtoi(argv[6])) : 0;

    std::map<std::string, unsigned long> seen;
    unsigned long reads = 0;
    unsigned long failedOpens = 0;
    std::map<DWORD, unsigned long> openErrors;
    std::string bytes;
    bool signalled = false;
    auto record = [&](HANDLE file) {
        if (!ReadOpen(file, bytes)) return;
        ++reads;
        auto found = seen.find(bytes);
        if (found != seen.end())
            ++found->second;
        else if (seen.size() < kMaxDistinct)
            seen.emplace(bytes, 1);
    };
    while (WaitForSingleObject(stop, 0) == WAIT_TIMEOUT) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            ++failedOpens;
            ++openErrors[GetLastError()];
        } else {
            record(file);
            // Holding: read the file again through the same handle every 10 ms until the time is up.
            const ULONGLONG until = GetTickCount64() + holdMs;
            while (hold && GetTickCount64() < until && WaitForSingleObject(stop, 10) == WAIT_TIMEOUT) {
                SetFilePointer(file, 0, nullptr, FILE_BEGIN);
                record(file);
            }
            CloseHandle(file);
        }
        if (!signalled) {
            SetEvent(ready);
            signalled = true;
        }
        if (hold) Sleep(1);
    }

    FILE* out = _wfopen(report.c_str(), L"wb");
    if (!out) return 4;
    std::fprintf(out, "reads %lu failed-opens %lu distinct %zu\n", reads, failedOpens, seen.size());
    for (const auto& [error, count] : openErrors) std::fprintf(stderr, "open error %lu: %lu times\n", error, count);
    for (const auto& [content, count] : seen) {
        std::fprintf(out, "%lu %zu\n", count, content.size());
        std::fwrite(content.data(), 1, content.size(), out);
        std::fputc('\n', out);
    }
    std::fclose(out);
    return 0;
}
