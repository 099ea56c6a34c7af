// Any lines as DOS paths under a drive map: a line starting with ">"
// changes the directory, any other is resolved. Nothing that goes through
// a drive resolves outside the mapped roots, a current directory never
// leaves its drive's root, and the DOS form of a resolved path resolves
// back inside a root (to the same path when it is ASCII).
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_path.h"

namespace {

std::string top;
std::vector<std::string> roots;

std::vector<std::string> Names(std::string_view path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) names.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Lexically under one of the roots: the root's names first, and no name
// that climbs or stays.
bool UnderARoot(const std::string& hostPath) {
    if (hostPath.empty() || hostPath[0] != '/') return false;
    const std::vector<std::string> names = Names(hostPath);
    for (const std::string& name : names)
        if (name == "." || name == "..") return false;
    for (const std::string& root : roots) {
        const std::vector<std::string> rootNames = Names(root);
        if (rootNames.size() > names.size()) continue;
        bool holds = true;
        for (size_t i = 0; i < rootNames.size() && holds; ++i)
            holds = rootNames[i] == names[i];
        if (holds) return true;
    }
    return false;
}

void Check(std::string_view dosPath) {
    std::string hostPath;
    if (!ResolveDosPath(dosPath, hostPath)) return;
    if (!dosPath.empty() && dosPath[0] == '/') return;  // a host path, by design
    if (!UnderARoot(hostPath)) std::abort();
    // The DOS form goes through a drive and comes back inside it; the same
    // path when its names are ASCII (others are shown in the code page,
    // where a character may have no form).
    const std::string dosForm = HostToDosPath(hostPath);
    std::string again;
    if (!ResolveDosPath(dosForm, again) || !UnderARoot(again)) std::abort();
    bool ascii = true;
    for (unsigned char c : hostPath)
        ascii = ascii && c >= 0x20 && c < 0x7F;
    if (ascii && again != hostPath) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = "/tmp/halvane-fuzz-paths-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    top = pattern;
    for (const char* directory : {"/c", "/c/Games", "/c/Games/Lists", "/c/games", "/d", "/d/X"})
        mkdir((top + directory).c_str(), 0755);
    for (const char* file : {"/c/Games/SAVE.DAT", "/c/Games/Lists/units.lst", "/d/X/a.b"})
        std::ofstream(top + file) << "x";
    roots = {top + "/c", top + "/d", top + "/c/Games"};
    const std::string drives = "C=" + roots[0] + ";D=" + roots[1] + ";G=" + roots[2];
    setenv("HALVANE_DRIVES", drives.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    DosPathsStartup();
    for (size_t start = 0; start <= input.size();) {
        size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line[0] == '>') {
            DosChangeDirectory(line.substr(1));
            for (int drive = 1; drive <= 26; ++drive) {
                const std::string current = DosCurrentDirectory(drive);
                std::string hostPath;
                if (current.empty()) continue;
                if (!ResolveDosPath(current, hostPath) || !UnderARoot(hostPath)) std::abort();
            }
        } else {
            Check(line);
        }
    }
    return 0;
}
