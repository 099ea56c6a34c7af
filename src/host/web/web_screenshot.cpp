// The screen as seen, through the palette, as a PNG file, written without
// a compression library: the image data goes into stored deflate blocks.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"

namespace {

// The complement on entry undoes the one on return, so passing an earlier result as crc carries
// the sum on over further data; with no data the given crc comes back unchanged.
uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0) {
    // Built on the first call and kept: the entry for n is what eight single-bit steps make of the
    // byte n, so the loop below needs one look-up per byte.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBig(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data; start
// therefore lies after the length. The type must have at least four characters.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBig(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig(out, Crc(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks of at most 65535 bytes each.
std::vector<uint8_t> Stored(const std::vector<uint8_t>& raw) {
    // The two header bytes read as one number, 0x7801 = 30721 = 31 * 991, pass zlib's test for a
    // multiple of 31.
    std::vector<uint8_t> z = {0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    size_t at = 0;
    // The test comes last so that empty input still gets its one closing block. A picture of 640 x
    // 480 gives 480 * 1921 = 922080 bytes: 14 full blocks and a last one of 4590.
    do {
        const size_t size = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + size == raw.size();
        z.push_back(last ? 1 : 0);
        // Length and complement go low byte first: 4590 is 0x11EE, written EE 11 11 EE. The
        // Adler-32 sum at the end goes high byte first.
        z.push_back(uint8_t(size));
        z.push_back(uint8_t(size >> 8));
        z.push_back(uint8_t(~size));
        z.push_back(uint8_t(~size >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + size));
        at += size;
    } while (at < raw.size());
    PutBig(z, (b << 16) | a);
    return z;
}

}  // namespace

bool WriteScreenshot(const std::string& path) {
    uint32_t colours[16];
    CurrentColours(colours);
    const uint8_t* frame = FrameBuffer();
    std::vector<uint8_t> raw;
    raw.reserve(size_t(kScreenHeight) * (1 + kScreenWidth * 3));
    for (int y = 0; y < kScreenHeight; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t c = colours[frame[y * kScreenWidth + x] & 15];
            raw.push_back(uint8_t(c >> 16));
            raw.push_back(uint8_t(c >> 8));
            raw.push_back(uint8_t(c));
        }
    }
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig(header, kScreenWidth);
    PutBig(header, kScreenHeight);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", Stored(raw));
    PutChunk(png, "IEND", {});
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The close comes first in the test, so the file is closed after a short write too, and a
    // failure to write out buffered bytes counts.
    return std::fclose(file) == 0 && written;
}
