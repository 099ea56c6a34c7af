// Moving in the working file and reading a number at its position.
//
// Positions are computed in 64 bits, so that a move before the start or
// beyond the last position 32 bits address is seen instead of wrapping
// round to some other place. Positions past the end of the file are
// accepted. Nothing here is reported: the callers name their failures.
#pragma once

#include <cstdint>

// Puts the working file at target; false when target lies outside 0 to
// 0xFFFFFFFF (the position stays) or the seek fails.
bool SeekWorkingTo(int64_t target);

// Moves the position count bytes on, or back for a negative count; false
// when the position cannot be read or SeekWorkingTo fails.
bool SeekWorkingBy(int64_t count);

// Reads the number of type 1 to 5 at the position: little-endian and
// exactly as wide as its type, widened to 32 bits with the type's sign,
// and moves past it. False when the file holds fewer bytes there; value is
// then left as it was.
bool ReadWorkingNumber(int type, int32_t& value);
