// The room left on the volumes, with a seam for tests.
#pragma once

#include <cstdint>
#include <string_view>

// The bytes that can still be written beside path (a file that need not
// exist yet): the free space of the volume that holds its folder. False
// when the host cannot tell.
bool DosFreeSpace(std::string_view path, uint64_t& bytes);

// For tests: every volume seems to have at most room bytes free, as a
// nearly full disk would; kDosAnyRoom gives the host's own figures back.
constexpr uint64_t kDosAnyRoom = UINT64_MAX;
void DosLimitFreeSpace(uint64_t room);
