// A scrolling view of ten rows over a numbered run of entries, with its
// scroll track: the stepping rules shared by the selection window and the
// record editor window. The windows draw; the rules decide what to draw.
#pragma once

#include <cstdint>

constexpr int kViewRows = 10;
constexpr int kTrackLength = 110;

// n entries, the highlighted entry c (1-based) and the row r (1 to 10) it
// is drawn in; the first row shows entry c - r + 1.
struct TenRowView {
    uint16_t count;
    uint16_t currentItem;
    uint16_t viewRow;
};

inline int TopItem(const TenRowView& view) {
    return view.currentItem - view.viewRow + 1;
}

// How a window draws its rows. drawRow draws the entry of a row plain or
// highlighted (a highlighted row also draws the window's track again);
// scrollTowardsTop and scrollTowardsBottom move the pixels of the rows by
// one row; clearRows empties all ten rows. Each receives the view as it is
// at that moment and hides the pointer itself.
struct TenRowPainter {
    void (*drawRow)(const TenRowView& view, int row, bool highlighted);
    void (*scrollTowardsTop)(const TenRowView& view);
    void (*scrollTowardsBottom)(const TenRowView& view);
    void (*clearRows)(const TenRowView& view);
};

// Clears the rows, draws the visible entries plain and highlights viewRow.
void FullRedraw(const TenRowView& view, const TenRowPainter& painter);

// The steps; each does nothing on an empty view.
void LineDown(TenRowView& view, const TenRowPainter& painter);
void LineUp(TenRowView& view, const TenRowPainter& painter);
void GoFirst(TenRowView& view, const TenRowPainter& painter);
void GoLast(TenRowView& view, const TenRowPainter& painter);
void PageDown(TenRowView& view, const TenRowPainter& painter);
void PageUp(TenRowView& view, const TenRowPainter& painter);
// The wheel turned since the last look: a line up or down per notch.
void WheelPass(TenRowView& view, const TenRowPainter& painter);
// Highlights entry k, drawing all rows when k was out of view; k outside
// 1 to count does nothing.
void JumpTo(TenRowView& view, const TenRowPainter& painter, int k);
// Highlights the entry drawn in row k, then waits for a quiet keyboard and
// mouse; a row without an entry does nothing.
void ClickRow(TenRowView& view, const TenRowPainter& painter, int k);

// The whole number nearest to num / den (den above 0), halves away from
// zero; computed without leaving 64-bit integers.
int32_t NearestQuotient(int64_t num, int64_t den);

// The track of a view with its left edge x and top y: cleared, then a
// thumb showing where the highlighted entry lies among count, or an etched
// line when the list is too long for a thumb of two pixels.
void DrawScrollTrack(int x, int y, int length, int count, int currentItem);

// Where a window's track column lies: the up arrow (16 x 16 at x,
// upArrowY), the track's inside from trackY for kTrackLength rows, and the
// down arrow at x, downArrowY. The track's left edge is x + 1.
struct TrackColumn {
    int x;
    int upArrowY;
    int trackY;
    int downArrowY;
};

// Draws the two arrows and the frame around the track.
void DrawTrackColumn(const TrackColumn& column);
// The mouse over the track column, for one dialog pass: the arrows step
// while the left button is held, the track above and below the thumb jumps
// there (left button) or pages (right button). Claims the finger pointer
// over every zone it acts on.
void TrackColumnPass(TenRowView& view, const TenRowPainter& painter, const TrackColumn& column);
