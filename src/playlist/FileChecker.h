#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "playlist/Arrange.h"

namespace veltra {

// Checks whether files exist, off the caller's thread, for Remove missing files.
class FileChecker {
public:
    // The path of the file to check at an index; called on the checker's threads, from several at once.
    using PathAt = std::function<std::wstring(std::size_t index)>;
    // Called once, on one of the checker's threads, when every file was checked: results[i] for PathAt(i).
    // A window passes the results on to its own thread (a posted message) and returns.
    using Done = std::function<void(std::vector<FileCheck> results)>;

    virtual ~FileChecker() = default;

    // Starts checking count files and returns at once; false, starting nothing, while a check runs.
    virtual bool Start(std::size_t count, PathAt pathAt, Done done) = 0;
    // Whether a check runs, from Start until just before its Done is called.
    virtual bool Busy() const = 0;
    // Ends the check that runs, if any, without its Done; a network check that hangs is left behind
    // rather than waited for. Start, Busy and Cancel are called from one thread.
    virtual void Cancel() = 0;
};

}  // namespace veltra
