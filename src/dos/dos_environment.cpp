/*
 * Looks up variables under upper-cased names and builds the environment for a started program.
 * Both treat an empty TEMP as not set and then turn to the host's temporary directory.
 */
#include "dos/dos_environment.h"

#include "dos/dos_path.h"
#include "host/host_environment.h"
#include "host/host_path.h"
#include "values/text_fields.h"

namespace {

constexpr size_t kLongestValue = 255;

bool FindVariable(std::string_view name, std::string& value) {
    return HostGetEnv(UpperText(name), value);
}

bool TempIsSet() {
    std::string value;
    return FindVariable("TEMP", value) && !value.empty();
}

}  // namespace

std::string DosGetEnv(std::string_view name) {
    std::string value;
    const bool found = FindVariable(name, value);
    if (UpperText(name) == "TEMP") {
        if (!found || value.empty()) return HostToDosPath(HostTempDirectory());
        return HostPathForm(value);
    }
    // TEMP has already returned above, so only other values are cut: one of 300 characters keeps
    // its first 255.
    if (value.size() > kLongestValue) value.resize(kLongestValue);
    return value;
}

std::vector<std::string> ChildEnvironment(std::string_view temp) {
    std::vector<std::string> variables;
    const bool keepTemp = temp.empty() && TempIsSet();
    const std::string childTemp =
        HostNativeForm(temp.empty() ? HostTempDirectory() : std::string(temp));
    for (std::string& text : HostEnvironment()) {
        const std::string name = UpperText(std::string_view(text).substr(0, text.find('=')));
        // Entries named TEMP in any letter case are dropped here and a single one is added after
        // the loop, so the child does not get two that disagree.
        if (!keepTemp && name == "TEMP") continue;
        // Windows looks at TMP before TEMP for a program's temporary
        // folder: a TEMP of the program's own is its TMP too.
        if (!temp.empty() && name == "TMP") {
            variables.push_back("TMP=" + childTemp);
            continue;
        }
        variables.push_back(std::move(text));
    }
    if (!keepTemp) variables.push_back("TEMP=" + childTemp);
    return variables;
}
