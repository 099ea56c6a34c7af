/*
 * Reads a regular file whole into a string and writes a string out to a file, with a bool as the
 * only report of failure.
 */
#include "pack/host_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    struct stat info {};
    // fopen may open a directory, so anything but a regular file is refused first.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    // fread gives 0 both at the end and on an error; ferror tells them apart.
    return !std::ferror(file.get());
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, bool executable) {
    std::FILE* raw = std::fopen(path.c_str(), "wb");
    if (!raw) return false;
    FilePtr file(raw);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), raw) != bytes.size())
        return false;
    // Buffered bytes may fail only now, so the result counts.
    if (std::fclose(file.release()) != 0) return false;
    if (executable) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return false;
        const mode_t read = info.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
        // Read bits shifted by two are execute bits: 0644 gives 0444 >> 2 = 0111, hence 0755.
        if (::chmod(path.c_str(), info.st_mode | (read >> 2) | S_IXUSR) != 0) return false;
    }
    return true;
}
