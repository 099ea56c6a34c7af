#include "dos/dos_file.h"

#include <cerrno>
#include <ctime>

#include "dos/dos_fault.h"
#include "host/dos_host.h"
#include "dos/dos_path.h"

namespace {

constexpr std::string_view kOwnPrefix = ".KAV~";
constexpr std::string_view kOwnSuffix = ".TMP";
constexpr size_t kOwnLetters = 8;
constexpr std::string_view kOwnAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace

bool IsOwnTemporaryName(std::string_view name) {
    if (name.size() != kOwnPrefix.size() + kOwnLetters + kOwnSuffix.size()) return false;
    if (name.substr(0, kOwnPrefix.size()) != kOwnPrefix) return false;
    if (name.substr(name.size() - kOwnSuffix.size()) != kOwnSuffix) return false;
    for (char c : name.substr(kOwnPrefix.size(), kOwnLetters))
        if (kOwnAlphabet.find(c) == std::string_view::npos) return false;
    return true;
}

std::string FreshOwnName() {
    std::string name(kOwnPrefix);
    uint8_t noise[kOwnLetters] = {};
    if (!HostNoise(noise, sizeof noise)) {
        // No noise to hand: the clock and a count make it unique enough, as
        // the creates are exclusive and tried again on a clash.
        static unsigned counter = 0;
        unsigned seed = unsigned(std::time(nullptr)) * 2654435761u ^ ++counter;
        for (uint8_t& byte : noise) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(seed >> 16);
        }
    }
    for (uint8_t byte : noise)
        name += kOwnAlphabet[byte % kOwnAlphabet.size()];
    return name + std::string(kOwnSuffix);
}

std::string OwnTryName(int attempt) {
    if (attempt >= kOwnSlots) return FreshOwnName();
    std::string name(kOwnPrefix);
    name += "BACKUP";
    name += static_cast<char>('0' + attempt / 10 % 10);
    name += static_cast<char>('0' + attempt % 10);
    return name + std::string(kOwnSuffix);
}

void DosRemoveOwnLeftovers(std::string_view besidePath) {
    std::string hostPath;
    if (!ResolveDosPath(besidePath, hostPath)) return;
    const std::string folder = HostFolderOf(hostPath);
    bool everySlotHeld = true;
    for (int slot = 0; slot < kOwnSlots; ++slot)
        everySlotHeld = !HostRemoveIfLeftover(HostJoin(folder, OwnTryName(slot))) && everySlotHeld;
    // Fresh names are made only while every fixed one is held.
    if (!everySlotHeld) return;
    for (const std::string& name : HostFolderNames(folder, IsOwnTemporaryName))
        HostRemoveIfLeftover(HostJoin(folder, name));
}

std::string HostFolderOf(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return ".";
    const size_t root = HostRootLength(hostPath);
    if (slash < root) return hostPath.substr(0, root);
    return hostPath.substr(0, slash);
}

std::string HostJoin(const std::string& folder, std::string_view name) {
    return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

bool DosRead(DosFile& file, void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    if (!DosIsOpen(file)) return false;
    if (DosFaultHere(DosOperation::Read)) return false;
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (done < count) {
        uint32_t got = 0;
        if (!HostRead(file, bytes + done, count - done, got)) return false;
        if (got == 0) break;
        done += got;
    }
    return true;
}

bool DosWrite(DosFile& file, const void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    if (!DosIsOpen(file)) return false;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    DosFault fault = DosFault::IoError;
    if (DosFaultHere(DosOperation::Write, &fault)) {
        const int error = errno;
        // A full disk takes what fits before it refuses the rest.
        uint32_t put = 0;
        if (fault == DosFault::NoSpace && count / 2 > 0 && HostWrite(file, bytes, count / 2, put))
            done = put;
        errno = error;
        return false;
    }
    while (done < count) {
        uint32_t put = 0;
        if (!HostWrite(file, bytes + done, count - done, put) || put == 0) return false;
        done += put;
    }
    return true;
}

bool DosRead(DosFile& file, void* buffer, uint32_t count) {
    uint32_t done = 0;
    return DosRead(file, buffer, count, done) && done == count;
}

bool DosWrite(DosFile& file, const void* buffer, uint32_t count) {
    uint32_t done = 0;
    return DosWrite(file, buffer, count, done) && done == count;
}

bool DosEof(const DosFile& file) {
    uint32_t position = 0;
    uint32_t size = 0;
    if (!DosPosition(file, position) || !DosSize(file, size)) return true;
    return position >= size;
}
