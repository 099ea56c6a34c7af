// Which host file an open file is, and whether its name still leads to it.
#pragma once

#include <cstdint>

#include "dos/dos_file.h"

// Which host file an open file is: its device and inode (on Windows the
// volume's serial number and the file's index).
struct DosFileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const DosFileId&) const = default;
};

bool DosIdentity(const DosFile& file, DosFileId& id);
// True while the file is still the one its host name names: it has not
// been erased, nor moved away, nor replaced by another file of that name.
bool DosStillNamed(const DosFile& file);
// The same in one look at the name: true while its host name leads to the
// host file it was opened as. A file erased, moved away or replaced since
// has another identity at its name, or none.
bool DosNamedAsOpened(const DosFile& file);
