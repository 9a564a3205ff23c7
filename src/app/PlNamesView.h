#pragma once

// PlNames: the song titles in an owner-data list view. The control holds no strings; it asks the
// playlist for the rows it draws, so any number of songs shows at once. Other programs read it with the
// list-view messages (LVM_GETITEMCOUNT, LVM_GETITEMTEXTW, LVM_GETNEXTITEM).

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <string>

#include "Layout.h"
#include "platform/Handles.h"
#include "playlist/Playlist.h"

namespace veltra::app {

class PlNamesView {
public:
    static constexpr int kControlId = 100;

    explicit PlNamesView(const Playlist& list) : list_(list) {}

    bool Create(HWND parent, HINSTANCE instance, const Dpi& dpi);
    // Places the list, sets its font and fits whole rows for the window's DPI (at start and on a change).
    void ApplyDpi(const Dpi& dpi);
    HWND Handle() const { return hwnd_; }

    // Shows count rows, of which those from firstChanged on are new or different. Rows already shown
    // keep their scroll position.
    void SetCount(std::size_t count, std::size_t firstChanged = 0);
    // The rows shown.
    std::size_t Count() const { return static_cast<std::size_t>(ListView_GetItemCount(hwnd_)); }
    void RedrawRows(std::size_t first, std::size_t last);
    // Selects the row (or none for a negative position) and scrolls it into view.
    void ShowSelection(std::ptrdiff_t selected);
    // The row the user selected, -1 for none.
    std::ptrdiff_t UserSelection() const;
    // Whether the row is the selected one (a look-up, where UserSelection walks the rows).
    bool IsSelected(std::ptrdiff_t row) const;

    // LVN_GETDISPINFOW: the row's title from the playlist.
    void FillRow(NMLVDISPINFOW& info) const;

private:
    void FitColumn();

    const Playlist& list_;
    mutable std::wstring titleScratch_;  // the row being filled, its memory kept from row to row
    HWND hwnd_ = nullptr;
    platform::UniqueFont font_;
    int rowHeight_ = 1;
    int visibleRows_ = 1;
};

}  // namespace veltra::app
