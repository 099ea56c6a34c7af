#include "ui/list_box.h"

#include "ui/button.h"
#include "ui/dialog_input.h"
#include "ui/font.h"
#include "ui/keyboard.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/timer.h"

namespace {

// Places across the window, relative to its left edge; the rows and the
// scroll column share their heights for all three lists.
struct Geometry {
    int boxX, boxW;      // raised frame
    int innerX, innerW;  // sunken frame inside it
    int clearX, clearW;  // the inside cleared before drawing rows
    int textX;
    int barW;
    int rightEdge;  // right end of the band of rows moved by scrolling
    int colX;       // scroll column
    int zoneRight;  // the mouse zone runs from boxX to here
    bool zoneNeedsItems;
};

constexpr Geometry kGeometry[] = {
    {10, 123, 11, 121, 12, 120, 15, 116, 133, 135, 150, true},      // file list
    {155, 123, 156, 121, 157, 120, 160, 116, 278, 280, 295, true},  // directory list
    {300, 28, 301, 26, 302, 23, 305, 21, 328, 330, 345, false},     // drive list
};

constexpr int kBoxTop = 80;  // box frame, arrows and mouse zone
constexpr int kBoxHeight = 110;
constexpr int kClearTop = 82;
constexpr int kClearHeight = 106;
constexpr int kRowPitch = 15;
constexpr int kTrackTop = 97;  // the track panel
constexpr int kTrackInside = 98;
constexpr int kTrackRows = 74;
constexpr int kDownArrowTop = 175;
constexpr uint8_t kUpGlyph = 30;
constexpr uint8_t kDownGlyph = 31;
constexpr uint16_t kArrowRepeatMs = 75;

const Geometry& GeometryOf(const ListBox& box) {
    return kGeometry[static_cast<int>(box.kind)];
}

// a / b taken to the nearest whole number, halves upwards (a >= 0, b > 0).
int Nearest(long a, long b) {
    return int((2 * a + b) / (2 * b));
}

int TextTop(const ListBox& box, int r) {
    return box.originY + 65 + kRowPitch * r;
}

// The longest beginning of the text that stays inside the bar: host names
// are not cut to eight and three letters and may be wider than the list.
std::string_view FittingText(std::string_view text, int width) {
    int used = 0;
    size_t n = 0;
    while (n < text.size()) {
        int advance = ProportionalFont[static_cast<uint8_t>(text[n])].width + 1;
        if (used + advance > width) break;
        used += advance;
        ++n;
    }
    return text.substr(0, n);
}

void DrawRow(const ListBox& box, int r, bool selected) {
    const Geometry& g = GeometryOf(box);
    int tx = box.originX + g.textX, ty = TextTop(box, r);
    FillBox(tx - 1, ty + 3, g.barW, 15, selected ? 0 : 7);
    DrawText(tx, ty, selected ? 7 : 0,
             FittingText(ListBoxItem(box, ListBoxTop(box) + r - 1), g.barW - 1));
}

void DrawSelectedRow(const ListBox& box) {
    DrawRow(box, box.row, box.focused);
}

void ClearInside(const ListBox& box) {
    const Geometry& g = GeometryOf(box);
    FillBox(box.originX + g.clearX, box.originY + kClearTop, g.clearW, kClearHeight, 7);
}

void ClearTrack(const ListBox& box) {
    const Geometry& g = GeometryOf(box);
    FillBox(box.originX + g.colX + 1, box.originY + kTrackInside, 13, kTrackRows, 7);
}

void DrawVisibleRows(const ListBox& box) {
    int top = ListBoxTop(box);
    for (int r = 1; r <= kListBoxRows && top + r - 1 <= box.count; ++r)
        DrawRow(box, r, false);
}

void SelectionChanged(ListBox& box) {
    if (box.selectionChanged)
        box.selectionChanged(box);
    else
        DrawThumb(box);
}

// After a jump or a page step: all rows again, then the selection.
void RedrawRows(ListBox& box) {
    DrawVisibleRows(box);
    DrawSelectedRow(box);
    SelectionChanged(box);
}

// Holds an arrow down: one step every 75 ms while the left button stays
// held and the list can move that way.
void RepeatArrow(ListBox& box, int arrowY, uint8_t glyph, void (*step)(ListBox&),
                 bool (*canMove)(const ListBox&)) {
    int colX = box.originX + GeometryOf(box).colX;
    DrawSmallButtonPressed(colX, arrowY, glyph);
    while (LeftButtonDown() && canMove(box)) {
        step(box);
        WaitMs(kArrowRepeatMs);
    }
    DrawSmallButton(colX, arrowY, glyph);
}

bool CanGoUp(const ListBox& box) {
    return box.index > 1;
}
bool CanGoDown(const ListBox& box) {
    return box.index < box.count;
}

// The scroll column: arrows that repeat while held, and the track, where a
// press above or below the mark jumps there (left) or pages (right).
void ScrollColumnMouse(ListBox& box, int py, bool left, bool right) {
    const int y = box.originY;
    const int d = py - (y + kBoxTop);
    if (d >= 0 && d <= 15 && CanGoUp(box) && left)
        RepeatArrow(box, y + kBoxTop, kUpGlyph, ListBoxUp, CanGoUp);
    else if (d >= 95 && d <= 110 && CanGoDown(box) && left)
        RepeatArrow(box, y + kDownArrowTop, kDownGlyph, ListBoxDown, CanGoDown);
    if (py <= y + kTrackInside || box.count == 0) return;
    const int item = (py - y - kTrackInside) * box.count / kTrackRows + 1;
    if (py < y + kTrackInside + Nearest(long(box.index - 1) * kTrackRows, box.count)) {
        if (right)
            ListBoxPageUp(box);
        else if (left)
            GoToItem(box, item);
    } else if (y + kTrackInside + Nearest(long(box.index) * kTrackRows, box.count) < py &&
               py < y + kTrackInside + kTrackRows) {
        if (right)
            ListBoxPageDown(box);
        else if (left)
            GoToItem(box, item);
    }
}

}  // namespace

void ClearListBox(ListBox& box) {
    for (int i = 0; i < box.count; ++i)
        box.items[i].clear();
    box.count = 0;
    box.index = 1;
    box.row = 1;
}

bool AddListBoxItem(ListBox& box, std::string_view text) {
    if (box.count >= kListBoxMaxItems) return false;
    box.items[box.count++] = std::string(text.substr(0, 255));
    return true;
}

std::string_view ListBoxItem(const ListBox& box, int k) {
    if (k < 1 || k > box.count) return {};
    return box.items[k - 1];
}

int ListBoxTop(const ListBox& box) {
    return box.index - box.row + 1;
}

void DrawListBoxFrame(const ListBox& box) {
    const Geometry& g = GeometryOf(box);
    const int x = box.originX, y = box.originY;
    HidePointer();
    RaisedFrame(x + g.boxX, y + kBoxTop, g.boxW, kBoxHeight);
    SunkenFrame(x + g.innerX, y + kBoxTop + 1, g.innerW, kBoxHeight - 2);
    DrawSmallButton(x + g.colX, y + kBoxTop, kUpGlyph);
    DrawSmallButton(x + g.colX, y + kDownArrowTop, kDownGlyph);
    RaisedPanel(x + g.colX, y + kTrackTop, 15, 76, 7);
}

void DrawListBox(const ListBox& box) {
    HidePointer();
    ClearInside(box);
    ClearTrack(box);
    if (box.count == 0) return;
    DrawVisibleRows(box);
    if (box.focused) DrawRow(box, box.row, true);
    DrawThumb(box);
}

void FocusListBox(ListBox& box) {
    box.focused = true;
    if (box.count == 0) return;
    HidePointer();
    DrawRow(box, box.row, true);
}

void UnfocusListBox(ListBox& box) {
    box.focused = false;
    if (box.count == 0) return;
    HidePointer();
    DrawRow(box, box.row, false);
}

void DrawThumb(const ListBox& box) {
    const Geometry& g = GeometryOf(box);
    const int markX = box.originX + g.colX + 2;
    HidePointer();
    ClearTrack(box);
    if (box.count == 0) return;
    const int at = Nearest(72L * box.index, box.count);
    // From 36 items on a box would be too small to see: an engraved line.
    if (70 / box.count < 2) {
        EtchedHLine(markX, box.originY + kTrackInside + at, 12);
    } else {
        const int height = Nearest(72, box.count);
        SunkenFrame(markX, box.originY + kTrackInside + 1 + at - height, 11, height);
    }
}

void ListBoxDown(ListBox& box) {
    if (box.count < 2 || box.index == box.count) return;
    const Geometry& g = GeometryOf(box);
    HidePointer();
    DrawRow(box, box.row, false);
    if (box.row < kListBoxRows) {
        ++box.row;
    } else {
        // Up by one row. The band reaches the bottom of the inside so that
        // the lowest pixel rows of the last item's glyphs travel with it.
        const int x = box.originX, y = box.originY;
        MoveRows(x + g.textX, y + 97, x + g.rightEdge, y + 188, y + 82);
    }
    ++box.index;
    DrawSelectedRow(box);
    SelectionChanged(box);
}

void ListBoxUp(ListBox& box) {
    if (box.count < 2 || box.index == 1) return;
    const Geometry& g = GeometryOf(box);
    HidePointer();
    DrawRow(box, box.row, false);
    if (box.row > 1) {
        --box.row;
    } else {
        const int x = box.originX, y = box.originY;
        MoveRows(x + g.textX, y + 82, x + g.rightEdge, y + 172, y + 97);
    }
    --box.index;
    DrawSelectedRow(box);
    SelectionChanged(box);
}

void ListBoxHome(ListBox& box) {
    if (box.count == 0 || box.index == 1) return;
    HidePointer();
    ClearInside(box);
    box.index = 1;
    box.row = 1;
    RedrawRows(box);
}

void ListBoxEnd(ListBox& box) {
    if (box.count == 0 || box.index == box.count) return;
    HidePointer();
    if (box.count <= kListBoxRows && ListBoxTop(box) == 1) {
        DrawRow(box, box.row, false);
        box.row = box.count;
        box.index = box.count;
        DrawSelectedRow(box);
        SelectionChanged(box);
        return;
    }
    // A short list shown from further down after a jump is drawn from its
    // first item again, so that the rows shown match the rows counted.
    ClearInside(box);
    box.row = box.count <= kListBoxRows ? box.count : kListBoxRows;
    box.index = box.count;
    RedrawRows(box);
}

void ListBoxPageUp(ListBox& box) {
    if (box.count == 0 || box.index == 1) return;
    HidePointer();
    ClearInside(box);
    if (box.count > 6 && box.index > 12) {
        box.index -= 6;
    } else {
        box.index = 1;
        box.row = 1;
    }
    RedrawRows(box);
}

void ListBoxPageDown(ListBox& box) {
    if (box.count == 0 || box.index == box.count) return;
    HidePointer();
    ClearInside(box);
    const int p = box.index, top = ListBoxTop(box);
    if (box.count > 7 && top < box.count - 7 && p + box.row + 1 < box.count) {
        box.index = p + 6;
    } else {
        box.row = box.count % 6 == 0 ? 6 : box.count % 6;
        box.index = box.count;
    }
    RedrawRows(box);
}

bool ListBoxKey(ListBox& box, uint8_t scanCode) {
    switch (scanCode) {
        case kScanHome:
            ListBoxHome(box);
            return true;
        case kScanUp:
            ListBoxUp(box);
            return true;
        case kScanPageUp:
            ListBoxPageUp(box);
            return true;
        case kScanEnd:
            ListBoxEnd(box);
            return true;
        case kScanDown:
            ListBoxDown(box);
            return true;
        case kScanPageDown:
            ListBoxPageDown(box);
            return true;
        default:
            return false;
    }
}

void ListBoxWheel(ListBox& box) {
    for (int notches = TakeWheel(); notches != 0; notches += notches > 0 ? -1 : 1) {
        if (notches > 0)
            ListBoxDown(box);
        else
            ListBoxUp(box);
    }
}

void GoToItem(ListBox& box, int k) {
    if (box.count == 0 || k == box.index || k < 1 || k > box.count) return;
    HidePointer();
    DrawRow(box, box.row, false);
    const int top = ListBoxTop(box);
    if (k < top || k > top + kListBoxRows - 1) {
        box.index = k;
        box.row = 1;
        ClearInside(box);
        DrawVisibleRows(box);
    } else {
        box.row = k - top + 1;
        box.index = k;
    }
    DrawSelectedRow(box);
    SelectionChanged(box);
}

void SelectRow(ListBox& box, int r) {
    if (r < 1 || r > kListBoxRows || r > box.count || r == box.row) return;
    const int item = ListBoxTop(box) + r - 1;
    if (item > box.count) return;
    HidePointer();
    DrawRow(box, box.row, false);
    box.index = item;
    box.row = r;
    DrawSelectedRow(box);
    SelectionChanged(box);
}

bool ListBoxMouse(ListBox& box) {
    const Geometry& g = GeometryOf(box);
    const int px = PointerX(), py = PointerY();
    const int x = box.originX, y = box.originY;
    if (!(y + kBoxTop < py && py < y + kBoxTop + kBoxHeight)) return false;
    if (!(x + g.boxX < px && px < x + g.zoneRight)) return false;
    if (g.zoneNeedsItems && box.count == 0) return false;
    ClaimPointer(PointerFinger);
    const bool left = LeftButtonDown(), right = RightButtonDown();
    if (!left && !right) return true;

    if (!box.focused) {
        if (box.takeFocus)
            box.takeFocus(box);
        else
            FocusListBox(box);
    } else if (left && x + g.boxX < px && px < x + g.rightEdge) {
        // The row zones of all three lists follow the drawn rows.
        int r = (py - y - 84) / kRowPitch + 1;
        if (r > kListBoxRows) r = kListBoxRows;
        if (box.count > 0) {
            if (r == box.row) {
                if (box.choose) box.choose(box);
            } else {
                SelectRow(box, r);
            }
        }
    } else if (x + g.colX < px && px < x + g.colX + 15) {
        ScrollColumnMouse(box, py, left, right);
    }
    // One press acts once.
    WaitInputIdle();
    return true;
}
