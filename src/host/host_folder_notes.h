// The host's notes of what is created in and removed from watched folders,
// by this program or any other (inotify on Linux). A host that gives none
// (Windows, which matches names itself) is never asked to watch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class HostNoteKind : uint8_t {
    Added,       // a name came: made, or moved in
    Removed,     // a name went: erased, or moved out
    FolderGone,  // the watched folder itself was erased, moved or unmounted
    Lost,        // notes were dropped: no watched folder can be trusted
};

struct HostFolderNote {
    int watch;
    HostNoteKind kind;
    std::string_view name;  // for Added and Removed
};

// Whether the host gives notes; they are opened on first use, and a host
// without them is told so for good.
bool HostFolderNotesReady();
// Starts watching a folder; -1 where it cannot be watched or not every
// change of it reaches the notes (only local file systems do). One folder
// watched by two paths gives the same number.
int HostWatchFolder(const std::string& hostFolder);
void HostUnwatchFolder(int watch);
// Hands each note waiting to take, in order.
void HostReadFolderNotes(void (*take)(const HostFolderNote& note));
