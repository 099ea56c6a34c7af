// A note of a change about to be made to a file: the file's old size and
// the old bytes of the place about to be written, kept whole in a file of
// the runner's own beside it before the change begins, so that a run cut
// off in the middle of the change leaves what is needed to put the file
// back as it was. The next run that meets the note as a leftover
// (own_temporary.h) puts it back before it removes the note.
//
// A note holds a mark, the file's host identity, its old size, the place,
// the old bytes, the file's name in its folder and a check of all of it,
// so that a note cut off while it was written is told from a whole one.
#pragma once

#include <cstdint>
#include <string>

#include "dos/dos_file.h"
#include "host/host_file.h"

// Writes the note of a change of target into note, an empty file open for
// writing: target's old size, and its bytes at [place, place + count),
// which lie inside that size, read through target's handle (its position
// stays). The note's bytes and its name are put on the disk before it
// returns true.
bool DosWriteChangeNote(DosFile& note, DosFile& target, uint32_t oldSize, uint32_t place,
                        uint32_t count);

// Puts back what a whole note holds into target: the old bytes at their
// place and the old size. False when the note is not whole or a write
// fails. The target's position is left anywhere.
bool DosPutBackChange(HostFile note, HostFile target);

// For a leftover of the runner's own held at notePath: when it is a whole
// note, puts its file (named in the note, in the same folder) back as the
// note says, if that file is still the one noted. True when the leftover
// may go: it is no note, its change is put back, or its file is gone or
// another one now; false while its file is held by a running program, or
// the put back failed, so that a later run tries again.
bool DosSettleLeftoverNote(HostFile note, const std::string& notePath);
