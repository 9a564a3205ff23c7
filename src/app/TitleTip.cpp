#include "TitleTip.h"

#include <utility>

#include "platform/MonitorDpi.h"

namespace veltra::app {

namespace {

// The tip breaks a line only where the text does, up to this width at 96 DPI.
constexpr int kTipMaxWidth = 640;

}  // namespace

// Wine's list view neither asks for LVN_GETINFOTIP nor shows a cut title by itself in a report view of
// owner data (wine-notes.md), so the list has a tip of its own: one tool, the whole list, whose text is
// asked for each time it shows, and which is popped when the pointer goes to another row. Its mouse
// messages are relayed from the message loop rather than by subclassing the list, which would cost each
// of the list's messages a property look-up in the window server under Wine.
void TitleTip::Create(HWND parent, HWND list, HINSTANCE instance) {
    list_ = list;
    tip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, instance, nullptr);
    if (!tip_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TitleTip::ApplyDpi(const Dpi& dpi) {
    if (!tip_) return;
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, dpi.Scale(kTipMaxWidth));
    platform::UniqueFont font = platform::StatusFont(dpi.Value());
    if (!font) return;
    SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    font_ = std::move(font);
}

void TitleTip::Relay(const MSG& msg) {
    if (!tip_ || msg.hwnd != list_ || msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) return;
    if (msg.message == WM_MOUSEMOVE) {
        LVHITTESTINFO hit{};
        hit.pt = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
        const int row = ListView_HitTest(list_, &hit);
        // Popped before the move reaches it, so the tip starts its wait over and asks for the new text.
        if (row != row_) Hide();
        row_ = row;
    } else if (msg.message == WM_MOUSEWHEEL) {
        Hide();  // other rows come under the pointer
        row_ = -1;
    }
    SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void TitleTip::Hide() {
    if (tip_) SendMessageW(tip_, TTM_POP, 0, 0);
}

void TitleTip::Fill(NMTTDISPINFOW& info) {
    info.hinst = nullptr;
    info.szText[0] = L'\0';
    info.lpszText = info.szText;
    if (row_ < 0) return;
    shown_ = text_(static_cast<std::size_t>(row_));
    if (!shown_.empty()) info.lpszText = shown_.data();
}

}  // namespace veltra::app
