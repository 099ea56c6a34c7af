// A change of the working file that is all or nothing: the old size and
// the old bytes of the places about to be written are kept first and put
// back when a write fails part way, and no write is taken for done when
// the file it went into no longer bears the game file's name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct WorkingChange {
    uint32_t startPosition = 0;
    uint32_t oldSize = 0;
    // Places within the old size and the bytes they held, in order kept.
    std::vector<std::pair<uint32_t, std::string>> kept;
};

// Notes the position and size. False when either cannot be read, or the
// open file is no longer the one its name names (it was erased, moved or
// replaced): nothing may be written then.
bool BeginWorkingChange(WorkingChange& change);
// Keeps the bytes now at [at, at + count) that lie within the old size;
// places of more than a few mebibytes are not kept (only the size comes
// back then). The position is left where it was. False when they cannot
// be read; nothing has been written then.
bool KeepOldBytes(WorkingChange& change, uint32_t at, uint32_t count);
// Puts the old size and the kept bytes back, last kept first, and the
// position where the change began.
void UndoWorkingChange(const WorkingChange& change);
// After the writes: true when they went into the file of the game file's
// name. On false the change has been undone as far as it can be.
bool EndWorkingChange(const WorkingChange& change);
