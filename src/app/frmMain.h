#pragma once

// frmMain: the skinned, borderless playlist window. It owns the playlist and everything the commands
// need for the whole run, shows the list, and routes every click to its command.

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Layout.h"
#include "MenuWindow.h"
#include "PlNamesView.h"
#include "ZoneAccessible.h"
#include "Skin.h"
#include "SongDrag.h"
#include "adding/AddDir.h"
#include "adding/AddFile.h"
#include "platform/DropTarget.h"
#include "platform/Handles.h"
#include "platform/MessageBoxSink.h"
#include "platform/ParallelFileChecker.h"
#include "platform/Picture.h"
#include "platform/Win32FileDialog.h"
#include "playlist/Playlist.h"
#include "playlistfiles/PlaylistWriter.h"
#include "tracking/PlayerTracking.h"

namespace veltra::app {

class frmMain final : public PlaylistObserver, private AccessibleButtons {
public:
    explicit frmMain(HINSTANCE instance);
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;
    ~frmMain();

    static constexpr wchar_t kClassName[] = L"VeltraPlaylistMain";

    // Creates and shows the window. False when it could not be created.
    bool Create(int showCommand);
    HWND Handle() const { return hwnd_; }
    // The modeless Find dialog's keys; true when msg was one of them.
    bool TakeDialogMessage(MSG& msg) { return findDialog_ && IsDialogMessageW(findDialog_, &msg); }
    // The arrows, Home, End, Page Up and Page Down in the list, moved by the window itself; true when msg
    // was one of them.
    bool TakeListKey(const MSG& msg);
    // The wheel over the list or its bar, scrolled by the window; true when msg was one.
    bool TakeListWheel(const MSG& msg) { return names_.TakeWheel(msg); }
    // Every message on its way from the message loop: the list's mouse messages go to its title tip.
    void RelayToTips(const MSG& msg) { names_.RelayToTip(msg); }

    // Paths the program was started with: one playlist is loaded, anything else appended as a drop. Taken
    // once the window has shown, from the message loop.
    void OpenStartPaths(std::vector<std::wstring> paths);

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    bool OnCreate();
    void OnDestroy();
    void OnPaint();
    // Everything drawn or placed in pixels, for this DPI; the window takes the suggested rectangle, or
    // keeps its top-left corner when there is none.
    void ApplyDpi(int dpi, const RECT* suggested);
    void OnButtonDown(POINT client, WPARAM buttons, bool secondOfDouble);
    void OnButtonUp(POINT client, WPARAM buttons);
    void OnMouseMove(POINT client);
    void OnCaptureLost();
    LRESULT OnNotify(const NMHDR& header);
    void OnTimer(UINT_PTR id);
    void SyncCount();

    HotZone ZoneAt(POINT client) const;
    void Click(HotZone zone);
    // Every command arrives here, through WM_COMMAND.
    void OnCommand(UINT command);
    void Command(UINT command);
    void OnContextMenu(HWND from, POINT screen);
    void ShowContextMenu(POINT screen);
    // Whether the command has something to act on now (greyed in the context menu otherwise).
    bool CanRun(UINT command) const;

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
    void Undo();
    void Redo();
    void CopySong();
    void PasteSongs();
    // Find: the system's Find dialog, then the next or previous title holding its text.
    void ShowFind();
    void FindNext(bool forward);
    void OnFindMessage(const FINDREPLACEW& find);
    // LVN_ODFINDITEMW: the list's incremental search; the row whose title starts with the typed text.
    LRESULT FindTyped(const NMLVFINDITEMW& find);
    void OnDropFiles(std::vector<std::wstring> paths);
    // WM_COPYDATA: the paths of a later start of the program, handed over by it.
    bool OnCopyData(HWND sender, const COPYDATASTRUCT& copy);
    void OnStartPaths();
    // The Arrange submenu's commands. Remove missing files checks on other threads and finishes in
    // OnFilesChecked.
    void Arrange(UINT command);
    void RemoveMissingFiles();
    void OnFilesChecked();
    // What a command did, in the bottom bar for kStatusMilliseconds (for good while lasting is set, until
    // the next text).
    void ShowStatus(std::wstring text, bool lasting = false);
    void ShowDock(bool shown);
    // Mouse messages of the window go to the label's tip while the label shows.
    void RelayToDockTip(UINT message, WPARAM wParam, LPARAM lParam);

    // The keyboard among the list and the buttons: Tab and Shift+Tab move, Space and Enter click.
    bool ButtonAvailable(std::size_t button) const;
    void MoveFocus(bool back);
    void FocusButton(std::ptrdiff_t button);
    bool OnButtonKey(WPARAM key, bool released);
    RECT ButtonRect(std::size_t button) const;
    RECT FocusRect(std::size_t button) const;
    void DrawFocus(HDC dc);

    // AccessibleButtons
    std::size_t ButtonCount() const override { return std::size(kButtons); }
    AccessibleButton Button(std::size_t index) const override;
    std::ptrdiff_t FocusedButton() const override { return focusedButton_; }
    void PressButton(std::size_t index) override;

    // PlaylistObserver
    void OnListChanged(ListChange change, std::size_t first, std::size_t count) override;
    void OnSelectionChanged(std::ptrdiff_t selected) override;
    void OnUpDownChanged(bool enabled) override;

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    Dpi dpi_;

    Playlist list_;
    platform::MessageBoxSink messages_;
    PlaylistWriter writer_;
    platform::Win32FileDialog dialog_;
    AddFileState addFile_;
    AddDirCommand addDir_;
    std::unique_ptr<tracking::PlayerTracking> tracking_;
    std::unique_ptr<platform::FileDropTarget> windowDrop_;
    std::unique_ptr<platform::FileDropTarget> listDrop_;

    PlNamesView names_;
    SongDrag drag_;
    MenuWindow menu_;
    Skin skin_;
    HCURSOR cursor_ = nullptr;
    platform::UniqueFont dockFont_;
    HWND dockTip_ = nullptr;
    platform::UniqueFont dockTipFont_;
    bool dockShown_ = false;

    // The zone a click started on, and whether the buttons down belong to a drag on the title bar.
    HotZone pressed_ = HotZone::None;
    bool titlebarHeld_ = false;
    // The list view was told fewer rows than the playlist holds; caught up on kSyncCountMessage.
    bool countPending_ = false;
    // Set while the window itself moves the list view's selection, so its notifications are not taken
    // for the user's.
    bool showingSelection_ = false;
    std::unique_ptr<WindowAccessibility> accessibility_;
    // The button that has the keyboard focus while the window (not the list) has it; -1 for none.
    std::ptrdiff_t focusedButton_ = -1;
    // Paths of starts not yet opened, oldest first.
    std::vector<std::vector<std::wstring>> startPaths_;

    // The bottom bar's status text; empty when none shows.
    std::wstring status_;
    // Remove missing files: the list as it was when the check began (sharing the list's text), the
    // positions checked in it, and the answers, which the checker's thread hands over under the mutex.
    bool checkingFiles_ = false;
    SongStore checkedSongs_;
    std::vector<std::uint32_t> checkedPositions_;
    std::mutex checkMutex_;
    std::vector<FileCheck> checkResults_;  // guarded by checkMutex_
    // After what its threads use, so it is gone (its threads joined) before that is.
    platform::ParallelFileChecker fileChecker_;

    UINT findMessage_ = 0;
    HWND findDialog_ = nullptr;
    FINDREPLACEW find_{};
    wchar_t findText_[256] = {};
};

}  // namespace veltra::app
