#include "SongDrag.h"

#include <algorithm>
#include <utility>

#include "platform/Handles.h"

namespace veltra::app {

namespace {

// The insertion line's thickness at 96 DPI.
constexpr int kLineWidth = 2;

}  // namespace

void SongDrag::Begin(HWND window, std::size_t row, const Dpi& dpi) {
    if (Active() || row >= list_.Count()) return;
    window_ = window;
    from_ = row;
    lineWidth_ = std::max(1, dpi.Scale(kLineWidth));
    names_.Tip().Hide();
    SetCapture(window_);
    Follow();
}

DropPlace SongDrag::PlaceAtPointer() const {
    POINT pointer{};
    GetCursorPos(&pointer);
    ScreenToClient(names_.Handle(), &pointer);
    RECT client{};
    GetClientRect(names_.Handle(), &client);
    const ShownRows rows{list_.Count(), static_cast<std::size_t>(std::max(0, ListView_GetTopIndex(names_.Handle()))),
                         names_.RowHeight(), static_cast<int>(client.bottom)};
    return DropPlaceAt(pointer.y, rows, *from_);
}

void SongDrag::Follow() {
    if (!Active()) return;
    Place(PlaceAtPointer());
}

void SongDrag::Place(const DropPlace& place) {
    place_ = place;
    const RECT line = LineRect(place.gap);
    if (!EqualRect(&line, &line_)) {
        InvalidateRect(names_.Handle(), &line_, FALSE);
        line_ = line;
        InvalidateRect(names_.Handle(), &line_, FALSE);
    }
    const bool scroll = place.scroll != 0;
    if (scroll == scrolling_) return;
    scrolling_ = scroll;
    if (scroll) {
        SetTimer(window_, kScrollTimerId, kScrollTickMs, nullptr);
    } else {
        KillTimer(window_, kScrollTimerId);
    }
}

void SongDrag::OnTimer() {
    if (!Active() || place_.scroll == 0) return;
    // A report view scrolls by whole rows; the old line scrolls with the rows, so all is drawn again.
    ScrollListView(names_.Handle(), place_.scroll * names_.RowHeight());
    InvalidateRect(names_.Handle(), nullptr, FALSE);
    line_ = {};
    Follow();
}

void SongDrag::Drop() {
    if (!Active()) return;
    POINT pointer{};
    GetCursorPos(&pointer);
    ScreenToClient(names_.Handle(), &pointer);
    RECT shown{};  // the rows as they are seen: the frame's, at the list view's origin
    GetClientRect(names_.Frame(), &shown);
    const bool overList = PtInRect(&shown, pointer) != FALSE;
    const DropPlace place = PlaceAtPointer();
    const std::size_t from = *from_;
    End();
    // Every selected song goes, in its order, the pressed one among them.
    if (overList && list_.IsSelected(from)) list_.MoveSelectionTo(place.gap);
}

void SongDrag::Cancel() {
    if (Active()) End();
}

void SongDrag::End() {
    from_.reset();
    if (scrolling_) KillTimer(window_, kScrollTimerId);
    scrolling_ = false;
    InvalidateRect(names_.Handle(), &line_, FALSE);
    line_ = {};
    // Last, as letting the pointer go sends WM_CAPTURECHANGED, which ends a drag that is still on.
    if (GetCapture() == window_) ReleaseCapture();
}

RECT SongDrag::LineRect(std::size_t gap) const {
    RECT client{};
    GetClientRect(names_.Handle(), &client);
    const int top = ListView_GetTopIndex(names_.Handle());
    const long long rowsDown = static_cast<long long>(gap) - std::max(top, 0);
    const long long y = rowsDown * names_.RowHeight();
    if (y < 0 || y > client.bottom) return {};
    // Centred on the edge between the rows; the first and the last lie wholly inside the list.
    const int lineTop =
        std::clamp(static_cast<int>(y) - lineWidth_ / 2, 0, std::max(0, static_cast<int>(client.bottom) - lineWidth_));
    return {client.left, lineTop, client.right, lineTop + lineWidth_};
}

LRESULT SongDrag::CustomDraw(const NMLVCUSTOMDRAW& draw) const {
    if (!Active()) return CDRF_DODEFAULT;
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYPOSTPAINT;
    if (draw.nmcd.dwDrawStage == CDDS_POSTPAINT && !IsRectEmpty(&line_)) {
        // The selection's colour: the skin's amber, or the system's highlight in high contrast.
        platform::UniqueBrush colour(CreateSolidBrush(names_.Colours().selection));
        FillRect(draw.nmcd.hdc, &line_, colour.get());
    }
    return CDRF_DODEFAULT;
}

}  // namespace veltra::app
