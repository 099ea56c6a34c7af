/*
 * Draws the dialog frame and lets the user drag a window by its title bar. A move passes through
 * DraggedByTitle, which checks the pointer and runs DragOutline; that function follows the mouse
 * with an outline and leaves the new corner in PointerX and PointerY. The movers then restore the
 * old background, take over the corner and save the new background, leaving the redraw to their
 * caller.
 */
#include "ui/window.h"

#include <string>

#include "platform/heap.h"
#include "platform/trace.h"
#include "ui/dialog_input.h"
#include "ui/font.h"
#include "ui/pointer.h"
#include "ui/screen.h"

namespace {

constexpr int kOutlineLight = 15;
constexpr int kOutlineDot = 0;

// The screen under the four sides of the drag outline.
struct OutlineStrips {
    HeapBlock left, right, top, bottom;
};

void DrawOutline(int cx, int cy, int w, int h, OutlineStrips& strips) {
    // All four strips are saved before anything is drawn, so they hold plain background even where
    // they overlap at the corners.
    SaveArea(cx, cy, cx, cy + h, strips.left.data());
    SaveArea(cx + w, cy, cx + w, cy + h, strips.right.data());
    SaveArea(cx, cy, cx + w, cy, strips.top.data());
    SaveArea(cx, cy + h, cx + w, cy + h, strips.bottom.data());
    DrawHSpan(cx, cy, w, kOutlineLight);
    DrawHSpan(cx, cy + h, w, kOutlineLight);
    for (int i = 1; i <= w / 4; ++i) {
        PutPixel(cx + 4 * i, cy, kOutlineDot);
        PutPixel(cx + 4 * i, cy + h, kOutlineDot);
    }
    DrawVSpan(cx, cy, h, kOutlineLight);
    DrawVSpan(cx + w, cy, h, kOutlineLight);
    for (int i = 1; i <= h / 4; ++i) {
        PutPixel(cx, cy + 4 * i, kOutlineDot);
        PutPixel(cx + w, cy + 4 * i, kOutlineDot);
    }
}

void EraseOutline(int cx, int cy, int w, int h, const OutlineStrips& strips) {
    RestoreArea(cx, cy + h, strips.bottom.data());
    RestoreArea(cx, cy, strips.top.data());
    RestoreArea(cx + w, cy, strips.right.data());
    RestoreArea(cx, cy, strips.left.data());
}

// The strict comparisons keep to the inside of the title panel's bevel: with x = 0 and w = 100,
// columns 6 to 94.
bool OverTitleBar(int x, int y, int w) {
    return x + 5 < PointerX() && PointerX() < x + w - 5 && y + 5 < PointerY() &&
           PointerY() < y + 21;
}

// Steps 1 to 3 of a title-bar move: true when the window was dragged to a
// new corner, now in PointerX and PointerY.
bool DraggedByTitle(int x, int y, int w, int h) {
    if (!OverTitleBar(x, y, w)) return false;
    ClaimPointer(PointerMove);
    if (!LeftButtonDown()) return false;
    // PointerX and PointerY are passed by reference, so the resulting corner replaces the mouse
    // position in them. A drag that could not be made yields x and y, and so counts as not moved.
    DragOutline(x, y, w, h, PointerX(), PointerY());
    return PointerX() != x || PointerY() != y;
}

}  // namespace

void DrawWindow(int x, int y, int w, int h, std::string_view title) {
    RaisedPanel(x + 2, y + 2, w - 4, h - 4, 7);
    DrawRect(x + 1, y + 1, x + w - 1, y + h - 1, 0);
    RaisedPanel(x + 5, y + 5, w - 10, 16, 3);
    SunkenFrame(x + 5, y + 24, w - 10, h - 29);
    RaisedFrame(x + 6, y + 25, w - 12, h - 31);
    DrawText(x + 10, y + 4, 15, title);
    TraceLine("window", title);
}

void DragOutline(int x, int y, int w, int h, int& px, int& py) {
    HidePointer();
    int offX = px - x, offY = py - y;
    int cx = x, cy = y;
    // From here on the mouse position is the outline's corner, kept so that
    // the window stays on the screen with a pixel to spare right and below.
    SetPointerLimits(0, 0, ScreenMaxX() - 1 - w, ScreenMaxY() - 1 - h);
    MovePointer(x, y);

    // AreaSize depends on the spans alone, so these sizes hold for every corner the outline
    // reaches. It gives 0 for a side that is too large, which leaves the strips empty and ends the
    // drag below.
    uint32_t vertical = AreaSize(x, y, x + 8, y + h);
    uint32_t horizontal = AreaSize(x, y, x + w + 8, y + 1);
    OutlineStrips strips;
    if (vertical && horizontal && 2 * (vertical + horizontal) <= HeapLargestFree()) {
        strips = {HeapBlock(vertical), HeapBlock(vertical), HeapBlock(horizontal),
                  HeapBlock(horizontal)};
    }
    if (!strips.left || !strips.right || !strips.top || !strips.bottom) {
        SetPointerLimits(0, 0, ScreenMaxX(), ScreenMaxY());
        MovePointer(x + offX, y + offY);
        px = x;
        py = y;
        return;
    }

    DrawOutline(cx, cy, w, h, strips);
    while (LeftButtonDown()) {
        ReadPointer(px, py);
        if (px != cx || py != cy) {
            EraseOutline(cx, cy, w, h, strips);
            cx = px;
            cy = py;
            DrawOutline(cx, cy, w, h, strips);
        }
    }
    EraseOutline(cx, cy, w, h, strips);
    strips = {};
    SetPointerLimits(0, 0, ScreenMaxX(), ScreenMaxY());
    px = cx;
    py = cy;
    MovePointer(cx + offX, cy + offY);
}

bool MoveWindowByTitle(int& x, int& y, int w, int h, uint8_t* area) {
    if (!DraggedByTitle(x, y, w, h)) return false;
    // The old background goes back first; otherwise, where the two places overlap, the save would
    // take in the old window's pixels.
    RestoreArea(x, y, area);
    x = PointerX();
    y = PointerY();
    SaveArea(x, y, x + w, y + h, area);
    return true;
}

bool MoveSplitWindowByTitle(int& x, int& y, int w, int h, uint8_t* upperArea, uint8_t* lowerArea) {
    if (!DraggedByTitle(x, y, w, h)) return false;
    RestoreArea(x, y + h / 2, lowerArea);
    RestoreArea(x, y, upperArea);
    x = PointerX();
    y = PointerY();
    // The upper area runs one row past the middle: for h = 200 it holds rows 0 to 101 of the
    // window and the lower one rows 100 to 200. Its buffer needs room for h / 2 + 2 rows.
    SaveArea(x, y, x + w, y + h / 2 + 1, upperArea);
    SaveArea(x, y + h / 2, x + w, y + h, lowerArea);
    return true;
}
