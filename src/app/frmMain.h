#pragma once

// frmMain: the skinned, borderless playlist window. It owns the playlist and everything the commands
// need for the whole run, shows the list, and routes every click to its command.

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "BottomBar.h"
#include "Commands.h"
#include "Layout.h"
#include "ListSelection.h"
#include "MenuWindow.h"
#include "MissingFilesCheck.h"
#include "PaintedButtons.h"
#include "PlNamesView.h"
#include "Skin.h"
#include "SongDrag.h"
#include "StartPaths.h"
#include "TitleSearch.h"
#include "adding/AddDir.h"
#include "adding/AddFile.h"
#include "platform/DropTarget.h"
#include "platform/Handles.h"
#include "platform/MessageBoxSink.h"
#include "platform/Picture.h"
#include "platform/Win32FileDialog.h"
#include "playlist/Playlist.h"
#include "playlistfiles/PlaylistWriter.h"
#include "tracking/PlayerTracking.h"

namespace veltra::app {

class frmMain final : public PlaylistObserver {
public:
    explicit frmMain(HINSTANCE instance);
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;
    ~frmMain();

    static constexpr wchar_t kClassName[] = L"VeltraPlaylistMain";

    // Every command of the window, one row each (Commands.cpp).
    static std::span<const Command> Commands();

    // Creates and shows the window. False when it could not be created.
    bool Create(int showCommand);
    HWND Handle() const { return hwnd_; }
    // The keys of every command, for the message loop.
    HACCEL Keys() const { return keys_.get(); }
    // The modeless Find dialog's keys; true when msg was one of them.
    bool TakeDialogMessage(MSG& msg) { return search_.TakeDialogMessage(msg); }
    // The arrows, Home, End, Page Up and Page Down (with Shift and Ctrl) and Space in the list, and the
    // letters of the type-ahead, taken by the window itself; true when msg was one of them.
    bool TakeListKey(const MSG& msg);
    // Clicks on the list, which choose songs, start a drag or open the context menu; true when msg was one.
    bool TakeListMouse(const MSG& msg);
    // The wheel over the list or its bar, scrolled by the window; true when msg was one.
    bool TakeListWheel(const MSG& msg) { return names_.TakeWheel(msg); }
    // Every message on its way from the message loop: the list's mouse messages go to its title tip.
    void RelayToTips(const MSG& msg) { names_.Tip().Relay(msg); }

    // Paths the program was started with: one playlist is loaded, anything else appended as a drop. Taken
    // once the window has shown, from the message loop.
    void OpenStartPaths(std::vector<std::wstring> paths);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Presses, releases and moves of the buttons, and the window's own messages; false for any other.
    bool OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnOwnMessage(UINT message);
    void OnSystemChange(UINT message, WPARAM wParam, LPARAM lParam);

    bool OnCreate();
    void OnDestroy();
    void OnPaint();
    // Everything drawn or placed in pixels, for this DPI; the window takes the suggested rectangle, or
    // keeps its top-left corner when there is none.
    void ApplyDpi(int dpi, const RECT* suggested);
    // The window's frame for its design size at this DPI.
    RECT FrameAt(int dpi) const;
    void OnButtonDown(POINT client, WPARAM buttons, bool secondOfDouble);
    void OnButtonUp(POINT client, WPARAM buttons);
    void OnMouseMove(POINT client);
    void OnCaptureLost();
    LRESULT OnNotify(const NMHDR& header);
    void OnTimer(UINT_PTR id);
    void AdoptListState(const NMLISTVIEW& change);

    HotZone ZoneAt(POINT client) const;
    bool ZoneAvailable(HotZone zone) const;
    void Click(HotZone zone);
    // Every command arrives here, through WM_COMMAND, and runs when its row says it can.
    void OnCommand(UINT id);
    void SendCommand(UINT id);
    bool CanRun(const Command& command) const { return !command.canRun || command.canRun(*this); }
    void OnContextMenu(HWND from, POINT screen);

    // Hot zones.
    void File_Click();
    void Add_Click();
    void Delete_Click();
    void Up_Click();
    void Down_Click();
    void Exit_Click();
    void About_Click();
    void Dock_Click();
    // The list.
    void PlNames_DblClick();
    void CopySongs();
    void PasteSongs(StepLabel step);
    void OnDropFiles(std::vector<std::wstring> paths);
    // An Arrange command's result: the songs kept, in their new order, as the row's undo step, and its
    // counted status text ("3 duplicates removed") when it has one.
    void Arrange(const Command& row, std::vector<std::uint32_t> kept);
    // Remove missing files checks on other threads and finishes in OnFilesChecked.
    void RemoveMissingFiles(const Command& row);
    void OnFilesChecked();
    void ShowDock(bool shown);

    // PlaylistObserver
    void OnListChanged(ListChange change, std::size_t first, std::size_t count) override;
    void OnSelectionChanged(std::ptrdiff_t selected) override;
    void OnUpDownChanged(bool enabled) override;

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    Dpi dpi_;
    platform::UniqueAccel keys_;

    Playlist list_;
    platform::MessageBoxSink messages_;
    PlaylistWriter writer_;
    platform::Win32FileDialog dialog_;
    AddFileState addFile_;
    PathStyle savePaths_ = PathStyle::AsBefore;  // how the last save of the run named its songs
    AddDirCommand addDir_;
    std::unique_ptr<tracking::PlayerTracking> tracking_;
    std::unique_ptr<platform::FileDropTarget> windowDrop_;
    std::unique_ptr<platform::FileDropTarget> listDrop_;

    PlNamesView names_;
    SongDrag drag_;
    ListSelection choosing_;
    MenuWindow menu_;
    Skin skin_;
    HCURSOR cursor_ = nullptr;
    BottomBar bottomBar_;
    PaintedButtons buttons_;
    TitleSearch search_;
    MissingFilesCheck missingFiles_;
    StartPaths startPaths_;

    // The zone a click started on, and whether the buttons down belong to a drag on the title bar.
    HotZone pressed_ = HotZone::None;
    bool titlebarHeld_ = false;
};

}  // namespace veltra::app
