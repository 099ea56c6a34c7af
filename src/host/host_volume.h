// The host's volumes.
#pragma once

#include <cstdint>
#include <string>

// The bytes this user may still write to the volume that holds a host
// folder (quotas and blocks kept for the administrator left out); false
// when the host cannot tell.
bool HostFreeSpace(const std::string& folder, uint64_t& bytes);
