// The screen as seen, through the palette, as a PNG file: 8-bit RGB rows
// without filters, deflated, then written through the host's file
// primitives.
#include "host/screenshot.h"

#include <cstdint>
#include <vector>

#include "host/host_file.h"
#include "host/picture_deflate.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// A chunk: its length, its type, its data and the CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBig32(out, uint32_t(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, PictureCrc32({out.data() + typeAt, out.size() - typeAt}));
}

void Encode(std::vector<uint8_t>& png) {
    uint32_t colours[16];
    CurrentColours(colours);
    const uint8_t* frame = FrameBuffer();
    // Each row is its filter byte (0: none) and the pixels' red, green, blue.
    constexpr size_t kRowBytes = 1 + kScreenWidth * 3;
    std::vector<uint8_t> rows(kRowBytes * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        uint8_t* row = rows.data() + y * kRowBytes;
        row[0] = 0;
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t c = colours[frame[y * kScreenWidth + x] & 15];
            row[1 + x * 3] = uint8_t(c >> 16);
            row[2 + x * 3] = uint8_t(c >> 8);
            row[3 + x * 3] = uint8_t(c);
        }
    }
    const std::vector<uint8_t> packed = DeflatePicture(rows, kRowBytes, 3);

    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.assign(kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    PutBig32(header, kScreenWidth);
    PutBig32(header, kScreenHeight);
    // 8 bits a sample, RGB, deflate, adaptive filters, not interlaced.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
}

}  // namespace

bool WriteScreenshot(const std::string& path) {
    std::vector<uint8_t> bytes;
    Encode(bytes);
    // The path is UTF-8, which the host's primitives open under those
    // letters on every host.
    HostFile file = kNoHostFile;
    if (HostCreate(path, file) != HostOpened::Opened) return false;
    uint32_t put = 0;
    const bool written =
        HostWrite(file, bytes.data(), uint32_t(bytes.size()), put) && put == bytes.size();
    return HostClose(file) && written;
}
