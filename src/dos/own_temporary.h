// The runner's own temporary files (names in own_name.h): made beside a
// file under a name of their own, locked while open, and their leftovers
// removed.
#pragma once

#include <string>
#include <string_view>

#include "dos/dos_file.h"

// Creates a new file exclusively in the folder that holds besidePath, under
// a name of the runner's own (a hidden name ".KAV~" + 8 letters and digits
// + ".TMP": the first free of ".KAV~BACKUP00.TMP" to ".KAV~BACKUP15.TMP",
// else a fresh one): never an existing file, never through a link. It is
// made with the runner's mark (host_file.h: the sticky bit on POSIX,
// hidden and system on Windows), which it loses when it is renamed to a
// name of another kind (DosRename), and stays locked while it is open
// (flock on POSIX, a byte range past any data on Windows), so that a
// leftover of a run that was killed can be told from one in use, and
// from a file of such a name that the runner never made. name gets its
// host path.
bool DosCreateOwnTemporary(std::string_view besidePath, DosFile& file, std::string& name);
// Removes the leftovers of runs that were cut off in the folder that holds
// besidePath: files under the runner's own names that carry its mark and
// that no running program holds. Nothing else is removed, whatever its
// name: neither a file another program made, nor one open as a game file,
// nor besidePath itself. A leftover that is the note of a change cut off
// puts its file back first (change_note.h).
// The names are taken from a listing of the folder kept up to date, or from
// a fresh one of a small folder; else the fixed names are tried one by one,
// and the folder is listed for fresh names only when every fixed name is
// taken, as only then are fresh names made.
void DosRemoveOwnLeftovers(std::string_view besidePath);

// Erases an open file of the runner's own by its name, read-only or not,
// while the name is still its, and closes it: no moment leaves it behind
// writable. False when the name no longer names it.
bool DosEraseHeld(DosFile& file);

// Opens an existing regular file read-only, without following a link, and
// takes its lock without waiting; false when it is missing or held.
bool DosTakeLock(std::string_view path, DosFile& file);
