// Commands 10 to 13: naming, choosing, creating and sizing the working
// file.
#pragma once

#include <string>

// Command 10: field 1 is the file name, or "<?>" with a prompt field (the
// name is then asked). Closes the open working file, clears backupDone and
// opens the named file for reading and writing at position 0. 1 when it is
// open, 0 otherwise (the caller reports "can't open the file " + fileName).
// An empty name fails and leaves fileName as it was, so the report names
// the file that was open or tried before.
int CmdOpenFile(std::string& args);

// Command 11: field 1 is the starting name or mask of the file selector.
// 0: chosen and opened; 1: nothing chosen; 2: chosen but not opened.
int CmdSelectFile(std::string& args);

// Command 12: field 1 as for command 10. Sets backupDone (a new file needs
// no backup) and creates the file; an existing one is replaced only when
// the user agrees. 1 when created, 0 otherwise (an existing file whose
// overwrite was refused stays open).
int CmdCreateFile(std::string& args);

// Command 13: tempLongInt becomes the working file's size in bytes. 0 when
// no file is open or its size cannot be read or does not fit tempLongInt.
int CmdFileSize(std::string& args);
