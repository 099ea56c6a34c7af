#include "host/own_executable.h"

#include <unistd.h>

#include <vector>

std::string OwnExecutablePath() {
    // The link's text, however long; empty when it cannot be read.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t got = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (got < 0) return std::string();
        if (size_t(got) < buffer.size()) return std::string(buffer.data(), size_t(got));
        buffer.resize(buffer.size() * 2);
    }
}
