// Any text packed into blocks decodes to the same text with the runner's
// decoder, and the optimal parse is never larger than the greedy one.
//
// The parse takes time in proportion to the text, so only the first 1024
// bytes of an input are taken: thousands of texts a second instead of tens.
// Texts of several blocks are the unit tests' business.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pack/block_encoder.h"
#include "package/package_format.h"

namespace {

constexpr size_t kShortText = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data),
                                size < kShortText ? size : kShortText);
    const std::vector<uint8_t> blocks = EncodeBlocks(text);
    if (blocks.size() > EncodeBlocks(text, true).size()) std::abort();
    static std::vector<uint8_t> output(kDecodeBufferSize);
    std::string back;
    for (size_t at = 0; at < blocks.size();) {
        const size_t length = blocks[at] | blocks[at + 1] << 8;
        if (length > kMaxStreamLength) std::abort();
        if (!DecodeBlock({blocks.data() + at, length + 5}, output)) std::abort();
        back.append(reinterpret_cast<const char*>(output.data() + 2), output[0] | output[1] << 8);
        at += length + 5;
    }
    if (back != text) std::abort();
    return 0;
}
