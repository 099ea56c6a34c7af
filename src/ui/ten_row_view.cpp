#include "ui/ten_row_view.h"

#include <algorithm>

#include "ui/button.h"
#include "ui/dialog_input.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/timer.h"

namespace {

constexpr uint8_t kArrowUpGlyph = 30;
constexpr uint8_t kArrowDownGlyph = 31;
constexpr uint16_t kArrowRepeatMs = 75;

// Moves the highlight from the current row to entry c in row r.
void HighlightMove(TenRowView& view, const TenRowPainter& painter, int c, int r) {
    painter.drawRow(view, view.viewRow, false);
    view.currentItem = uint16_t(c);
    view.viewRow = uint16_t(r);
    painter.drawRow(view, view.viewRow, true);
}

void Redraw(TenRowView& view, const TenRowPainter& painter, int c, int r) {
    view.currentItem = uint16_t(c);
    view.viewRow = uint16_t(r);
    FullRedraw(view, painter);
}

bool LastVisible(const TenRowView& view) {
    return view.count - TopItem(view) + 1 <= kViewRows;
}

// Steps the view with an arrow while the left button stays down.
void HoldArrow(TenRowView& view, const TenRowPainter& painter, int x, int y, uint8_t glyph,
               bool down) {
    if (!LeftButtonDown()) return;
    DrawSmallButtonPressed(x, y, glyph);
    while (LeftButtonDown() && (down ? view.currentItem < view.count : view.currentItem > 1)) {
        if (down)
            LineDown(view, painter);
        else
            LineUp(view, painter);
        WaitMs(kArrowRepeatMs);
    }
    DrawSmallButton(x, y, glyph);
}

// The track above or below the thumb: the right button pages, the left
// one jumps to the entry at the pointer's height.
void TrackPress(TenRowView& view, const TenRowPainter& painter, const TrackColumn& column,
                bool below) {
    ClaimPointer(PointerFinger);
    if (RightButtonDown()) {
        if (below)
            PageDown(view, painter);
        else
            PageUp(view, painter);
        WaitInputIdle();
    }
    if (LeftButtonDown()) {
        int64_t k = int64_t(view.count) * (PointerY() - column.trackY) / kTrackLength + 1;
        JumpTo(view, painter, int(k));
        WaitInputIdle();
    }
}

}  // namespace

int32_t NearestQuotient(int64_t num, int64_t den) {
    bool negative = num < 0;
    int64_t magnitude = negative ? -num : num;
    int64_t q = (2 * magnitude + den) / (2 * den);
    return int32_t(negative ? -q : q);
}

void FullRedraw(const TenRowView& view, const TenRowPainter& painter) {
    HidePointer();
    painter.clearRows(view);
    int k = std::min(kViewRows, view.count - TopItem(view) + 1);
    for (int row = 1; row <= k; ++row)
        painter.drawRow(view, row, false);
    painter.drawRow(view, view.viewRow, true);
}

void LineDown(TenRowView& view, const TenRowPainter& painter) {
    if (view.count == 0 || view.currentItem >= view.count) return;
    if (view.viewRow < kViewRows) {
        HighlightMove(view, painter, view.currentItem + 1, view.viewRow + 1);
        return;
    }
    painter.drawRow(view, kViewRows, false);
    view.currentItem += 1;
    painter.scrollTowardsTop(view);
    painter.drawRow(view, kViewRows, true);
}

void LineUp(TenRowView& view, const TenRowPainter& painter) {
    if (view.count == 0 || view.currentItem <= 1) return;
    if (view.viewRow > 1) {
        HighlightMove(view, painter, view.currentItem - 1, view.viewRow - 1);
        return;
    }
    painter.drawRow(view, 1, false);
    view.currentItem -= 1;
    painter.scrollTowardsBottom(view);
    painter.drawRow(view, 1, true);
}

void WheelPass(TenRowView& view, const TenRowPainter& painter) {
    for (int notches = TakeWheel(); notches != 0; notches += notches > 0 ? -1 : 1) {
        if (notches > 0)
            LineDown(view, painter);
        else
            LineUp(view, painter);
    }
}

void GoFirst(TenRowView& view, const TenRowPainter& painter) {
    if (view.count == 0 || view.currentItem == 1) return;
    if (view.viewRow == view.currentItem)
        HighlightMove(view, painter, 1, 1);
    else
        Redraw(view, painter, 1, 1);
}

void GoLast(TenRowView& view, const TenRowPainter& painter) {
    if (view.count == 0 || view.currentItem == view.count) return;
    if (LastVisible(view))
        HighlightMove(view, painter, view.count, view.count - view.currentItem + view.viewRow);
    else
        Redraw(view, painter, view.count, kViewRows);
}

void PageDown(TenRowView& view, const TenRowPainter& painter) {
    if (view.count == 0 || view.currentItem == view.count) return;
    if (LastVisible(view)) {
        GoLast(view, painter);
        return;
    }
    // The view moves on by exactly ten entries; a last page may hold fewer.
    if (view.currentItem + kViewRows > view.count)
        Redraw(view, painter, view.count,
               view.count - (view.currentItem - view.viewRow) - kViewRows);
    else
        Redraw(view, painter, view.currentItem + kViewRows, view.viewRow);
}

void PageUp(TenRowView& view, const TenRowPainter& painter) {
    if (view.count == 0 || view.currentItem <= 1) return;
    if (view.viewRow == view.currentItem) {
        HighlightMove(view, painter, 1, 1);
        return;
    }
    if (view.currentItem > kViewRows) {
        int c = view.currentItem - kViewRows;
        Redraw(view, painter, c, std::min<int>(c, view.viewRow));
    } else {
        Redraw(view, painter, view.currentItem, view.currentItem);
    }
}

void JumpTo(TenRowView& view, const TenRowPainter& painter, int k) {
    if (view.count == 0 || k == view.currentItem || k < 1 || k > view.count) return;
    int top = TopItem(view);
    if (top <= k && k <= top + kViewRows - 1)
        HighlightMove(view, painter, k, k - top + 1);
    else
        Redraw(view, painter, k, 1);
}

void ClickRow(TenRowView& view, const TenRowPainter& painter, int k) {
    int entry = TopItem(view) + k - 1;
    if (k < 1 || k > kViewRows || entry > view.count || k == view.viewRow) return;
    HighlightMove(view, painter, entry, k);
    WaitInputIdle();
}

void DrawScrollTrack(int x, int y, int length, int count, int currentItem) {
    HidePointer();
    FillBox(x, y, 13, length, 7);
    if (count <= 0) return;
    int s = NearestQuotient(length - 4, count);
    if (s < 2)
        EtchedHLine(x + 1, y + 2 + NearestQuotient(int64_t(currentItem - 1) * (length - 5), count),
                    12);
    else
        SunkenFrame(x + 1, y + 2 + NearestQuotient(int64_t(currentItem - 1) * (length - 4), count),
                    11, s);
}

void DrawTrackColumn(const TrackColumn& column) {
    DrawSmallButton(column.x, column.upArrowY, kArrowUpGlyph);
    DrawSmallButton(column.x, column.downArrowY, kArrowDownGlyph);
    HidePointer();
    RaisedFrame(column.x, column.trackY - 1, 15, kTrackLength + 2);
}

void TrackColumnPass(TenRowView& view, const TenRowPainter& painter, const TrackColumn& column) {
    int px = PointerX(), py = PointerY();
    if (!(column.x < px && px < column.x + 15)) return;
    if (column.upArrowY < py && py < column.upArrowY + 15 && view.currentItem > 1) {
        ClaimPointer(PointerFinger);
        HoldArrow(view, painter, column.x, column.upArrowY, kArrowUpGlyph, false);
    }
    if (view.count > 0) {
        int t = NearestQuotient(int64_t(view.currentItem - 1) * kTrackLength, view.count);
        if (column.trackY < py && py < column.trackY + t) TrackPress(view, painter, column, false);
    }
    if (view.count > 0) {
        int t = NearestQuotient(int64_t(view.currentItem - 1) * kTrackLength, view.count);
        int thumb = NearestQuotient(kTrackLength, view.count);
        if (column.trackY + t + thumb < py && py < column.trackY + kTrackLength)
            TrackPress(view, painter, column, true);
    }
    if (column.downArrowY < py && py < column.downArrowY + 15 && view.currentItem < view.count) {
        ClaimPointer(PointerFinger);
        HoldArrow(view, painter, column.x, column.downArrowY, kArrowDownGlyph, true);
    }
}
