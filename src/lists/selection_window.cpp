#include "lists/selection_window.h"

#include <string>

#include "platform/trace.h"
#include "ui/button.h"
#include "ui/dialog_input.h"
#include "ui/font.h"
#include "ui/keyboard.h"
#include "ui/modal_frame.h"
#include "ui/modal_loop.h"
#include "ui/pointer.h"
#include "ui/report_boxes.h"
#include "ui/screen.h"
#include "ui/ten_row_view.h"
#include "ui/window.h"
#include "values/number_text.h"

namespace {

constexpr uint8_t kOkId = 1;
constexpr int kOkWidth = 90;
const std::string kOkCaption = "\x89 &OK";

// Each character of an item sits in its own cell of this width.
constexpr int kCellWidth = 8;
constexpr int kRowHeight = 14;

}  // namespace

// The open window: where it stands (the row painter draws there), the view
// of the list and its title.
static struct {
    int x0 = kSelectionX;
    int y0 = kSelectionY;
    TenRowView view = {};
    std::string title;
} selectionWindow = {};

namespace {

TrackColumn ListTrack() {
    const int x0 = selectionWindow.x0, y0 = selectionWindow.y0;
    return {x0 + kSelectionW - 25, y0 + 30, y0 + 48, y0 + kSelectionH - 80};
}

void DrawListRow(const TenRowView& view, int row, bool highlighted) {
    HidePointer();
    const int x0 = selectionWindow.x0, y0 = selectionWindow.y0;
    FillBox(x0 + 13, y0 + 19 + kRowHeight * row, 307, 15, highlighted ? 8 : 7);
    int entry = TopItem(view) + row - 1;
    if (entry >= 1 && entry <= view.count) {
        std::string text = ItemText(entry);
        for (size_t j = 1; j <= text.size(); ++j)
            DrawText(x0 + 7 + kCellWidth * int(j), y0 + 16 + kRowHeight * row, highlighted ? 15 : 0,
                     std::string_view(text).substr(j - 1, 1));
    }
    if (highlighted)
        DrawScrollTrack(ListTrack().x + 1, ListTrack().trackY, kTrackLength, view.count,
                        view.currentItem);
}

// The band of the rows moves by one row; the row it leaves is drawn next.
void ScrollListTowardsTop(const TenRowView&) {
    HidePointer();
    const int x0 = selectionWindow.x0, y0 = selectionWindow.y0;
    MoveRows(x0 + 13, y0 + 47, x0 + 320, y0 + 173, y0 + 33);
}

void ScrollListTowardsBottom(const TenRowView&) {
    HidePointer();
    const int x0 = selectionWindow.x0, y0 = selectionWindow.y0;
    MoveRows(x0 + 13, y0 + 33, x0 + 320, y0 + 159, y0 + 47);
}

void ClearListRows(const TenRowView&) {
    HidePointer();
    FillBox(selectionWindow.x0 + 12, selectionWindow.y0 + 32, 308, 142, 7);
}

constexpr TenRowPainter kListPainter = {DrawListRow, ScrollListTowardsTop, ScrollListTowardsBottom,
                                        ClearListRows};

int OkX() {
    return selectionWindow.x0 + kSelectionW / 2 - 45;
}
int OkY() {
    return selectionWindow.y0 + kSelectionH - 50;
}

void DrawSelectionWindow(const TenRowView& view, std::string_view title) {
    HidePointer();
    const int x0 = selectionWindow.x0, y0 = selectionWindow.y0;
    DrawWindow(x0, y0, kSelectionW, kSelectionH, title);
    DrawTrackColumn(ListTrack());
    HidePointer();
    RaisedFrame(x0 + 10, y0 + 30, 312, 146);
    SunkenFrame(x0 + 11, y0 + 31, 310, 144);
    FullRedraw(view, kListPainter);
    DrawButton(OkX(), OkY(), kOkWidth, kOkCaption);
}

uint8_t UpperCase(uint8_t k) {
    return k >= 'a' && k <= 'z' ? uint8_t(k - 'a' + 'A') : k;
}

// One key: the movement keys step the view; Enter and O choose.
bool KeyPass(TenRowView& view) {
    uint8_t k = GetKey();
    if (k != 0) return k == kKeyEnter || UpperCase(k) == 'O';
    switch (GetKey()) {
        case kScanHome:
            GoFirst(view, kListPainter);
            break;
        case kScanUp:
            LineUp(view, kListPainter);
            break;
        case kScanPageUp:
            PageUp(view, kListPainter);
            break;
        case kScanEnd:
            GoLast(view, kListPainter);
            break;
        case kScanDown:
            LineDown(view, kListPainter);
            break;
        case kScanPageDown:
            PageDown(view, kListPainter);
            break;
        default:
            break;
    }
    return false;
}

// The rows: a press on the highlighted row chooses it, on another row
// moves the highlight there. The finger is claimed, so that the end of the
// pass does not put the hand back over a place a click acts on.
bool RowsPass(TenRowView& view) {
    const int x0 = selectionWindow.x0, y0 = selectionWindow.y0;
    const int px = PointerX(), py = PointerY();
    if (view.count == 0 || !(x0 + 12 < px && px < x0 + 319 && y0 + 32 < py && py < y0 + 172))
        return false;
    ClaimPointer(PointerFinger);
    if (!LeftButtonDown()) return false;
    int row = (py - y0 - 32) / kRowHeight + 1;
    if (row == view.viewRow) return true;
    ClickRow(view, kListPainter, row);
    return false;
}

// The window's steps of the modal loop, on the module's record.
bool SelectionKey(void*) {
    return KeyPass(selectionWindow.view);
}

void SelectionWheel(void*) {
    WheelPass(selectionWindow.view, kListPainter);
}

// The track column and the rows come before the move.
bool SelectionRows(void*) {
    TrackColumnPass(selectionWindow.view, kListPainter, ListTrack());
    return RowsPass(selectionWindow.view);
}

void SelectionMoved(void*) {
    DrawSelectionWindow(selectionWindow.view, selectionWindow.title);
}

bool SelectionOk(void*) {
    return PushButton(OkX(), OkY(), kOkWidth, kOkId, kOkCaption);
}

constexpr ModalPass kSelectionPass = {nullptr,       SelectionKey,   SelectionWheel,
                                      SelectionRows, SelectionMoved, SelectionOk};

}  // namespace

bool ChooseItem(TypedSlots& chosen) {
    SelectionList* list = CurrentSelectionList();
    if (!list || list->count == 0) return false;
    selectionWindow.x0 = kSelectionX;
    selectionWindow.y0 = kSelectionY;
    int& x0 = selectionWindow.x0;
    int& y0 = selectionWindow.y0;
    ModalFrame frame;
    if (!OpenModalFrame(frame, x0, y0, kSelectionW, kSelectionH)) {
        ReportNoMemory();
        return false;
    }

    // A view that a caller left out of range starts on a valid row.
    TenRowView& view = selectionWindow.view;
    view = {list->count, list->currentItem, list->viewRow};
    if (view.currentItem < 1 || view.currentItem > view.count) view.currentItem = 1;
    if (view.viewRow < 1 || view.viewRow > kViewRows || view.viewRow > view.currentItem)
        view.viewRow = 1;
    selectionWindow.title = ListTitle();
    DrawSelectionWindow(view, selectionWindow.title);
    // A click or key that opened the window must not choose in it.
    WaitInputIdle();
    TraceLine("list " + selectionWindow.title, NumberText(view.count) + " items");

    RunModalLoop(frame, x0, y0, kSelectionPass);
    chosen = ItemValue(view.currentItem);
    list->currentItem = view.currentItem;
    list->viewRow = view.viewRow;
    WaitInputIdle();
    CloseModalFrame(frame, x0, y0);
    TraceLine("answer", ItemText(view.currentItem));
    return true;
}
