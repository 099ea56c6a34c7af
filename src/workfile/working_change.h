// A change of the working file that is old or new at every moment, also
// when the run is cut off in the middle of it, and all or nothing when a
// write fails: the old size and the old bytes of the place about to be
// written are kept first and put back when a write fails part way, and no
// write is taken for done when the file it went into no longer bears the
// game file's name.
//
// A change that lies inside one 4 KiB page of the file goes in one write,
// which the host copies whole or not at all, and its old bytes are kept in
// memory. A longer one is noted first (change_note.h): its old bytes and
// size go into a note beside the file, on the disk before the first write,
// and the note goes once the change is whole; a run cut off in between
// leaves the note, and the next run that meets it puts the file back.
#pragma once

#include <cstdint>
#include <string>

#include "dos/dos_file.h"

struct WorkingChange {
    uint32_t startPosition = 0;
    // The old size, when the change reaches past the end of the file (or
    // is noted); a change inside the file has no size to put back.
    bool sizeKept = false;
    uint32_t oldSize = 0;
    // The place of the change and its old bytes within the old size.
    uint32_t place = 0;
    std::string kept;
    // The note of a longer change, open and held while it lasts.
    DosFile note;
    ~WorkingChange();
};

// True when count bytes at place lie inside one page of the file, so that
// they go in one write that a kill cannot cut.
bool FitsOneWrite(uint32_t place, uint32_t count);

// Notes the position. False when it cannot be read, or the open file is no
// longer the one its name names (it was erased, moved or replaced):
// nothing may be written then.
bool BeginWorkingChange(WorkingChange& change);
// Keeps the old bytes at [place, place + count) that lie within the file,
// and the old size when the place reaches past its end, for a change that
// FitsOneWrite. The position is left where it was. False when they cannot
// be read; nothing has been written then.
bool KeepOldBytes(WorkingChange& change, uint32_t place, uint32_t count);
// The same for a change of any length, through a note beside the file.
// False when the note cannot be made whole; nothing has been written then.
bool NoteOldBytes(WorkingChange& change, uint32_t place, uint32_t count);
// Puts the old size and the old bytes back, and the position where the
// change began.
void UndoWorkingChange(const WorkingChange& change);
// Removes the note of the change, if it has one: the change stands.
void DropChangeNote(WorkingChange& change);
// After the writes: true when they went into the file of the game file's
// name; the note goes either way. On false the change has been undone as
// far as it can be.
bool EndWorkingChange(WorkingChange& change);

// Writes count bytes at the position, old or new and all or nothing as
// below.
bool WriteWorkingBytes(const void* bytes, uint32_t count);
// Writes count bytes at place, old or new and all or nothing as above, and
// leaves the position past them; on a failure it is where it was. False
// when a write fails, the file would grow past the last position 32 bits
// address, or no longer bears its name (erased, moved or replaced).
bool WriteWorkingPlace(uint32_t place, const void* bytes, uint32_t count);
