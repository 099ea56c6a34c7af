// The host's side of the test runner on Linux: the environment and mkdtemp.
#include "run_program_host.h"

#include <cstdlib>

#include "run_program.h"

extern char** environ;

std::vector<std::string> ProcessEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    return env;
}

std::string MakeTempDir(const std::string& prefix, const std::string& base) {
    std::string root = base;
    if (root.empty()) {
        // An empty TMPDIR counts as unset; otherwise the empty root would put the directory
        // straight under "/".
        const char* tmp = std::getenv("TMPDIR");
        root = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = root + "/" + prefix + "XXXXXX";
    // mkdtemp overwrites the six X's in place, so it gets a writable, null-terminated copy. When
    // it fails, the result is an empty string.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

void AwaitDirectoryReleased(const std::string&) {}
