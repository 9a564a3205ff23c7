#pragma once

// The bottom bar's texts: the "< Dock" label with its tip "Dock to playlist", shown while the window is
// away from the player, and the status text that says for a few seconds what a command did, or how many
// songs are selected while more than one is.

#include <windows.h>

#include <cstddef>
#include <string>

#include "Layout.h"
#include "platform/Handles.h"

namespace veltra::app {

class BottomBar {
public:
    BottomBar() = default;
    BottomBar(const BottomBar&) = delete;
    BottomBar& operator=(const BottomBar&) = delete;

    void Create(HWND window, HINSTANCE instance, const Dpi& dpi);
    // The font and the tip's place for the window's DPI.
    void ApplyDpi(const Dpi& dpi);
    void Paint(HDC dc) const;

    bool DockShown() const { return dockShown_; }
    // False when the label already was as asked.
    bool ShowDock(bool shown);
    // Mouse messages of the window go to the label's tip while the label shows.
    void RelayToTip(UINT message, WPARAM wParam, LPARAM lParam) const;

    // Shows the text for kStatusMilliseconds, or for good with lasting (until the next text); an empty
    // text takes it away.
    void ShowStatus(std::wstring text, bool lasting = false);
    // kStatusTimerId: the text's time is up.
    void OnStatusTimer() { ShowStatus({}, true); }
    // "14 songs selected" while more than one song is; a single song says nothing. Said again only when
    // the count it says changes.
    void ShowSelected(std::size_t count);

private:
    HWND window_ = nullptr;
    Dpi dpi_{96};
    platform::UniqueFont font_;
    HWND tip_ = nullptr;
    platform::UniqueFont tipFont_;
    bool dockShown_ = false;
    std::wstring status_;            // empty when none shows
    std::size_t selectedShown_ = 0;  // the count of selected songs said; 0 while none is
};

}  // namespace veltra::app
