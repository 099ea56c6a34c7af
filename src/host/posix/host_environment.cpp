/*
 * Finds environment variables by upper-case name whatever letter case they are spelt in, copies
 * the whole environment, and picks the folder for temporary files.
 */
#include "host/host_environment.h"

#include <cstdlib>

#include "values/text_fields.h"

extern char** environ;

// The value of the first variable whose name matches in upper case; the
// one spelt in upper case wins.
bool HostGetEnv(const std::string& upper, std::string& value) {
    if (const char* exact = std::getenv(upper.c_str())) {
        value = exact;
        return true;
    }
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        // Only the first equals sign splits, so "Opts=a=b" gives "a=b" for "OPTS".
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        if (UpperText(text.substr(0, equals)) != upper) continue;
        value = std::string(text.substr(equals + 1));
        return true;
    }
    return false;
}

std::vector<std::string> HostEnvironment() {
    std::vector<std::string> variables;
    // environ can be null, as after clearenv.
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        variables.emplace_back(*entry);
    return variables;
}

std::string HostTempDirectory() {
    const char* tmpdir = std::getenv("TMPDIR");
    // An empty or relative TMPDIR is passed over for /tmp.
    if (tmpdir != nullptr && tmpdir[0] == '/') return tmpdir;
    return "/tmp";
}
