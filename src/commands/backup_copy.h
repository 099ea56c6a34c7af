// The backup copy made before the first change to a newly opened working
// file.
#pragma once

#include <string>
#include <string_view>

// Copies the open working file to its backup name when backups are on
// (makeBackup) and sets backupDone first, so that a failed copy is not
// tried again for this file. A failure is shown as "Can't create backup
// file: " + what failed: in the status area when quiet, else in the error
// box. Returns nothing, as the caller's change goes on either way.
//
// The working file is closed and reopened by its name and left at its end:
// callers take its position before and seek back to it after.
void CreateBackup(bool quiet);

// The backup name of a file: its extension replaced by ".BAK", or by ".BA~"
// when it already is ".BAK" in any letter case. The directory and name are
// kept whole.
std::string BackupFileName(std::string_view workingName);
