// The screen as seen, through the palette, as a PNG file: encoded in
// memory, then written through the host's file primitives.
#include "host/screenshot.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "host/host_file.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

bool Encode(std::vector<uint8_t>& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, WriteToMemory, FlushNothing);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    uint32_t colours[16];
    CurrentColours(colours);
    const uint8_t* frame = FrameBuffer();
    std::vector<png_byte> row(kScreenWidth * 3);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            uint32_t c = colours[frame[y * kScreenWidth + x] & 15];
            row[x * 3] = png_byte(c >> 16);
            row[x * 3 + 1] = png_byte(c >> 8);
            row[x * 3 + 2] = png_byte(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteScreenshot(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!Encode(bytes)) return false;
    // The path is UTF-8, which the host's primitives open under those
    // letters on every host.
    HostFile file = kNoHostFile;
    if (HostCreate(path, file) != HostOpened::Opened) return false;
    uint32_t put = 0;
    const bool written = HostWrite(file, bytes.data(), uint32_t(bytes.size()), put) &&
                         put == bytes.size();
    return HostClose(file) && written;
}
