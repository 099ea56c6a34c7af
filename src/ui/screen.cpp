/*
 * Draws clipped pixels, lines, boxes and bevels into a frame of one byte per pixel, and copies
 * areas out of it and back. The drawing calls end in PutPixel or DrawHSpan, which clip, cut the
 * colour to 0 to 15 and report the change with FrameChanged. SaveArea packs an area into four bit
 * planes by whole groups of eight pixels, RestoreArea unpacks it from the same buffer, and
 * AreaSize tells how many bytes to provide.
 */
#include "ui/screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

constexpr int kLight = 15;
constexpr int kDark = 8;
constexpr int kGroups = kScreenWidth / 8;

inline bool OnScreen(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}
// Checks nothing: y must be tested against the screen first.
inline uint8_t* Row(int y) {
    return FrameBuffer() + y * kScreenWidth;
}

// Clips the run x..x+n-1 of a row to the screen; false when nothing is left.
bool ClipRun(int& x, int& n) {
    // A run that starts left of the screen loses the part outside: x -3 with n 10 becomes x 0 with
    // n 7.
    if (x < 0) {
        n += x;
        x = 0;
    }
    if (x + n > kScreenWidth) n = kScreenWidth - x;
    return n > 0;
}

void Put16(uint8_t* at, uint16_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

}  // namespace

int ScreenMaxX() {
    return kScreenWidth - 1;
}
int ScreenMaxY() {
    return kScreenHeight - 1;
}

void PutPixel(int x, int y, int colour) {
    if (!OnScreen(x, y)) return;
    Row(y)[x] = uint8_t(colour & 15);
    FrameChanged();
}

uint8_t GetPixel(int x, int y) {
    return OnScreen(x, y) ? Row(y)[x] : 0;
}

// Steps along the longer axis and moves on the other one whenever the error d is not negative.
// From (0,0) to (4,2) d starts at 0 and the pixels are (0,0), (1,1), (2,1), (3,2) and (4,2); both
// ends are drawn.
void DrawLine(int x1, int y1, int x2, int y2, int colour) {
    int dx = x2 - x1, dy = y2 - y1;
    int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    int ax = 2 * std::abs(dx), ay = 2 * std::abs(dy);
    PutPixel(x1, y1, colour);
    if (ax > ay) {
        int d = ay - ax / 2;
        while (x1 != x2) {
            if (d >= 0) {
                y1 += sy;
                d -= ax;
            }
            x1 += sx;
            d += ay;
            PutPixel(x1, y1, colour);
        }
    } else {
        int d = ax - ay / 2;
        while (y1 != y2) {
            if (d >= 0) {
                x1 += sx;
                d -= ay;
            }
            y1 += sy;
            d += ax;
            PutPixel(x1, y1, colour);
        }
    }
}

void DrawHSpan(int x, int y, int n, int colour) {
    if (y < 0 || y >= kScreenHeight || !ClipRun(x, n)) return;
    std::memset(Row(y) + x, colour & 15, size_t(n));
    FrameChanged();
}

void DrawVSpan(int x, int y, int n, int colour) {
    for (int i = 0; i < n; ++i)
        PutPixel(x, y + i, colour);
}

void DrawRect(int x1, int y1, int x2, int y2, int colour) {
    DrawLine(x1, y1, x2, y1, colour);
    DrawLine(x1, y2, x2, y2, colour);
    DrawLine(x1, y1 + 1, x1, y2 - 1, colour);
    DrawLine(x2, y1 + 1, x2, y2 - 1, colour);
}

void FillBox(int x, int y, int w, int h, int colour) {
    for (int row = 0; row < h; ++row)
        DrawHSpan(x, y + row, w, colour);
}

void EtchedHLine(int x, int y, int n) {
    DrawHSpan(x, y, n, kDark);
    DrawHSpan(x, y + 1, n, kLight);
    PutPixel(x + n - 1, y, kLight);
    PutPixel(x, y + 1, kDark);
}

void EtchedVLine(int x, int y, int n) {
    DrawVSpan(x, y, n, kDark);
    DrawVSpan(x + 1, y, n, kLight);
    PutPixel(x, y + n - 1, kLight);
    PutPixel(x + 1, y, kDark);
}

// Covers w + 1 by h + 1 pixels, from x to x + w and y to y + h. The top right and bottom left
// corners, where the two colours meet, are left as they were.
static void BevelFrame(int x, int y, int w, int h, int topLeft, int bottomRight) {
    DrawHSpan(x, y, w, topLeft);
    DrawVSpan(x, y + 1, h - 1, topLeft);
    DrawHSpan(x + 1, y + h, w, bottomRight);
    DrawVSpan(x + w, y + 1, h, bottomRight);
}

void RaisedFrame(int x, int y, int w, int h) {
    BevelFrame(x, y, w, h, kLight, kDark);
}
void SunkenFrame(int x, int y, int w, int h) {
    BevelFrame(x, y, w, h, kDark, kLight);
}

void RaisedPanel(int x, int y, int w, int h, int colour) {
    FillBox(x + 1, y + 1, w - 1, h - 1, colour);
    RaisedFrame(x, y, w, h);
}

void SunkenPanel(int x, int y, int w, int h, int colour) {
    FillBox(x + 1, y + 1, w - 1, h - 1, colour);
    SunkenFrame(x, y, w, h);
}

// Allows for the worst alignment: columns 0 to 15 in 16 rows count as 3 groups, 3 x 16 x 4 = 192
// bytes, 198 with the 6 added. A result of 0 means that the size does not fit 16 bits.
uint16_t AreaSize(int x1, int y1, int x2, int y2) {
    int xmin = x1 < x2 ? x1 : x2, xmax = x1 < x2 ? x2 : x1;
    int ymin = y1 < y2 ? y1 : y2, ymax = y1 < y2 ? y2 : y1;
    int32_t groups = (xmax + 8 - xmin) / 8 + 1;
    int32_t rows = ymax - ymin + 1;
    int32_t bytes = groups * rows * 4;
    if (bytes > 0xFFFF) return 0;
    int32_t size = bytes + 6;
    return size > 0xFFFF ? 0 : uint16_t(size);
}

namespace {

// The bits of a byte spread over eight bytes, bit 7 into the first byte's
// bit 0 and so on, as a little-endian word of the eight pixels holds them.
constexpr std::array<uint64_t, 256> SpreadTable() {
    std::array<uint64_t, 256> table{};
    for (uint32_t value = 0; value < 256; ++value)
        for (int i = 0; i < 8; ++i)
            table[value] |= uint64_t((value >> (7 - i)) & 1) << (8 * i);
    return table;
}
constexpr std::array<uint64_t, 256> kSpread = SpreadTable();
// A word copied from the frame has its leftmost pixel in the lowest byte only in this byte order;
// kSpread and PlaneByte count on that.
static_assert(std::endian::native == std::endian::little);
constexpr uint64_t kLowBits = 0x0101010101010101;

// One byte of a bit plane: the plane's bit of the 8 pixels in a word of
// them, leftmost in bit 7. The eight bits are gathered as one word, each
// multiplied into its place.
inline uint8_t PlaneByte(uint64_t pixels, int plane) {
    // With only the leftmost pixel set the masked word is 1 and the product's top byte 0x80; with
    // only the rightmost it is bit 56, which gives 0x01. No two partial products share a bit, so
    // nothing carries.
    return uint8_t((((pixels >> plane) & kLowBits) * 0x8040201008040201) >> 56);
}

inline bool GroupOnScreen(int group, int y) {
    return group >= 0 && group < kGroups && y >= 0 && y < kScreenHeight;
}

}  // namespace

// The buffer holds the four planes one after the other; each group of 8
// pixels is read once for all four. Groups off the screen read as 0 and
// are not written.
void SaveArea(int x1, int y1, int x2, int y2, uint8_t* buffer) {
    int rows = y2 - y1 + 1;
    // Whole groups are kept: columns 5 to 20 become 0 to 23. RestoreArea puts them all back, so
    // changes made beside the area in those columns are undone too.
    int groups = x2 / 8 - x1 / 8 + 1;
    Put16(buffer, uint16_t(x2 - x1 + 8));
    Put16(buffer + 2, uint16_t(rows));
    buffer[4] = uint8_t(groups);
    // An inverted area must count as empty: a negative count turned into size_t would be huge.
    const size_t planeBytes = size_t(std::max(rows, 0)) * size_t(std::max(groups, 0));
    uint8_t* out = buffer + 5;
    // A blank frame saves as zeros, its memory left untouched for the
    // drawing that comes next.
    if (FrameBlank()) {
        std::memset(out, 0, 4 * planeBytes);
        return;
    }
    const uint8_t* const frame = FrameBuffer();
    for (int r = 0; r < rows; ++r)
        for (int g = 0; g < groups; ++g, ++out) {
            const int group = x1 / 8 + g, y = y1 + r;
            uint64_t pixels = 0;
            if (GroupOnScreen(group, y))
                std::memcpy(&pixels, frame + y * kScreenWidth + group * 8, 8);
            for (int plane = 0; plane < 4; ++plane)
                out[plane * planeBytes] = PlaneByte(pixels, plane);
        }
}

void RestoreArea(int x, int y, const uint8_t* buffer) {
    int rows = buffer[2] | buffer[3] << 8;
    int groups = buffer[4];
    const size_t planeBytes = size_t(rows) * size_t(groups);
    const uint8_t* in = buffer + 5;
    uint8_t* const frame = FrameBuffer();
    for (int r = 0; r < rows; ++r)
        for (int g = 0; g < groups; ++g, ++in) {
            const int group = x / 8 + g, row = y + r;
            // The loop still moves in past the skipped group's byte, so the groups after it stay
            // in step.
            if (!GroupOnScreen(group, row)) continue;
            uint8_t* p = frame + row * kScreenWidth + group * 8;
            uint64_t pixels = 0;
            std::memcpy(&pixels, p, 8);
            pixels &= ~(kLowBits * 0x0F);
            for (int plane = 0; plane < 4; ++plane)
                pixels |= kSpread[in[plane * planeBytes]] << plane;
            std::memcpy(p, &pixels, 8);
        }
    FrameChanged();
}

void MoveRows(int x1, int y1, int x2, int y2, int toY) {
    // Columns are rounded down to groups, and the group of x2 and the row y2 are left out: x1 10
    // and x2 50 move columns 8 to 47.
    int left = (x1 / 8) * 8;
    int width = (x2 / 8) * 8 - left;
    if (left < 0) {
        width += left;
        left = 0;
    }
    if (left + width > kScreenWidth) width = kScreenWidth - left;
    int count = y2 - y1;
    if (width <= 0 || count <= 0) return;
    auto copyRow = [&](int k) {
        int from = y1 + k, to = toY + k;
        if (from < 0 || from >= kScreenHeight || to < 0 || to >= kScreenHeight) return;
        std::memmove(Row(to) + left, Row(from) + left, size_t(width));
    };
    // Overlapping rows need this order: moving rows 10 to 12 down by one starts with row 12, or
    // row 10 would be copied over the others in turn.
    if (toY > y1)
        for (int k = count - 1; k >= 0; --k)
            copyRow(k);
    else
        for (int k = 0; k < count; ++k)
            copyRow(k);
    FrameChanged();
}
