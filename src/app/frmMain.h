#pragma once

// frmMain: the skinned, borderless playlist window. It owns the playlist and everything the commands
// need for the whole run, shows the list, and routes every click to its command.

#include <windows.h>

#include <memory>

#include "Layout.h"
#include "MenuWindow.h"
#include "PlNamesView.h"
#include "Skin.h"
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

    // Creates and shows the window. False when it could not be created.
    bool Create(int showCommand);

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
    void RunMenuCommand(UINT command);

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
    void OnDropFiles(std::vector<std::wstring> paths);
    void ShowDock(bool shown);
    // Mouse messages of the window go to the label's tip while the label shows.
    void RelayToDockTip(UINT message, WPARAM wParam, LPARAM lParam);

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
};

}  // namespace veltra::app
