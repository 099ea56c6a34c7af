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
    if (value.size() > kLongestValue) value.resize(kLongestValue);
    return value;
}

std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> variables;
    const bool tempSet = TempIsSet();
    for (std::string& text : HostEnvironment()) {
        if (!tempSet && UpperText(std::string_view(text).substr(0, text.find('='))) == "TEMP")
            continue;
        variables.push_back(std::move(text));
    }
    if (!tempSet) variables.push_back("TEMP=" + HostNativeForm(HostTempDirectory()));
    return variables;
}
