// A folder of its own inside TEMP for each program a script starts, given
// to the program as its TEMP, so that the answer it leaves there is read
// by the runner that started it and by no other.
//
// The folders are named ".KAV~PROGRAM00" to ".KAV~PROGRAM15", the first
// free one taken, and fresh names ".KAV~PROGRAM" + 8 letters or digits
// only while all sixteen are in use. Each is claimed by a lock file beside
// it, its name + ".LCK", held while the folder is in use; a folder of a
// fixed name whose lock nobody holds was left by a run that was cut off.
// Of a folder the runner removes only the answer file the program was
// told of, and then the folder when it is empty: files the program left
// there stay, with the folder.
#pragma once

#include <string>
#include <string_view>

// Makes a new folder inside the directory named by TEMP and holds it until
// DosRemoveProgramTemp; hostFolder gets its host path. answerName is the
// one file of the program's that may be removed from it afterwards. A
// leftover that a fixed name meets is cleared on the way: its answer file
// removed, and the folder when that leaves it empty. False when no folder
// can be made there (TEMP missing or not writable).
bool DosMakeProgramTemp(std::string_view answerName, std::string& hostFolder);

// Removes the folder held: the answer file when the program left one
// (whatever its attributes), the folder when it is then empty, and the
// lock. Nothing when none is held. Called again at an abrupt end of the
// run, through DosStopRunningProgram.
void DosRemoveProgramTemp();
