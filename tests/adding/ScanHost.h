#pragma once

// The playlist window as far as a folder scan sees it, for the Windows tests of the scan: it owns the list,
// hands over into a scratch program folder, records the messages it would show and forwards the scan's
// message to the command.

#include <windows.h>

#include <chrono>
#include <string>
#include <utility>

#include "adding/AddDir.h"
#include "playlist/Playlist.h"
#include "playlistfiles/PlaylistWriter.h"
#include "support/Bytes.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "support/TestWindow.h"

namespace veltra::test {

struct ScanHost {
    explicit ScanHost(AddDirCommand::PickFolder pick)
        : writer(program.Path(), messages),
          command(list, writer, std::move(pick)),
          window([this](UINT message, WPARAM, LPARAM) { return command.OnMessage(message); }) {}
    // The folder picker answers with start.
    explicit ScanHost(std::wstring start) : ScanHost([start](WindowHandle) { return start; }) {}

    // Dispatches the window's messages until the scan is over; false when it runs past the time.
    bool RunToEnd(std::chrono::milliseconds timeout = std::chrono::seconds(120)) {
        return PumpUntil([this] { return !command.Running(); }, timeout);
    }
    // Picks the folder and runs the scan to its end.
    bool Scan() {
        command.Dir_Click(window.Handle());
        return RunToEnd();
    }
    std::string HandOff() const { return ReadBytes(writer.HandOffPath()).value_or(""); }

    ScratchFolder program;
    MessageRecorder messages;
    Playlist list;
    PlaylistWriter writer;
    AddDirCommand command;
    TestWindow window;
};

}  // namespace veltra::test
