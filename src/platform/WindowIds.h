#pragma once

// The window's own messages and timers, in one place. Plain numbers, so that the folders without
// windows.h can name them; the messages lie from WM_APP (0x8000) on, which the window checks.

namespace veltra {

inline constexpr unsigned kAppMessageBase = 0x8000;  // WM_APP

// The list's frame: songs were appended, and the list view catches up with the playlist's count once,
// however many songs arrived since, instead of once per song.
inline constexpr unsigned kSyncCountMessage = kAppMessageBase + 1;
// Paths of a start of the program wait to be opened.
inline constexpr unsigned kStartPathsMessage = kAppMessageBase + 2;
// Assistive technology's default action on a button (wParam: the button): the click runs from the message
// loop, not inside the client's call.
inline constexpr unsigned kPressButtonMessage = kAppMessageBase + 3;
// The list's scroll bar: a step of one of its parts asked for by assistive technology (wParam: the part),
// run from the message loop rather than inside the client's call.
inline constexpr unsigned kBarStepMessage = kAppMessageBase + 4;
// The list's scroll bar has the rows drawn again where it was: posted to itself once it is hidden, as Wine
// works out what a hidden window uncovered only after the call that hides it.
inline constexpr unsigned kBarHiddenMessage = kAppMessageBase + 5;
// The folder scan's worker has walked the whole tree: the last songs it found are waiting.
inline constexpr unsigned kScanSongsMessage = kAppMessageBase + 0x20;
// The hand-off file written on a thread of its own (after a folder scan) is on disk.
inline constexpr unsigned kHandOffWrittenMessage = kAppMessageBase + 0x21;
// Remove missing files: the checker has an answer for every file it was given.
inline constexpr unsigned kFileCheckDoneMessage = kAppMessageBase + 0x22;
// Find moved files: the search of the picked folder and the matching are over.
inline constexpr unsigned kMovedFilesMessage = kAppMessageBase + 0x23;

// The player tracking's 100 ms tick. The folder scan's batch timer is a WindowTimer, whose id is its
// target's address and which never reaches the window procedure.
inline constexpr unsigned kTimer1Id = 1;
// A song dragged in the list scrolls it while the pointer is held at its top or bottom edge.
inline constexpr unsigned kDragScrollTimerId = 2;
// Takes the bottom bar's status text away a few seconds after it showed.
inline constexpr unsigned kStatusTimerId = 3;
// A scroll-bar arrow or its track held down repeats its step (the bar's own window).
inline constexpr unsigned kBarRepeatTimerId = 4;
// The list's frame: the list view is told the next slice of the selection (ListStateMirror).
inline constexpr unsigned kSyncStatesTimerId = 5;

}  // namespace veltra
