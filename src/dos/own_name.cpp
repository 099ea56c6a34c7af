#include "dos/own_name.h"

#include <cstdint>
#include <ctime>

#include "host/host_file.h"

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

std::string FreshOwnLetters() {
    std::string letters;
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
        letters += kOwnAlphabet[byte % kOwnAlphabet.size()];
    return letters;
}

std::string FreshOwnName() {
    return std::string(kOwnPrefix) + FreshOwnLetters() + std::string(kOwnSuffix);
}

std::string OwnTryName(int attempt) {
    if (attempt >= kOwnSlots) return FreshOwnName();
    std::string name(kOwnPrefix);
    name += "BACKUP";
    name += static_cast<char>('0' + attempt / 10 % 10);
    name += static_cast<char>('0' + attempt % 10);
    return name + std::string(kOwnSuffix);
}
