#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "playlist/FileChecker.h"

namespace veltra::platform {

// The system's answer for one file: Present, Missing (the file or a folder of its path is not there, or
// its name cannot be a file's), or NotAnswered (anything else: no access, a network error).
FileCheck FileAttributesCheck(const std::wstring& path);

// A volume as VolumeOf gives it ("C:", "C:/", a share's "\\server\share") as the system names its root:
// backslashes, one at the end.
std::wstring VolumeRoot(std::wstring_view volume);
// Whether the system reaches the volume through the network: a share, or a drive letter mapped to one.
bool VolumeIsRemote(std::wstring_view volume);

// Checks files on a few threads in the background. A file counts as missing only when its volume (a
// drive or a share) answers. Files on shares and on drive letters mapped to shares are checked each on
// a thread of its own, waited for at most networkTimeout: one that does not answer counts as
// NotAnswered, and the share's other files are then not tried.
class ParallelFileChecker final : public FileChecker {
public:
    using Check = std::function<FileCheck(const std::wstring& path)>;

    // check is the system's call, FileAttributesCheck, but for tests.
    explicit ParallelFileChecker(unsigned threads = 4,
                                 std::chrono::milliseconds networkTimeout = std::chrono::milliseconds(3000),
                                 Check check = FileAttributesCheck);
    ParallelFileChecker(const ParallelFileChecker&) = delete;
    ParallelFileChecker& operator=(const ParallelFileChecker&) = delete;
    ~ParallelFileChecker() override { Cancel(); }

    bool Start(std::size_t count, PathAt pathAt, Done done) override;
    bool Busy() const override { return busy_; }
    void Cancel() override;

private:
    void Run(std::size_t count, const PathAt& pathAt, const Done& done);

    unsigned threads_;
    std::chrono::milliseconds networkTimeout_;
    Check check_;
    std::thread run_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> cancelled_{false};
};

}  // namespace veltra::platform
