// Reads the screenshots the headless "shot" event writes.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

// The RGB pixels of a PNG, 0xRRGGBB each, row after row; empty when the
// file cannot be read.
inline std::vector<uint32_t> ReadShot(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    std::vector<uint32_t> out(size_t(image.width) * image.height);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return out;
}

// The colour numbers of a screenshot's pixels in the current palette, -1
// where a pixel has none.
inline std::vector<int> ShotColours(std::string_view path) {
    std::vector<uint32_t> rgb = ReadShot(std::string(path));
    uint32_t colours[16];
    CurrentColours(colours);
    std::vector<int> out;
    for (uint32_t pixel : rgb) {
        int found = -1;
        for (int c = 0; c < 16 && found < 0; ++c)
            if ((colours[c] & 0xFFFFFFu) == pixel) found = c;
        out.push_back(found);
    }
    return out;
}

// One pixel a drawing must have: its colour number at (dx, dy) from a corner.
struct ShotPoint {
    int dx, dy, colour;
    const char* what;
};

// Checks each point of a 640-wide screenshot's colours against the drawing
// whose corner is at (x, y).
inline void ExpectShotPoints(const std::vector<int>& seen, int x, int y,
                             std::initializer_list<ShotPoint> points) {
    for (const ShotPoint& p : points)
        EXPECT_EQ(seen[size_t(y + p.dy) * 640 + x + p.dx], p.colour) << p.what;
}
