// The backup copy made before the first change to a newly opened working
// file.
#pragma once

#include <string>
#include <string_view>

// Copies the open working file to its backup name when backups are on
// (makeBackup) and sets backupDone first, so that a failed copy is not
// tried again for this file. A failure is shown as "Can't create backup
// file: " + what failed: in the status area when quiet, else in the error
// box. Returns nothing, as the caller's change goes on either way. A file
// of any size is copied, unless the backup's volume has no room for it
// ("file too big"). A stop signal during the copy ends the run (see
// TakeUpStopSignal) once the half copy is gone.
//
// A host file this run has already backed up (or tried to, or created) is
// not copied again, also when it was opened anew: the backup keeps the
// file as it was before the run's first change.
//
// The copy is read through the open handle, which is left at the file's
// end: a change goes through BackUpBeforeChange, which puts it back.
void CreateBackup(bool quiet);

// The step before every change to the working file (a write, a fill, a
// record saved, a program handed the file): while no backup has been made
// for the file, makes one (quiet as CreateBackup takes it) and puts the
// position back where it was. False when the position cannot be taken or
// put back; the change must not go on then.
bool BackUpBeforeChange(bool quiet);

// Notes the open working file as one that needs no backup any more in this
// run (a file the run has created).
void SettleWorkingFile();

// The backup name of a file: its extension replaced by ".BAK", or by ".BA~"
// when it already is ".BAK" in any letter case. The directory and name are
// kept whole.
std::string BackupFileName(std::string_view workingName);

// The backup name of the open working file: BackupFileName of the name it
// was opened under, or, when that name holds a letter the code page lacks
// (shown as "?", which names no file on Windows and another on Linux), of
// its host path, so that the backup sits beside it under its own letters.
std::string WorkingBackupName(const std::string& workingName, const std::string& hostPath);
