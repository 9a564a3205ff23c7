#pragma once

// A list view of another process read the way any program can: with the list-view messages, the
// pointers among them in memory of the list's own process.

#include <windows.h>

#include <string>
#include <vector>

namespace veltra::test {

class RemoteListView {
public:
    RemoteListView() = default;
    RemoteListView(HWND list, DWORD pid) : list_(list), pid_(pid) {}

    HWND Handle() const { return list_; }
    int Count() const;
    // The selected row, or -1.
    int Selected() const;
    // A row's text (up to 1023 characters), or "<unreadable>" when the list's process cannot be reached.
    std::wstring Title(int row) const;
    std::vector<std::wstring> Titles() const;
    // count titles from row first, read by several threads at once: a message to another process waits for
    // its thread to wake up (about 2 ms a row under Wine), so several readers keep it busy.
    std::vector<std::wstring> Titles(int first, int count) const;
    // The middle of a row in the list's client pixels; the row is scrolled into view first.
    POINT RowCentre(int row) const;

private:
    HWND list_ = nullptr;
    DWORD pid_ = 0;
};

}  // namespace veltra::test
