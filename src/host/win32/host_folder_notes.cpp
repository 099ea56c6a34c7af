#include "host/host_folder_notes.h"

// The host matches names itself, so no folder listing is kept and none is
// watched.
bool HostFolderNotesReady() {
    return false;
}

int HostWatchFolder(const std::string&) {
    return -1;
}

void HostUnwatchFolder(int) {}

void HostReadFolderNotes(void (*)(const HostFolderNote&)) {}
