#pragma once

// Starts handoff_reader.exe beside the test and collects what it read.

#include <windows.h>

#include <map>
#include <string>

#include "support/Process.h"

namespace veltra::reliability {

struct ReaderReport {
    unsigned long reads = 0;
    unsigned long failedOpens = 0;
    std::map<std::string, unsigned long> contents;  // each distinct content read, with how often
};

class ConcurrentReader {
public:
    enum class Mode { Loop, Hold };

    ConcurrentReader() = default;
    ConcurrentReader(const ConcurrentReader&) = delete;
    ConcurrentReader& operator=(const ConcurrentReader&) = delete;
    ~ConcurrentReader();

    // Starts reading file and returns once the first read is done. False when the reader did not start.
    bool Start(const std::wstring& file, Mode mode, unsigned holdMilliseconds = 0);
    // Stops the reader and returns what it saw.
    ReaderReport Stop();

private:
    test::ChildProcess process_;
    HANDLE ready_ = nullptr;
    HANDLE stop_ = nullptr;
    std::wstring report_;
};

}  // namespace veltra::reliability
