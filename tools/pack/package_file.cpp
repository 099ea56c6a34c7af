#include "pack/package_file.h"

#include <array>
#include <vector>

#include "pack/block_encoder.h"
#include "package/package_format.h"

namespace {

uint32_t Word(std::string_view image, size_t at) {
    return uint8_t(image[at]) | uint32_t(uint8_t(image[at + 1])) << 8;
}

// Script text: printable bytes, the characters of the upper half, tabs and
// line ends.
bool LooksLikeText(std::string_view text) {
    for (char c : text) {
        const uint8_t b = uint8_t(c);
        if (b < 32 && b != '\t' && b != '\r' && b != '\n' && b != '\f' && b != 26) return false;
    }
    return true;
}

size_t FindMarker(std::string_view image) {
    const std::array<uint8_t, 6> marker = PackageMarker();
    return image.find(
        std::string_view(reinterpret_cast<const char*>(marker.data()), marker.size()));
}

}  // namespace

std::string BuildPackagedImage(std::string_view runner, std::string_view text, uint8_t options) {
    const std::array<uint8_t, 6> marker = PackageMarker();
    const std::vector<uint8_t> blocks = EncodeBlocks(text);
    std::string image;
    image.reserve(runner.size() + marker.size() + 1 + blocks.size());
    image.append(runner);
    image.append(reinterpret_cast<const char*>(marker.data()), marker.size());
    image.push_back(char(options));
    image.append(reinterpret_cast<const char*>(blocks.data()), blocks.size());
    return image;
}

bool HoldsMarker(std::string_view image) {
    return FindMarker(image) != std::string_view::npos;
}

bool DecodeBlockChain(std::string_view image, size_t at, std::string& text) {
    text.clear();
    std::vector<uint8_t> output(kDecodeBufferSize);
    while (at < image.size()) {
        if (image.size() - at < 5) return false;
        const size_t size = Word(image, at) + 5;
        if (size > image.size() - at) return false;
        const auto* block = reinterpret_cast<const uint8_t*>(image.data() + at);
        if (BlockCheck({block, size - 1}) != block[size - 1]) return false;
        if (!DecodeBlock({block, size}, output)) return false;
        text.append(reinterpret_cast<const char*>(output.data() + 2), output[0] | output[1] << 8);
        at += size;
    }
    return true;
}

bool LocatePackage(std::string_view image, FoundPackage& found) {
    found = FoundPackage{};
    if (const size_t marker = FindMarker(image); marker != std::string_view::npos) {
        const size_t at = marker + 7;
        if (at <= image.size() && DecodeBlockChain(image, at, found.text)) {
            found.blocksAt = at;
            found.byMarker = true;
            found.options = uint8_t(image[at - 1]);
            return true;
        }
    }
    // By structure: walking back from the end, a position starts a chain when
    // a block with a matching check byte begins there and ends at the end of
    // the image or where another chain starts. The check bytes are tested
    // through running XOR sums, so that only candidates are decoded.
    const size_t size = image.size();
    std::vector<uint8_t> xorTo(size + 1, 0);  // XOR of the bytes before i
    for (size_t i = 0; i < size; ++i)
        xorTo[i + 1] = xorTo[i] ^ uint8_t(image[i]);
    std::vector<uint8_t> chains(size + 1, 0);
    chains[size] = 1;
    std::vector<uint8_t> output(kDecodeBufferSize);
    size_t earliest = size;
    for (size_t p = size; p-- > 0;) {
        if (size - p < 5) continue;
        const size_t end = p + Word(image, p) + 5;
        if (end > size || !chains[end]) continue;
        if ((xorTo[end - 1] ^ xorTo[p]) != uint8_t(image[end - 1])) continue;
        const auto* block = reinterpret_cast<const uint8_t*>(image.data() + p);
        if (!DecodeBlock({block, end - p}, output)) continue;
        const std::string_view text(reinterpret_cast<const char*>(output.data() + 2),
                                    output[0] | output[1] << 8);
        if (!LooksLikeText(text)) continue;
        chains[p] = 1;
        earliest = p;
    }
    // The options byte stands in front of the first block.
    if (earliest == size || earliest == 0) return false;
    if (!DecodeBlockChain(image, earliest, found.text)) return false;
    found.blocksAt = earliest;
    found.byMarker = false;
    found.options = uint8_t(image[earliest - 1]);
    return true;
}
