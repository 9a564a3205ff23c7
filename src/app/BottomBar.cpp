#include "BottomBar.h"

#include <windowsx.h>
#include <commctrl.h>

#include <utility>

#include "Commands.h"
#include "platform/MonitorDpi.h"
#include "platform/WindowIds.h"

namespace veltra::app {

namespace {

// "< Dock" at 11.25 pt, in the face of the system's own text, as the list: a TrueType face that the system
// links fallback fonts to.
constexpr int kDockFontCentiPoints = 1125;
constexpr COLORREF kTextColour = kDockColour;

void DrawLabel(HDC dc, const std::wstring_view text, RECT place, UINT ellipsis) {
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &place,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | ellipsis);
}

}  // namespace

void BottomBar::Create(HWND window, HINSTANCE instance, const Dpi& dpi) {
    window_ = window;
    dpi_ = dpi;
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, instance, nullptr);
    if (!tip_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The window hands the tip its mouse messages itself (RelayToTip): a tip that subclasses the window
    // costs every one of its messages, the tracking timer's included, three property look-ups, each a
    // call into the window server under Wine.
    tool.uFlags = 0;
    tool.hwnd = window;
    tool.uId = 1;
    tool.rect = dpi_.Scale(kDock);
    tool.lpszText = const_cast<wchar_t*>(kDockTip);
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip_, TTM_ACTIVATE, FALSE, 0);  // the label starts hidden
}

void BottomBar::ApplyDpi(const Dpi& dpi) {
    dpi_ = dpi;
    font_ = platform::MessageFontFace(dpi_.Value(), dpi_.FontHeight(kDockFontCentiPoints));
    if (!tip_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window_;
    tool.uId = 1;
    tool.rect = dpi_.Scale(kDock);
    SendMessageW(tip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    platform::UniqueFont tipFont = platform::StatusFont(dpi_.Value());
    if (tipFont) {
        SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(tipFont.get()), FALSE);
        tipFont_ = std::move(tipFont);
    }
}

void BottomBar::Paint(HDC dc) const {
    if (!dockShown_ && status_.empty()) return;
    platform::SelectedObject font(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTextColour);
    if (dockShown_) DrawLabel(dc, kDockCaption, dpi_.Scale(kDock), 0);
    if (!status_.empty()) DrawLabel(dc, status_, dpi_.Scale(kStatus), DT_END_ELLIPSIS);
}

bool BottomBar::ShowDock(bool shown) {
    if (dockShown_ == shown) return false;
    dockShown_ = shown;
    if (tip_) SendMessageW(tip_, TTM_ACTIVATE, shown, 0);
    const RECT place = dpi_.Scale(kDock);
    InvalidateRect(window_, &place, FALSE);
    return true;
}

void BottomBar::RelayToTip(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (!dockShown_ || !tip_) return;
    MSG msg{window_, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    const DWORD at = GetMessagePos();
    msg.pt = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void BottomBar::ShowStatus(std::wstring text, bool lasting) {
    status_ = std::move(text);
    if (lasting) {
        KillTimer(window_, kStatusTimerId);
    } else {
        SetTimer(window_, kStatusTimerId, kStatusMilliseconds, nullptr);
    }
    const RECT place = dpi_.Scale(kStatus);
    InvalidateRect(window_, &place, FALSE);
}

void BottomBar::ShowSelected(std::size_t count) {
    const std::size_t shown = count > 1 ? count : 0;
    if (shown == selectedShown_) return;
    selectedShown_ = shown;
    ShowStatus(shown ? SelectedText(shown) : std::wstring(), true);
}

}  // namespace veltra::app
