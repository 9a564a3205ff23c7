#pragma once

// Choosing songs in the list with the mouse and the keys, as a list of many selections does: a plain click
// or arrow key selects one song; Shift selects from the anchor, Ctrl adds or removes one song (or, with an
// arrow key, moves only the focus), Ctrl+Shift adds a range. The window takes the list's clicks and keys
// before the list view sees them, so the playlist's selection is the only one (PlNamesView). A press on a
// selected song that moves past the system's drag distance starts a drag of every selected song; let go
// without moving, it selects that one song.

#include <windows.h>

#include <functional>

#include "Layout.h"
#include "PlNamesView.h"
#include "SongDrag.h"
#include "playlist/Playlist.h"

namespace veltra::app {

class ListSelection {
public:
    struct Actions {
        std::function<void()> play;                 // a double-click on a song
        std::function<void(POINT)> contextMenu;     // a right-click, at the screen point
        std::function<void(std::size_t)> dragFrom;  // a drag of the selection begins at the row
    };
    ListSelection(Playlist& list, PlNamesView& names, Actions actions)
        : list_(list), names_(names), actions_(std::move(actions)) {}

    // A mouse message on its way to the list from the message loop; true when it was taken.
    bool TakeMouse(const MSG& msg);
    // A key pressed in the list: the arrows, Home, End, Page Up and Page Down with any of Shift and Ctrl,
    // and Space (with Shift), which selects the focused song; true when it was taken.
    bool TakeKey(const MSG& msg);

private:
    void Press(const MSG& msg, std::ptrdiff_t row);

    Playlist& list_;
    PlNamesView& names_;
    Actions actions_;
};

}  // namespace veltra::app
