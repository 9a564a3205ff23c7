#pragma once

// What the Windows tests of adding songs share: real folder trees in a temporary folder (with the Unix
// side reached through Wine where Windows has no call for it), a window that forwards the scan's
// messages, and the program's own folder for end-to-end runs.

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace veltra::test {

// A fresh folder under the temporary folder, removed with everything below it at the end.
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The folder with its trailing backslash.
    const std::wstring& Root() const { return root_; }
    // Creates a folder (and its parents) or a small file below the root; any length of path.
    std::wstring Folder(const std::wstring& relative) const;
    std::wstring File(const std::wstring& relative, const std::string& content = "x") const;

private:
    std::wstring root_;
};

// The path as the Unix side names it (Wine), or empty.
std::string UnixPath(const std::wstring& windowsPath);
// The Unix path in single quotes, for a shell command line.
std::wstring ShellQuoted(const std::wstring& windowsPath);
// Runs a Unix command line through Wine and returns its exit code (-1 when it could not start).
int RunUnix(const std::wstring& commandLine);

// The extended-length form of an absolute path, for files deeper than MAX_PATH.
std::wstring LongForm(const std::wstring& path);

std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::vector<std::string> Lines(const std::string& bytes);  // split at CR LF

// A hidden top-level window whose procedure the test supplies.
class TestWindow {
public:
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;
    explicit TestWindow(Handler handler);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND Handle() const { return hwnd_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
    Handler handler_;
};

// Runs the drop-source helper (built beside the tests) to drag `items` (file paths, or "--text" and a
// text) onto a screen point, dispatching this thread's messages meanwhile; returns its exit code.
int RunDropSource(POINT screen, const std::vector<std::wstring>& items);

// Dispatches this thread's messages until done() holds or the time is up; returns done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace veltra::test
