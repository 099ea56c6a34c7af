// The page's folder changes only through the runner itself, and the
// browser gives no notes: folders are listed afresh each time.
#include "host/host_folder_notes.h"

bool HostFolderNotesReady() {
    return false;
}

int HostWatchFolder(const std::string&) {
    return -1;
}

void HostUnwatchFolder(int) {}

void HostReadFolderNotes(void (*)(const HostFolderNote&)) {}
