/*
 * Start launches one coordinating thread, which runs Run; that spawns the workers, joins them and
 * hands the results to done on its own thread. Workers claim indexes from a shared atomic counter,
 * and each remembers the volumes it has met, so a volume that fails its first check is skipped by
 * that worker afterwards. Network paths go through RunWithin, local ones are checked directly.
 * Cancel sets a flag the workers and the network waits look at, then joins, and done is not called
 * if Run sees the flag.
 */
#include "platform/ParallelFileChecker.h"

#include <windows.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/RunWithin.h"
#include "platform/Threads.h"

namespace veltra::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Paths of MAX_PATH characters or more reach the file system only in their extended-length form, which
// the system does not tidy ('/', "..") for us.
std::wstring LongForm(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) return path;
    // Without a buffer the call returns the length including the null; with one that fits, the
    // length without it. A second result of needed or more means the path has grown in between.
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    // "\\server\share\a" becomes "\\?\UNC\server\share\a", and "C:\a" becomes "\\?\C:\a".
    return full.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
}

// A check on a network volume, given up after timeout (or at a cancel) as NotAnswered.
FileCheck CheckWithin(const ParallelFileChecker::Check& check, const std::wstring& path,
                      std::chrono::milliseconds timeout, const std::atomic<bool>& cancelled) {
    // check and path are captured by value because the thread may outlive this call after a
    // timeout.
    return RunWithin<FileCheck>([check, path] { return check(path); }, timeout, cancelled)
        .value_or(FileCheck::NotAnswered);
}

// What one checking thread learnt of a volume: whether it is on the network and whether it answered.
struct VolumeState {
    std::wstring volume;
    bool network;
    bool answers;
};

}  // namespace

std::wstring VolumeRoot(std::wstring_view volume) {
    std::wstring root(volume);
    std::replace(root.begin(), root.end(), L'/', L'\\');
    // "C:" alone would mean the current folder of that drive, not its root.
    if (!root.empty() && root.back() != L'\\') root += L'\\';
    return root;
}

bool VolumeIsRemote(std::wstring_view volume) {
    return !volume.empty() && GetDriveTypeW(VolumeRoot(volume).c_str()) == DRIVE_REMOTE;
}

FileCheck FileAttributesCheck(const std::wstring& path) {
    if (GetFileAttributesW(LongForm(path).c_str()) != INVALID_FILE_ATTRIBUTES) return FileCheck::Present;
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return FileCheck::Missing;
    default:
        return FileCheck::NotAnswered;
    }
}

ParallelFileChecker::ParallelFileChecker(unsigned threads, std::chrono::milliseconds networkTimeout, Check check)
    : threads_(std::max(1u, threads)), networkTimeout_(networkTimeout), check_(std::move(check)) {}

bool ParallelFileChecker::Start(std::size_t count, PathAt pathAt, Done done) {
    if (busy_) return false;
    // A finished run stays joinable until joined, and assigning to a joinable std::thread ends the
    // program.
    if (run_.joinable()) run_.join();
    cancelled_ = false;
    // Set before the thread exists, so a quick Run cannot clear it first and leave it stuck at
    // true.
    busy_ = true;
    try {
        run_ = std::thread(
            [this, count, pathAt = std::move(pathAt), done = std::move(done)] { Run(count, pathAt, done); });
    } catch (const std::system_error&) {
        busy_ = false;
        return false;
    }
    return true;
}

void ParallelFileChecker::Cancel() {
    cancelled_ = true;
    if (run_.joinable()) run_.join();
    busy_ = false;
}

void ParallelFileChecker::Run(std::size_t count, const PathAt& pathAt, const Done& done) {
    std::vector<FileCheck> results(count, FileCheck::NotAnswered);
    // Each index is handed out once, so workers write to separate elements of results and need no
    // lock.
    std::atomic<std::size_t> next{0};
    const auto checkFile = [this](const std::wstring& path, std::vector<VolumeState>& volumes) {
        const PathKind kind = KindOfPath(path);
        if (kind == PathKind::Url) return FileCheck::NotAnswered;
        bool network = kind == PathKind::NetworkFile;
        if (const std::wstring_view volume = VolumeOf(path); !volume.empty()) {
            auto known = std::find_if(volumes.begin(), volumes.end(),
                                      [volume](const VolumeState& state) { return SamePath(state.volume, volume); });
            if (known == volumes.end()) {
                const std::wstring root = VolumeRoot(volume);
                network = network || VolumeIsRemote(volume);
                // The root is tried before any file, so a missing file can be told from a volume
                // that is away.
                const FileCheck answer =
                    network ? CheckWithin(check_, root, networkTimeout_, cancelled_) : check_(root);
                volumes.push_back({std::wstring(volume), network, answer == FileCheck::Present});
                known = volumes.end() - 1;
            }
            if (!known->answers) return FileCheck::NotAnswered;
            network = known->network;
        }
        return network ? CheckWithin(check_, path, networkTimeout_, cancelled_) : check_(path);
    };
    const auto work = [&] {
        RunThisThreadInBackground();
        std::vector<VolumeState> volumes;
        // pathAt is called from several workers at once and must allow that.
        for (std::size_t i = next++; i < count && !cancelled_; i = next++) results[i] = checkFile(pathAt(i), volumes);
    };

    // A few threads keep a disk's queue and the network busy; more only wait on each other.
    std::vector<std::thread> workers;
    const std::size_t wanted = std::min<std::size_t>(threads_, count);
    try {
        while (workers.size() < wanted) workers.emplace_back(work);
    } catch (const std::system_error&) {
        // With no worker started, this thread does the work itself; otherwise those that did start
        // share all the files.
        if (workers.empty()) work();
    }
    for (std::thread& worker : workers) worker.join();

    const bool cancelled = cancelled_;
    busy_ = false;
    // busy_ is already false here, but done runs on run_ itself, so it must not call Start or
    // Cancel, which would join their own thread.
    if (!cancelled) done(std::move(results));
}

}  // namespace veltra::platform
