#include "platform/error_line.h"

#include <cstdio>
#include <string>

void ErrorLine(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (std::string_view part : parts)
        line += part;
    line += '\n';
    std::fputs(line.c_str(), stderr);
}
