// The working file: opening and closing it under its name, and the report
// of commands that find it closed.
//
// While the working file is open, scriptState.fileName is the name it was
// opened under; a program handed the name reopens it by that name.
#pragma once

#include <string>
#include <string_view>

#include "dos/dos_file.h"

// Closes the working file when it is open, its bytes put on the disk
// first; false when either fails.
bool CloseWorkingFile();

// The name the command goes on with, cut to 255 characters; false for an
// empty one, which keeps the previous fileName for the report.
bool TakeNewName(std::string_view name);

// Opens name as command 10 does, without the ask marker (command 11 hands
// its chosen name here). The file is held while it is open: a second
// runner is refused it (dos_file.h). The leftovers of runs cut off in its
// folder are removed first, and a change one of them left half made is put
// back.
bool OpenWorkingFile(std::string_view name);

// True when the working file opened; when another program holds it, the
// status area says so first, as the command's own failure follows.
bool CheckOpened(DosOpened opened);

// True when the working file is open; otherwise reports "not opened any
// file" as a script error and returns false. For the commands that act on
// the open file.
bool RequireOpenFile();
