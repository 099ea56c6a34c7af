/*
 * Draws a 16 x 16 pointer image into the frame and takes it off again from a kept copy of the
 * pixels beneath. ShowPointer saves, draws and installs OnMouseMove, which restores, saves and
 * draws at each move until HidePointer removes it. The shared record holds the position, the image
 * and the clipped area on which saving and restoring must agree. PointerStartup must run first,
 * since it makes the block for the copy. Code that draws on the screen has to hide the pointer
 * first, or old pixels replace its own there.
 */
#include "ui/pointer.h"

#include <array>
#include <string_view>

#include "platform/heap.h"
#include "platform/platform.h"
#include "ui/screen.h"

namespace {

// Sixteen pixels can touch three groups of eight: columns 7 to 22 lie in groups 0, 1 and 2. That
// makes 3 x 16 x 4 = 192 bytes, 197 with the 5 that SaveArea puts in front, which fits.
constexpr uint32_t kBackgroundBytes = 300;  // 3 column groups x 16 rows x 4 planes + header
constexpr uint8_t kTransparent = 255;

struct ShapeArt {
    // The image's column and row that lie on the mouse position.
    int hotX, hotY;
    std::array<std::string_view, 16> rows;
};

// . transparent, K black, W white, L light grey, D dark grey, B blue.
constexpr std::array<ShapeArt, 4> kShapes = {{
    {4,
     0,
     {"...KKKKK........", "..KWKWKWK.......", "..KLKLKLKK......", "..KWKWKWKWK.....",
      "..KLKLKLKLK.....", ".KKWKWKWKWK.....", "KWKLKLKLKLK.....", "KLKWWLWWWLK.....",
      "KLKKLLLLLLK.....", "KLLWWLLLWLK.....", "KLLLWWWWWLK.....", ".KLLLWKWLLK.....",
      "..KLLLKLLK......", "...KKKKLKK......", "..KLWWWWWWK.....", "...KKKKKKK......"}},
    {1,
     1,
     {".K..............", "KWK.............", "KWWK............", ".KWWK...........",
      "..KWWK..........", "..KKWWK.........", ".KWWKWWK........", "KWLWBWWWK.......",
      "KKKLBWWWWK......", "KWWBWWLLWK......", ".KWWWLLLLLK.....", "..KLLLLLLLDK....",
      "...KKLLLLDDK....", ".....KKKKDDK....", "......KKLLK.....", ".......KKK......"}},
    {7,
     7,
     {".......K........", "......KDK.......", ".....KDLDK......", "....DDDLDDD.....",
      "...D..DLD..D....", "..KD..DWD..DK...", ".KDDDDDWDDDDDK..", "KDLLLWWWWWLLLDK.",
      ".KDDDDDWDDDDDK..", "..KD..DWD..DK...", "...D..DLD..D....", "....DDDLDDD.....",
      ".....KDLDK......", "......KDK.......", ".......K........", "................"}},
    {6,
     7,
     {"KKKKKKKKKKK.....", ".KLLWWWLLK......", ".KLLWWWLLK......", ".KLLWWWLLK......",
      "..KLLWLLK.......", "..KLDDDLK.......", "...KLDLK........", "....KWK.........",
      "....KDK.........", "...KLWLK........", "..KLLWLLK.......", "..KLLWLLK.......",
      ".KLLWDWLLK......", ".KLLDDDLLK......", ".KLDDDDDLK......", "KKKKKKKKKKK....."}},
}};

uint8_t ColourOf(char c) {
    switch (c) {
        case 'K':
            return 0;
        case 'W':
            return 15;
        case 'L':
            return 7;
        case 'D':
            return 8;
        case 'B':
            return 1;
        default:
            return kTransparent;
    }
}

}  // namespace

static struct {
    bool mousePresent = false;
    int x = 0, y = 0;
    bool visible = false;
    uint8_t shape = 0;
    std::array<std::array<uint8_t, 16>, 16> image{};
    int hotX = 0, hotY = 0;
    HeapBlock background;
    // The first and last image columns and rows on the screen. SaveUnderPointer sets them and
    // DrawPointer keeps within them, so that it draws only over kept pixels.
    int clipX = 0, clipY = 0, lastCol = 15, lastRow = 15;
    int left = 0, top = 0;
    bool unclaimed = false;
} pointer = {};

static void LoadShape(uint8_t n) {
    // The mask keeps the index within the four shapes: 5 loads shape 1.
    const ShapeArt& art = kShapes[n & 3];
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            pointer.image[r][c] = ColourOf(art.rows[r][c]);
    pointer.hotX = art.hotX;
    pointer.hotY = art.hotY;
}

static void SaveUnderPointer() {
    // At x 2 with hotX 7 the first five columns are off the screen: clipX is 5 and left is 2 - 7 +
    // 5 = 0. With x on the last screen column and hotX 4, lastCol is 4.
    pointer.clipX = pointer.x <= pointer.hotX ? pointer.hotX - pointer.x : 0;
    pointer.left = pointer.x - pointer.hotX + pointer.clipX;
    pointer.clipY = pointer.y <= pointer.hotY ? pointer.hotY - pointer.y : 0;
    pointer.top = pointer.y - pointer.hotY + pointer.clipY;
    pointer.lastCol = ScreenMaxX() - pointer.x + pointer.hotX;
    if (pointer.lastCol > 15) pointer.lastCol = 15;
    pointer.lastRow = ScreenMaxY() - pointer.y + pointer.hotY;
    if (pointer.lastRow > 15) pointer.lastRow = 15;
    // The kept area runs from the first drawn image column to the last.
    SaveArea(pointer.left, pointer.top, pointer.x - pointer.hotX + pointer.lastCol,
             pointer.y - pointer.hotY + pointer.lastRow, pointer.background.data());
}

static void DrawPointer() {
    for (int r = pointer.clipY; r <= pointer.lastRow; ++r)
        for (int c = pointer.clipX; c <= pointer.lastCol; ++c)
            if (pointer.image[r][c] != kTransparent)
                PutPixel(pointer.x - pointer.hotX + c, pointer.y - pointer.hotY + r,
                         pointer.image[r][c]);
}

static void RestoreUnderPointer() {
    RestoreArea(pointer.left, pointer.top, pointer.background.data());
}

// The movement notification: take the image off, follow, draw it again.
static void OnMouseMove(int x, int y) {
    HostSetMouseMoveHandler(nullptr);
    // Restoring comes first: SaveUnderPointer overwrites left, top and the kept pixels, and would
    // otherwise take the old image for background.
    RestoreUnderPointer();
    pointer.x = x;
    pointer.y = y;
    SaveUnderPointer();
    DrawPointer();
    HostSetMouseMoveHandler(OnMouseMove);
}

void PointerStartup() {
    pointer.background = HeapBlock(kBackgroundBytes);
    pointer.visible = false;
    pointer.shape = 0;
    LoadShape(0);
    pointer.unclaimed = false;
    // Without memory for the background the mouse counts as absent, and the calls that test this
    // flag then do nothing.
    pointer.mousePresent = HostMousePresent() && pointer.background;
    if (pointer.mousePresent) HostMousePosition(pointer.x, pointer.y);
}

void PointerAttach() {
    pointer.mousePresent = HostMousePresent() && pointer.background;
    if (pointer.mousePresent) HostMousePosition(pointer.x, pointer.y);
}

void PointerShutdown() {
    // Hiding needs the kept pixels, so it comes before the block is released.
    HidePointer();
    pointer.background.Release();
}

bool MousePresent() {
    return pointer.mousePresent;
}
bool PointerVisible() {
    return pointer.visible;
}

// The pointer comes back where the mouse is: a move made while it was
// hidden (busy work, a program) shows at once, and the desktop's pointer is
// never put back.
void ShowPointer() {
    if (!pointer.mousePresent || pointer.visible) return;
    pointer.visible = true;
    HostLastMousePosition(pointer.x, pointer.y);
    SaveUnderPointer();
    DrawPointer();
    // Installed last, since OnMouseMove begins by restoring pixels that must have been saved
    // already.
    HostSetMouseMoveHandler(OnMouseMove);
}

// Calls do not nest: one ShowPointer brings the pointer back after several of these.
void HidePointer() {
    if (!pointer.mousePresent || !pointer.visible) return;
    HostSetMouseMoveHandler(nullptr);
    RestoreUnderPointer();
    pointer.visible = false;
}

// Without a mouse x and y keep their values.
void ReadPointer(int& x, int& y) {
    if (!pointer.mousePresent) return;
    pointer.unclaimed = true;
    HostMousePosition(x, y);
}

bool LeftButtonDown() {
    return pointer.mousePresent && HostButtonDown(1);
}
bool RightButtonDown() {
    return pointer.mousePresent && HostButtonDown(2);
}
void BeginButtonPasses() {
    HostDropUnseenPresses();
}
void EndButtonPass() {
    HostEndButtonPass();
}

int TakeWheel() {
    return pointer.mousePresent ? HostTakeWheel() : 0;
}

void SetPointerLimits(int x1, int y1, int x2, int y2) {
    if (pointer.mousePresent) HostSetMouseLimits(x1, y1, x2, y2);
}

// Leaves the pointer hidden; it returns with the next ShowPointer.
void MovePointer(int x, int y) {
    if (!pointer.mousePresent) return;
    HidePointer();
    pointer.x = x;
    pointer.y = y;
    HostSetMousePosition(x, y);
}

void SetPointerShape(uint8_t shape) {
    if (!pointer.mousePresent || shape == pointer.shape) return;
    bool wasVisible = pointer.visible;
    // The old image comes off before the new one is loaded, and ShowPointer saves anew, because
    // another hot spot covers a different area.
    HidePointer();
    LoadShape(shape);
    if (wasVisible) ShowPointer();
    pointer.shape = shape;
}

uint8_t PointerShapeLoaded() {
    return pointer.shape;
}

void ClaimPointer(uint8_t shape) {
    if (!pointer.mousePresent) return;
    SetPointerShape(shape);
    pointer.unclaimed = false;
}

bool PointerUnclaimed() {
    return pointer.unclaimed;
}
