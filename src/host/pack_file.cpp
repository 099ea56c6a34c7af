#include "host/pack_file.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace {

// The passing name is the target's, hidden, with six letters or digits.
constexpr std::string_view kPassingLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kPassingLength = 6;
constexpr int kPassingTries = 100;
// The most one write hands the host at a time.
constexpr size_t kLargestWrite = size_t(1) << 30;

std::string PassingPath(const std::filesystem::path& target, int attempt) {
    uint8_t noise[kPassingLength] = {};
    if (!HostNoise(noise, sizeof noise)) {
        // No noise to hand: the clock and the try make it unique enough, as
        // the creates are exclusive and tried again on a clash.
        unsigned seed = unsigned(std::time(nullptr)) * 2654435761u ^ unsigned(attempt);
        for (uint8_t& byte : noise) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(seed >> 16);
        }
    }
    std::string name = "." + HostName(target.filename()) + ".";
    for (uint8_t byte : noise)
        name += kPassingLetters[byte % kPassingLetters.size()];
    return HostName(target.parent_path() / HostPath(name));
}

bool WriteAll(HostFile file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<uint32_t>(std::min(bytes.size(), kLargestWrite));
        uint32_t put = 0;
        if (!HostWrite(file, reinterpret_cast<const uint8_t*>(bytes.data()), chunk, put) ||
            put == 0)
            return false;
        bytes.remove_prefix(put);
    }
    return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    HostAttributes attributes;
    if (!HostGetAttributes(path, attributes) || !attributes.regular) return false;
    HostFile file = kNoHostFile;
    if (HostOpen(path, HostAccess::Read, file) != HostOpened::Opened) return false;
    uint8_t buffer[65536];
    bool whole = true;
    for (;;) {
        uint32_t got = 0;
        if (!HostRead(file, buffer, sizeof buffer, got)) whole = false;
        if (!whole || got == 0) break;
        bytes.append(reinterpret_cast<const char*>(buffer), got);
    }
    HostClose(file);
    return whole;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, bool executable) {
    const std::filesystem::path target = HostPath(path);
    if (target.filename().empty()) return false;
    // The passing file is made exclusively, so no file of another is reused.
    for (int attempt = 0; attempt < kPassingTries; ++attempt) {
        const std::string passing = PassingPath(target, attempt);
        HostFile file = kNoHostFile;
        const HostMade made = HostCreateNew(passing, HostNewFile::Plain, file);
        if (made == HostMade::Taken) continue;
        if (made == HostMade::Failed) return false;
        // The mode first, so that no other user reads a file meant to be
        // closed to them.
        bool written =
            HostTakeModeFor(file, path, executable) && WriteAll(file, bytes) && HostFlush(file);
        written = HostClose(file) && written;
        if (!written || !HostRename(passing, path, true)) {
            HostRemove(passing);
            return false;
        }
        return true;
    }
    return false;
}

bool SameFile(const std::string& a, const std::string& b) {
    HostFileId first, second;
    return HostNamedIdentity(a, first) && HostNamedIdentity(b, second) &&
           first.device == second.device && first.index == second.index;
}
