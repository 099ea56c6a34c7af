// Joining and splitting host paths, for the host-side code of the DOS
// services. Host paths are the program's own form (host_path.h).
#pragma once

#include <string>
#include <string_view>

#include "host/host_path.h"

// The host folder that holds a host path ("/" for "/x", "C:/" for "C:/x").
std::string HostFolderOf(const std::string& hostPath);
std::string HostJoin(const std::string& folder, std::string_view name);
