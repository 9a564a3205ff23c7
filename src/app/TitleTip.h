#pragma once

// The list's title tip: while the pointer rests on a row, a tip shows the text the list gives for that
// row (a title the row cuts short, whole, with its path), and nothing for a row that needs none.

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <functional>
#include <string>

#include "Layout.h"
#include "platform/Handles.h"

namespace veltra::app {

class TitleTip {
public:
    // The text the tip shows for a row; empty: no tip.
    using TextOf = std::function<std::wstring(std::size_t row)>;

    explicit TitleTip(TextOf text) : text_(std::move(text)) {}

    // A tip over the list view list, whose requests for text (TTN_GETDISPINFOW) go to parent.
    void Create(HWND parent, HWND list, HINSTANCE instance);
    // Its font and its widest line for the window's DPI.
    void ApplyDpi(const Dpi& dpi);
    // The tip window, which the requests for text come from.
    HWND Handle() const { return tip_; }
    // A message of the list, on its way from the message loop: the mouse's go to the tip too.
    void Relay(const MSG& msg);
    void Hide();
    // TTN_GETDISPINFOW: the text for the row under the pointer.
    void Fill(NMTTDISPINFOW& info);

private:
    TextOf text_;
    HWND tip_ = nullptr;
    HWND list_ = nullptr;
    platform::UniqueFont font_;
    // The row the pointer was last seen on (-1: none), and the text the tip shows for it.
    int row_ = -1;
    std::wstring shown_;
};

}  // namespace veltra::app
