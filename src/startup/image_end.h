// Where a program file's executable image ends, as its own headers (ELF or
// PE) place its parts: a packer appends behind that point, so the search
// for what was appended starts there instead of at the file's first byte.
#pragma once

#include <cstdint>

#include "dos/dos_file.h"

// The offset just behind the last byte that the headers of the file place
// (headers, sections, segments, symbol and string tables, a signature);
// false for a file that is neither a 64-bit little-endian ELF file nor a
// PE file, or whose headers place something past its size. The file's
// position is left anywhere.
bool ExecutableImageEnd(DosFile& file, uint32_t fileSize, uint32_t& end);
