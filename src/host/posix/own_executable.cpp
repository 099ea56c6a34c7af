#include "host/own_executable.h"

#include <filesystem>
#include <system_error>

std::string OwnExecutablePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string text = path.string();
    return error ? std::string() : text;
}
