#pragma once

// The list view's own item states (selected, focused) kept in step with the playlist's selection, for the
// programs that read them: a screen reader hears the selected count from the list view. A few rows are
// told at once, many in slices on a timer once the selection rests, so that selecting a million songs
// repaints at once.

#include <windows.h>

#include <cstddef>

#include "playlist/Playlist.h"

namespace veltra::app {

class ListStateMirror {
public:
    explicit ListStateMirror(const Playlist& list) : list_(list) {}

    // The list view told, and the window whose timer (kSyncStatesTimerId) brings the slices.
    void Attach(HWND listView, HWND timerWindow) {
        listView_ = listView;
        timerWindow_ = timerWindow;
    }
    // The playlist's selection or focus changed: a few rows are told now, the rest later.
    void Tell();
    // The rows changed under the states, which now number rows: they are cleared, and told again.
    void Forget(std::size_t rows);
    // kSyncStatesTimerId: the next slice.
    void OnTimer();
    // A change of a row's state that the list view made itself (a client of its accessibility): false
    // while the list view is told the playlist's.
    bool Telling() const { return telling_; }

private:
    // Tells the list view up to budget rows' states (a change of every row counting as all of them); false
    // when more is left.
    bool Sync(std::size_t budget);
    void Later();
    std::size_t Rows() const;

    const Playlist& list_;
    HWND listView_ = nullptr;
    HWND timerWindow_ = nullptr;
    Selection told_;  // the rows the list view has selected
    std::ptrdiff_t toldFocus_ = -1;
    bool telling_ = false;
};

}  // namespace veltra::app
