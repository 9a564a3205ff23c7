/*
 * Tests file drops onto a window and its child from two sides. Some tests run real mouse drags
 * through RunDropSource and judge them by its exit code; another calls the IDropTarget methods
 * directly, so it can look between the calls. Every test builds a DropWindows, whose two callbacks
 * append to windowDrops and childDrops, and the assertions read those lists. Files arrive from the
 * message loop, so a test that calls Drop itself must pump messages before it expects them.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <ole2.h>

#include "support/DataObject.h"
#include "support/Input.h"
#include "support/TestWindow.h"
#include "platform/DropTarget.h"

namespace veltra {
namespace {

using Paths = std::vector<std::wstring>;

// A shown window with a child in its middle, both registered for drops, as the playlist window and
// its list are.
struct DropWindows {
    DropWindows() : window([](UINT, WPARAM, LPARAM) { return false; }) {
        // A bare popup has no caption or frame, so client coordinates start at the window's
        // corner, screen point (100, 100). OnChild and OnBackground count on that. The style
        // change takes effect through SWP_FRAMECHANGED in the next call.
        SetWindowLongPtrW(window.Handle(), GWL_STYLE, WS_POPUP | WS_VISIBLE);
        SetWindowPos(window.Handle(), HWND_TOP, 100, 100, 300, 300, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        // Covers 200 to 350 on both screen axes, inside a window that covers 100 to 400.
        child = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 100, 100, 150, 150,
                                window.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
        // The callbacks hold this, so the struct must stay at its address while the targets are
        // registered.
        onWindow = platform::FileDropTarget::Register(window.Handle(), [this](Paths p) { windowDrops.push_back(p); });
        onChild = platform::FileDropTarget::Register(child, [this](Paths p) { childDrops.push_back(p); });
        // The condition is never true, so this pumps for the full 200 ms and lets the new windows
        // settle before a drag.
        test::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
    }
    // (275, 275) in screen coordinates, the middle of the child.
    POINT OnChild() const { return {100 + 175, 100 + 175}; }
    // (120, 120), above and left of the child, so only the parent lies under it.
    POINT OnBackground() const { return {100 + 20, 100 + 20}; }

    test::TestWindow window;
    HWND child = nullptr;
    // Declared after window, so the registrations are destroyed before the window object is.
    std::unique_ptr<platform::FileDropTarget> onWindow, onChild;
    // One element for each drop, so both the number of drops and the order of paths within one can
    // be checked.
    std::vector<Paths> windowDrops, childDrops;
};

// 100 + 10 for a taken drop + DROPEFFECT_COPY, which is 1.
constexpr int kDroppedWithCopy = 111;    // taken, copy effect shown
constexpr int kRefusedWithNoDrop = 100;  // not taken, no-drop effect shown

TEST(FileDropTarget, FilesDroppedOnEitherWindowArriveInTheDropsOrder) {
    DropWindows windows;
    ASSERT_TRUE(windows.onWindow && windows.onChild);
    // Not in alphabetical order, with letters beyond ASCII and a path without an extension, so
    // sorting, narrowing or filtering the paths would show. The test creates none of them on disk.
    const Paths files = {L"C:\\music\\c third.mp3", L"C:\\music\\a first.mp3", L"C:\\music\\\u00c4\u03a9.mp3",
                         L"C:\\music\\folder"};

    EXPECT_EQ(test::RunDropSource(windows.OnChild(), files), kDroppedWithCopy);
    ASSERT_EQ(windows.childDrops.size(), 1u);
    EXPECT_EQ(windows.childDrops[0], files);
    EXPECT_TRUE(windows.windowDrops.empty());

    EXPECT_EQ(test::RunDropSource(windows.OnBackground(), {files[1], files[0]}), kDroppedWithCopy);
    ASSERT_EQ(windows.windowDrops.size(), 1u);
    EXPECT_EQ(windows.windowDrops[0], (Paths{files[1], files[0]}));
    // Still the one drop from before: a drop on the background must not reach the child.
    EXPECT_EQ(windows.childDrops.size(), 1u);
}

TEST(FileDropTarget, TextShowsNoDropAndIsNotTaken) {
    DropWindows windows;
    // This text looks like a file path, yet it is offered as CF_UNICODETEXT and not CF_HDROP, so
    // it must be refused like any other text.
    EXPECT_EQ(test::RunDropSource(windows.OnChild(), {L"--text", L"C:\\music\\a.mp3"}), kRefusedWithNoDrop);
    EXPECT_EQ(test::RunDropSource(windows.OnBackground(), {L"--text", L"hello"}), kRefusedWithNoDrop);
    EXPECT_TRUE(windows.childDrops.empty());
    EXPECT_TRUE(windows.windowDrops.empty());
}

// Called as the system calls a drop target: the effect shown and returned is copy only where the source
// allows copying, else none; Drop returns with the paths copied (the source may free them at once), and
// they arrive afterwards from the message loop, drop after drop in the order they came.
TEST(FileDropTarget, DropReturnsAtOnceAndTheFilesFollowFromTheMessageLoop) {
    DropWindows windows;
    ASSERT_TRUE(windows.onChild);
    auto* target = static_cast<IDropTarget*>(windows.onChild->OleTarget());
    const Paths firstFiles = {L"C:\\music\\b.mp3", L"C:\\music\\a.mp3"};
    const Paths secondFiles = {L"C:\\music\\c.mp3"};
    const POINTL at = {windows.OnChild().x, windows.OnChild().y};
    // Pumps for the full 100 ms whatever happens, so it also gives an unwanted delivery time to
    // show up.
    const auto deliver = [] { test::PumpUntil([] { return false; }, std::chrono::milliseconds(100)); };

    const struct {
        DWORD allowed;
        DWORD effect;
    } cases[] = {
        {DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_COPY},
        {DROPEFFECT_COPY, DROPEFFECT_COPY},
        {DROPEFFECT_MOVE, DROPEFFECT_NONE},
        {DROPEFFECT_LINK | DROPEFFECT_MOVE, DROPEFFECT_NONE},
        {DROPEFFECT_NONE, DROPEFFECT_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allowed);
        HGLOBAL files = test::FileList(firstFiles);
        test::DataObject data(CF_HDROP, files);
        DWORD effect = c.allowed;
        ASSERT_EQ(target->DragEnter(&data, MK_LBUTTON, at, &effect), S_OK);
        EXPECT_EQ(effect, c.effect);
        // The effect goes in as what the source allows and comes back as the answer, so it is set
        // again before each call. In the first case DragEnter turns 7 into 1, and DragOver would
        // otherwise be asked about copy alone.
        effect = c.allowed;
        ASSERT_EQ(target->DragOver(MK_LBUTTON, at, &effect), S_OK);
        EXPECT_EQ(effect, c.effect);
        effect = c.allowed;
        ASSERT_EQ(target->Drop(&data, 0, at, &effect), S_OK);
        EXPECT_EQ(effect, c.effect);
        GlobalFree(files);
        EXPECT_TRUE(windows.childDrops.empty()) << "nothing added inside Drop";
        deliver();
        // Drop is called even where the effect is none, and then nothing may be delivered later
        // either.
        EXPECT_EQ(windows.childDrops.size(), c.effect == DROPEFFECT_COPY ? 1u : 0u);
        if (!windows.childDrops.empty()) {
            EXPECT_EQ(windows.childDrops[0], firstFiles);
        }
        windows.childDrops.clear();
    }

    // Two drops before the loop runs again: both, in their order.
    HGLOBAL first = test::FileList(firstFiles);
    HGLOBAL second = test::FileList(secondFiles);
    test::DataObject firstData(CF_HDROP, first);
    test::DataObject secondData(CF_HDROP, second);
    // Nothing pumps messages inside this loop, so the first drop is still waiting when the second
    // comes in. A target that kept only the latest drop would lose firstFiles.
    for (IDataObject* data : {static_cast<IDataObject*>(&firstData), static_cast<IDataObject*>(&secondData)}) {
        DWORD effect = DROPEFFECT_COPY;
        ASSERT_EQ(target->DragEnter(data, MK_LBUTTON, at, &effect), S_OK);
        ASSERT_EQ(target->Drop(data, 0, at, &effect), S_OK);
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    }
    GlobalFree(first);
    GlobalFree(second);
    EXPECT_TRUE(windows.childDrops.empty());
    deliver();
    EXPECT_EQ(windows.childDrops, (std::vector<Paths>{firstFiles, secondFiles}));
    EXPECT_TRUE(windows.windowDrops.empty());
}

TEST(FileDropTarget, RevokedWhenDestroyed) {
    DropWindows windows;
    // Both registrations must go: OLE looks up the parent chain for a target, so with only the
    // child's gone the parent would take this drop. The windows themselves stay on screen under
    // the pointer.
    windows.onChild.reset();
    windows.onWindow.reset();
    EXPECT_EQ(test::RunDropSource(windows.OnChild(), {L"C:\\a.mp3"}), kRefusedWithNoDrop);
    EXPECT_TRUE(windows.childDrops.empty());
    EXPECT_TRUE(windows.windowDrops.empty());
}

}  // namespace
}  // namespace veltra
