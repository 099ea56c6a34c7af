#include "dos/dos_environment.h"

#include <cstdlib>

#include "dos/dos_path.h"
#include "values/text_fields.h"

extern char** environ;

namespace {

constexpr size_t kLongestValue = 255;

// The value of the first variable whose name matches in upper case; the
// one spelt in upper case wins.
bool FindVariable(std::string_view name, std::string& value) {
    const std::string upper = UpperText(name);
    if (const char* exact = std::getenv(upper.c_str())) {
        value = exact;
        return true;
    }
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        if (UpperText(text.substr(0, equals)) != upper) continue;
        value = std::string(text.substr(equals + 1));
        return true;
    }
    return false;
}

bool TempIsSet() {
    std::string value;
    return FindVariable("TEMP", value) && !value.empty();
}

}  // namespace

std::string HostTempDirectory() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && tmpdir[0] == '/') return tmpdir;
    return "/tmp";
}

std::string DosGetEnv(std::string_view name) {
    std::string value;
    const bool found = FindVariable(name, value);
    if (UpperText(name) == "TEMP") {
        if (!found || value.empty()) return HostToDosPath(HostTempDirectory());
        return value;
    }
    if (value.size() > kLongestValue) value.resize(kLongestValue);
    return value;
}

std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> variables;
    const bool tempSet = TempIsSet();
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        if (!tempSet && UpperText(text.substr(0, text.find('='))) == "TEMP") continue;
        variables.emplace_back(text);
    }
    if (!tempSet) variables.push_back("TEMP=" + HostTempDirectory());
    return variables;
}
