/*
 * Measures how long ParallelFileChecker takes to find the missing ones among 100,000 paths, with
 * one, two and four threads, against a plain loop over GetFileAttributesW. main first lays out a
 * tree of empty files under the temporary folder, then times the loop once as the common floor,
 * then each checker. The exit code tells whether the checker's missing files and the loop's
 * present ones add up to the whole list.
 */
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "platform/ParallelFileChecker.h"

namespace {

// The least of three runs, in milliseconds.
double Milliseconds(const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        // Wall time, because the checker can do its work on other threads and wait for the disk,
        // which the processor time of the calling thread would not show.
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

// Remove missing files' checks on 100,000 local files in 1,000 folders (one in a hundred deleted), against
// one bare GetFileAttributesW of every path on one thread.
int main() {
    wchar_t temp[MAX_PATH];
    // The path returned ends with a backslash, so the folder name can be appended directly.
    GetTempPathW(MAX_PATH, temp);
    const std::wstring root = std::wstring(temp) + L"arrange-check-bench\\";
    // Fails without harm when the folder is there already, so the tree of an earlier run is used
    // again.
    CreateDirectoryW(root.c_str(), nullptr);
    std::vector<std::wstring> paths;
    for (int folder = 0; folder < 1000; ++folder) {
        const std::wstring dir = root + L"album " + std::to_wstring(folder) + L"\\";
        CreateDirectoryW(dir.c_str(), nullptr);
        for (int song = 0; song < 100; ++song) {
            paths.push_back(dir + std::to_wstring(song) + L" - Song of the day.mp3");
            // One song in each folder of 100 is left out: 1,000 missing and 99,000 present.
            const bool deleted = song == 50;
            if (deleted) {
                DeleteFileW(paths.back().c_str());
                continue;
            }
            // OPEN_ALWAYS creates the file only when it is absent. Nothing is written, since the
            // checks look at whether a file exists and not at what it holds.
            HANDLE file = CreateFileW(paths.back().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        }
    }

    std::size_t present = 0;
    const double bareMs = Milliseconds([&] {
        // Starts again in each of the three runs; otherwise the count would end at three times the
        // files present.
        present = 0;
        for (const auto& path : paths) present += GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    });
    std::size_t missing = 0;
    for (unsigned threads : {1u, 2u, 4u}) {
        veltra::platform::ParallelFileChecker checker(threads);
        const double checkerMs = Milliseconds([&] {
            // A promise can be fulfilled only once, so each run makes its own. The callback holds
            // it by reference, and the wait in get() keeps it alive until the result has been set.
            std::promise<std::vector<veltra::FileCheck>> done;
            auto results = done.get_future();
            checker.Start(
                paths.size(), [&paths](std::size_t i) { return paths[i]; },
                [&done](std::vector<veltra::FileCheck> found) { done.set_value(std::move(found)); });
            const auto found = results.get();
            missing = static_cast<std::size_t>(std::count(found.begin(), found.end(), veltra::FileCheck::Missing));
        });
        std::printf(
            "checker, %u thread(s): %8.1f ms   one bare check per path, one thread: %8.1f ms   %5.2fx"
            "   (%zu present, %zu missing)\n",
            threads, checkerMs, bareMs, checkerMs / bareMs, present, missing);
    }
    // missing holds the count of the last run, with four threads: 100,000 paths less 99,000
    // present must leave 1,000.
    return missing == paths.size() - present ? 0 : 1;
}
