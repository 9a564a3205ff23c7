/*
 * Runs handoff_reader.exe as a child process and talks to it through two named events and a report
 * file, whose names share one tag. Start passes the names on the command line and waits for the
 * ready event; Stop sets the stop event, waits for the process to end and only then parses the
 * report.
 */
#include "ConcurrentReader.h"

#include <cstdio>
#include <string>

namespace veltra::reliability {

ConcurrentReader::~ConcurrentReader() {
    if (process_.Started()) Stop();
}

bool ConcurrentReader::Start(const std::wstring& file, Mode mode, unsigned holdMilliseconds) {
    static int serial = 0;
    const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(serial++);
    const std::wstring readyName = L"Local\\veltra-reader-ready-" + tag;
    const std::wstring stopName = L"Local\\veltra-reader-stop-" + tag;
    // Manual reset: once set, the event stays set, whoever has waited on it.
    ready_ = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    stop_ = CreateEventW(nullptr, TRUE, FALSE, stopName.c_str());
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    report_ = std::wstring(temp) + L"veltra-reader-" + tag + L".txt";
    DeleteFileW(report_.c_str());

    const std::wstring arguments = L"\"" + file + L"\" \"" + report_ + L"\" " + readyName + L" " + stopName +
                                   (mode == Mode::Hold ? L" hold " + std::to_wstring(holdMilliseconds) : L" loop");
    if (!process_.Start(test::ExecutableFolder() + L"handoff_reader.exe", arguments)) return false;
    const HANDLE waits[] = {ready_, process_.Handle()};
    // The process handle is in the wait so that a reader that dies early ends it at once instead
    // of after 20 seconds. Only the ready event, at index 0, counts as success.
    return WaitForMultipleObjects(2, waits, FALSE, 20000) == WAIT_OBJECT_0;
}

ReaderReport ConcurrentReader::Stop() {
    ReaderReport report;
    if (!process_.Started()) return report;
    SetEvent(stop_);
    process_.WaitForExit(std::chrono::seconds(20));
    process_.End(1);
    CloseHandle(ready_);
    CloseHandle(stop_);
    ready_ = stop_ = nullptr;

    FILE* in = _wfopen(report_.c_str(), L"rb");
    if (!in) return report;
    std::size_t distinct = 0;
    if (std::fscanf(in, "reads %lu failed-opens %lu distinct %zu\n", &report.reads, &report.failedOpens, &distinct) ==
        3) {
        for (std::size_t i = 0; i < distinct; ++i) {
            unsigned long count = 0;
            std::size_t length = 0;
            // The contents hold line breaks themselves, so each is read by its length in bytes.
            // fgetc takes exactly one newline, where a "\n" in the format would also swallow white
            // space at the start of the content.
            if (std::fscanf(in, "%lu %zu", &count, &length) != 2 || std::fgetc(in) != '\n') break;
            std::string content(length, '\0');
            if (std::fread(content.data(), 1, length, in) != length) break;
            std::fgetc(in);
            report.contents.emplace(std::move(content), count);
        }
    }
    std::fclose(in);
    DeleteFileW(report_.c_str());
    return report;
}

}  // namespace veltra::reliability
