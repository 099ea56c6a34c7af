// The screen as seen, through the palette, as a PNG file.
#include <png.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"

namespace {

void WriteToStream(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::ofstream*>(png_get_io_ptr(png));
    out->write(reinterpret_cast<const char*>(data), std::streamsize(length));
}

void FlushStream(png_structp png) {
    static_cast<std::ofstream*>(png_get_io_ptr(png))->flush();
}

}  // namespace

bool WriteScreenshot(const std::string& path) {
    // The path is UTF-8; a path made from it opens under those letters on
    // every host (Windows' narrow fopen would take the ANSI code page).
    std::ofstream file(std::filesystem::path(std::u8string(path.begin(), path.end())),
                       std::ios::binary | std::ios::trunc);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &file, WriteToStream, FlushStream);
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
    file.close();
    return !file.fail();
}
