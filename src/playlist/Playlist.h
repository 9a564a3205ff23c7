#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "playlist/SongStore.h"

namespace veltra {

// One song: the title shown in the list and the full path handed to the player, always together. The
// list keeps its songs in a SongStore; an Entry is a song taken out of it or about to go in.
struct Entry {
    std::wstring title;
    std::wstring path;
    friend bool operator==(const Entry&, const Entry&) = default;
};

enum class ListChange {
    Appended,  // [first, first + count) are new at the end
    Removed,   // the entry at first is gone
    Swapped,   // the entries at first and first + count swapped places
    Cleared,   // the list is empty
};

// Whoever shows the playlist. Every change of the entries, the selection or the Up/Down enabling is
// reported after the model is consistent again.
class PlaylistObserver {
public:
    virtual void OnListChanged(ListChange change, std::size_t first, std::size_t count) = 0;
    virtual void OnSelectionChanged(std::ptrdiff_t selected) = 0;
    virtual void OnUpDownChanged(bool enabled) = 0;

protected:
    ~PlaylistObserver() = default;
};

// The song about to be appended by AddToPL. An empty AddName means there is nothing to append.
struct Staging {
    std::wstring AddName;
    std::wstring AddPath;
    std::wstring AddTitle;
};

// The ordered songs, the selection, the current track and the list commands.
class Playlist {
public:
    static constexpr std::ptrdiff_t kNoSelection = -1;

    void SetObserver(PlaylistObserver* observer) { observer_ = observer; }

    std::size_t Count() const { return songs_.Size(); }
    std::wstring_view PathAt(std::size_t position) const { return songs_.Path(position); }
    std::wstring TitleAt(std::size_t position) const { return songs_.Title(position); }
    Entry At(std::size_t position) const { return {TitleAt(position), std::wstring(PathAt(position))}; }
    std::vector<Entry> Entries() const;
    const SongStore& Songs() const { return songs_; }

    std::ptrdiff_t Selected() const { return selected_; }
    // -1 (or any position outside the list) clears the selection.
    void Select(std::ptrdiff_t position);

    // 1-based current track; 0 until anything was ever appended.
    std::size_t TNum() const { return tnum_; }
    void SetTNum(std::size_t tnum) { tnum_ = tnum; }

    bool UpDownEnabled() const { return upDownEnabled_; }

    Staging staged;

    void AddToPL();
    void SetUpDn();
    void PlClear();
    void MenuClear() { PlClear(); }
    void MenuDel();
    void MovePLe(std::ptrdiff_t d);
    // Makes the selected song the current track. Returns whether the list is to be handed to the
    // player now; a double-click with nothing selected does nothing.
    bool PlNames_DblClick();

    // For the reader and the folder scan, which append without the staging fields.
    void Append(std::wstring_view title, std::wstring_view path);
    void Append(const std::vector<Entry>& entries);
    void Append(SongStore songs);

private:
    void Notify(ListChange change, std::size_t first, std::size_t count);

    SongStore songs_;
    std::ptrdiff_t selected_ = kNoSelection;
    std::size_t tnum_ = 0;
    bool upDownEnabled_ = true;
    PlaylistObserver* observer_ = nullptr;
};

}  // namespace veltra
