#include "ListStateMirror.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/WindowIds.h"

namespace veltra::app {

namespace {

// The states told straight away after a change of the selection, and in each slice: rows one by one, a
// change of every row counting as all of them.
constexpr std::size_t kTellNow = 256;
constexpr std::size_t kTellSlice = 4096;
// A long change is told once the selection has not changed for this long; a slice follows the last at once.
constexpr UINT kTellRestMs = 100;

}  // namespace

std::size_t ListStateMirror::Rows() const { return static_cast<std::size_t>(ListView_GetItemCount(listView_)); }

void ListStateMirror::Tell() {
    if (!Sync(kTellNow)) Later();
}

void ListStateMirror::Forget(std::size_t rows) {
    // The list view keeps its states by row: they stay where they were, those past a shorter list go.
    told_.Resize(rows);
    if (toldFocus_ >= static_cast<std::ptrdiff_t>(rows)) toldFocus_ = -1;
    Later();  // a selection changed while the count lagged behind is told now
}

// Once the selection has rested for a moment: a key held down (Shift+Page Down) changes it many times a
// second, and the rows are drawn, and on the screen, before the list view is told the rest (under Wine a
// window's drawing reaches the screen only while its thread waits for messages).
void ListStateMirror::Later() {
    SetTimer(timerWindow_, kSyncStatesTimerId, kTellRestMs, nullptr);  // set again, the timer starts its wait over
}

void ListStateMirror::OnTimer() {
    KillTimer(timerWindow_, kSyncStatesTimerId);
    if (Sync(kTellSlice)) return;
    SetTimer(timerWindow_, kSyncStatesTimerId, USER_TIMER_MINIMUM, nullptr);
}

// The cheapest way from the list view's states to the playlist's: row by row, or all rows cleared (or all
// selected) with one LVM_SETITEMSTATE of item -1 and then the rows that differ from that. A list view of
// owner data keeps its selection as ranges, so on Windows the message of every row is one step; Wine's walks
// the rows (wine-notes.md), so on a long list it waits for a slice, where the list view's own drawing is
// switched off around it.
bool ListStateMirror::Sync(std::size_t budget) {
    const Selection& want = list_.SelectedSongs();
    const std::size_t rows = Rows();
    if (want.Size() != rows) return true;  // the count catches up first, and tells the states again
    if (told_.Size() != rows) told_.Resize(rows);
    telling_ = true;
    const std::ptrdiff_t focus = list_.Focused();
    if (focus != toldFocus_) {
        if (focus >= 0) {
            // The focused row's selection in the same message, when it changes too (a click, a key, an undo).
            const auto row = static_cast<std::size_t>(focus);
            const bool on = want.Test(row);
            const UINT mask = on != told_.Test(row) ? LVIS_FOCUSED | LVIS_SELECTED : LVIS_FOCUSED;
            ListView_SetItemState(listView_, static_cast<int>(focus), LVIS_FOCUSED | (on ? LVIS_SELECTED : 0), mask);
            told_.Set(row, on);
        } else if (toldFocus_ >= 0) {
            ListView_SetItemState(listView_, static_cast<int>(toldFocus_), 0, LVIS_FOCUSED);
        }
        toldFocus_ = focus;
    }
    const std::size_t differing = want.CountDifferences(told_);
    const std::size_t selected = want.Count();
    // The message of every row counts as one slice at most: one message on Windows, one walk under Wine.
    const std::size_t whole = std::min(rows, kTellSlice);
    const std::size_t viaNone = whole + selected, viaAll = whole + (rows - selected);
    // A slice: many rows, drawn once at its end.
    const bool slice = budget >= kTellSlice;
    if (differing > 0 && std::min(viaNone, viaAll) < differing) {
        if (!slice && rows > budget) {
            telling_ = false;
            return false;  // the message of every row waits for a slice
        }
        const bool all = viaAll < viaNone;
        SendMessageW(listView_, WM_SETREDRAW, FALSE, 0);
        ListView_SetItemState(listView_, -1, all ? LVIS_SELECTED : 0, LVIS_SELECTED);
        SendMessageW(listView_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(listView_, nullptr, FALSE);
        if (all) {
            told_.SetAll();
        } else {
            told_.Clear();
        }
    } else if (!slice && differing > budget) {
        telling_ = false;
        return false;
    }
    if (slice) SendMessageW(listView_, WM_SETREDRAW, FALSE, 0);
    std::ptrdiff_t row = want.NextDifference(told_, 0);
    for (; row >= 0 && budget > 0; --budget, row = want.NextDifference(told_, static_cast<std::size_t>(row) + 1)) {
        const bool on = want.Test(static_cast<std::size_t>(row));
        ListView_SetItemState(listView_, static_cast<int>(row), on ? LVIS_SELECTED : 0, LVIS_SELECTED);
        told_.Set(static_cast<std::size_t>(row), on);
    }
    if (slice) {
        SendMessageW(listView_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(listView_, nullptr, FALSE);
    }
    telling_ = false;
    return row < 0;
}

}  // namespace veltra::app
