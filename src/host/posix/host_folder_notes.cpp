#include "host/host_folder_notes.h"

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

// The notification descriptor, opened on first use.
static struct {
    int notes = -1;
    bool unavailable;
} folderNotes = {};

namespace {

// Only where every change reaches the notes: local file systems.
bool NotesAreWhole(const std::string& hostFolder) {
    struct statfs info = {};
    if (statfs(hostFolder.c_str(), &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
        case EXT4_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case F2FS_SUPER_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool HostFolderNotesReady() {
    if (folderNotes.unavailable) return false;
    if (folderNotes.notes < 0) {
        folderNotes.notes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (folderNotes.notes < 0) {
            folderNotes.unavailable = true;
            return false;
        }
    }
    return true;
}

int HostWatchFolder(const std::string& hostFolder) {
    if (!NotesAreWhole(hostFolder)) return -1;
    return inotify_add_watch(folderNotes.notes, hostFolder.c_str(),
                             IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                 IN_MOVE_SELF | IN_ONLYDIR);
}

void HostUnwatchFolder(int watch) {
    inotify_rm_watch(folderNotes.notes, watch);
}

void HostReadFolderNotes(void (*take)(const HostFolderNote& note)) {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = read(folderNotes.notes, buffer, sizeof buffer);
        if (got <= 0) return;
        for (ssize_t at = 0; at < got;) {
            const auto* note = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + note->len);
            HostNoteKind kind;
            if (note->mask & IN_Q_OVERFLOW) {
                kind = HostNoteKind::Lost;
            } else if (note->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
                kind = HostNoteKind::FolderGone;
            } else if (note->mask & (IN_CREATE | IN_MOVED_TO)) {
                kind = HostNoteKind::Added;
            } else if (note->mask & (IN_DELETE | IN_MOVED_FROM)) {
                kind = HostNoteKind::Removed;
            } else {
                continue;
            }
            take({note->wd, kind,
                  note->len > 0 ? std::string_view(note->name) : std::string_view()});
        }
    }
}
