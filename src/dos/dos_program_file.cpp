#include "dos/dos_program_file.h"

#include "dos/dos_path.h"
#include "host/host_path.h"
#include "values/text_fields.h"

namespace {

bool Exists(const std::string& hostPath) {
    HostPathInfo info = {};
    return HostStat(hostPath, info);
}

}  // namespace

bool FindProgramFile(std::string_view programPath, std::string& hostPath) {
    if (!ResolveDosPath(programPath, hostPath)) return false;
    if (Exists(hostPath)) return true;
    std::string directory;
    std::string name;
    std::string extension;
    DosSplitPath(programPath, directory, name, extension);
    const std::string upper = UpperText(extension);
    if (upper != ".EXE" && upper != ".COM" && upper != ".BAT") return false;
    return ResolveDosPath(directory + name, hostPath) && Exists(hostPath);
}
