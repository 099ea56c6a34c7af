// The parts of host paths that are the same on every host.
#include "host/host_path.h"

std::string HostFolderOf(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return ".";
    const size_t root = HostRootLength(hostPath);
    if (slash < root) return hostPath.substr(0, root);
    return hostPath.substr(0, slash);
}

std::string HostJoin(const std::string& folder, std::string_view name) {
    return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}
