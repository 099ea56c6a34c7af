// Moving in the working file and reading its numbers as the seek and read
// commands do, each failure reported as a script error with the command's
// text. The write's question starts from a number read so.
#pragma once

#include <cstdint>
#include <string_view>

// The report of a move back that fails, as command 53 gives it.
inline constexpr std::string_view kSeekBackwardFailure = "can't seek backward in the file";

// SeekWorkingTo and SeekWorkingBy, reporting failure when they fail.
bool SeekOrReport(int64_t target, std::string_view failure);
bool SeekByOrReport(int64_t count, std::string_view failure);

// Reads the number of type 1 to 5 at the position into its TempValue
// field and moves past it. False after a failure it has reported: the
// not-open report, or "can't read byte from the file " (word, short
// integer, integer, long integer) when too few bytes are left, the field
// then keeping its value.
bool ReadTempNumber(int type);

// ReadTempNumber, and the position put back before the number; a move back
// that fails is reported as kSeekBackwardFailure.
bool PeekTempNumber(int type);
