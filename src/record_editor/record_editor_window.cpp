#include "record_editor/record_editor_window.h"

#include <string>
#include <string_view>

#include "platform/trace.h"
#include "record_editor/record_editor_state.h"
#include "record_editor/record_field_list.h"
#include "ui/button.h"
#include "ui/dialog_input.h"
#include "ui/font.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/modal_frame.h"
#include "ui/modal_loop.h"
#include "ui/pointer.h"
#include "ui/report_boxes.h"
#include "ui/screen.h"
#include "ui/ten_row_view.h"
#include "ui/window.h"
#include "values/number_text.h"

static struct {
    int x;
    int y;
    bool done;
    bool readFailed;
    const RecordEditorActions* actions;  // while the window runs
} editorWindow = {};

namespace {

constexpr int W = kEditorW;
constexpr int H = kEditorH;
constexpr int kRowHeight = 14;
// Each character of a row sits in its own cell of this width.
constexpr int kCellWidth = 8;
constexpr int kValuePlaces = 11;

constexpr int kButtonWidth = 90;
constexpr uint8_t kReturnId = 1;
constexpr uint8_t kSaveId = 2;
constexpr uint8_t kNextId = 3;
constexpr uint8_t kPrevId = 4;
constexpr uint8_t kConvId = 5;
const std::string kPrevCaption = "\x11 &Prev";
const std::string kNextCaption = "\x10 &Next";
const std::string kConvCaption = "\x92 &Conv";
const std::string kSaveCaption = "\x87 &Save";
const std::string kReturnCaption = "\x84 &Return";

// The step buttons' columns, left to right: -100, -1, +1, +100.
constexpr int kStepX[4] = {330, 355, 480, 505};
constexpr uint8_t kStepCaptionGlyph[4] = {0x99, 0x9A, 0x9B, 0x9C};
constexpr int kStepCaptionX[4] = {330, 357, 482, 505};
constexpr uint8_t kStepDownGlyph = 17;
constexpr uint8_t kStepUpGlyph = 16;

int X() {
    return editorWindow.x;
}
int Y() {
    return editorWindow.y;
}

const RecordEditorActions& Actions() {
    return *editorWindow.actions;
}

TenRowView FieldView() {
    const RecordEditorState* state = CurrentRecordEditor();
    return {state->fieldCount, state->currentField, state->fieldRow};
}

void KeepView(const TenRowView& view) {
    RecordEditorState* state = CurrentRecordEditor();
    state->currentField = uint8_t(view.currentItem);
    state->fieldRow = uint8_t(view.viewRow);
}

TrackColumn FieldTrack() {
    return {X() + W - 25, Y() + 45, Y() + 63, Y() + H - 89};
}

int BarY(int row) {
    return Y() + kRowHeight * row + 34;
}
int TextY(int row) {
    return Y() + kRowHeight * row + 31;
}

// Character j (from 1) of text at x + 8j, whatever the glyph's width.
void DrawCells(int x, int y, int colour, std::string_view text) {
    for (size_t j = 1; j <= text.size(); ++j)
        DrawText(x + kCellWidth * int(j), y, colour, text.substr(j - 1, 1));
}

// A value right-aligned in eleven places of the column starting at x.
void DrawValueCells(int x, int y, int colour, int32_t value) {
    const std::string text = FieldValueText(value);
    DrawCells(x + kCellWidth * (kValuePlaces - int(text.size())), y, colour, text);
}

void DrawInfoLine() {
    HidePointer();
    FillBox(X() + 127, Y() + H - 68, 346, 14, 7);
    if (HighlightedField().listLabelLength == 0) return;
    const std::string text = FieldInfoText();
    if (!text.empty()) DrawText(X() + 470 - TextWidth(text), Y() + H - 70, 0, text);
}

void DrawFieldTrack() {
    const RecordEditorState* state = CurrentRecordEditor();
    DrawScrollTrack(X() + W - 24, Y() + 63, kTrackLength, state->fieldCount, state->currentField);
}

// A highlighted row loads its field's list, so the view is kept in the
// state first: the list belongs to the field now highlighted.
void DrawFieldRow(const TenRowView& view, int row, bool highlighted) {
    HidePointer();
    const int colour = highlighted ? 8 : 7;
    FillBox(X() + 13, BarY(row), 205, 15, colour);
    FillBox(X() + 228, BarY(row), 95, 15, colour);
    FillBox(X() + 378, BarY(row), 95, 15, colour);
    const int index = TopItem(view) + row - 1;
    if (index < 1 || index > view.count) return;
    if (highlighted) {
        KeepView(view);
        LoadFieldList();
        HidePointer();
    }
    const EditorField& field = EditorFieldAt(index);
    const int ink = highlighted ? 15 : 0;
    DrawCells(X() + 7, TextY(row), ink, FieldName(field));
    DrawValueCells(X() + 222, TextY(row), ink, LoadedValue(field));
    DrawValueCells(X() + 372, TextY(row), ink, ValueToWrite(field));
    if (highlighted) {
        DrawInfoLine();
        DrawFieldTrack();
    }
}

// The three columns move by one row; the row they leave is drawn next.
void ScrollFieldsTowardsTop(const TenRowView&) {
    HidePointer();
    MoveRows(X() + 13, Y() + 62, X() + 224, Y() + 188, Y() + 48);
    MoveRows(X() + 228, Y() + 62, X() + 325, Y() + 188, Y() + 48);
    MoveRows(X() + 378, Y() + 62, X() + 475, Y() + 188, Y() + 48);
}

void ScrollFieldsTowardsBottom(const TenRowView&) {
    HidePointer();
    MoveRows(X() + 13, Y() + 48, X() + 224, Y() + 174, Y() + 62);
    MoveRows(X() + 228, Y() + 48, X() + 325, Y() + 174, Y() + 62);
    MoveRows(X() + 378, Y() + 48, X() + 475, Y() + 174, Y() + 62);
}

void ClearFieldRows(const TenRowView&) {
    HidePointer();
    FillBox(X() + 12, Y() + 47, 207, 142, 7);
    FillBox(X() + 227, Y() + 47, 97, 142, 7);
    FillBox(X() + 377, Y() + 47, 97, 142, 7);
}

constexpr TenRowPainter kFieldPainter = {DrawFieldRow, ScrollFieldsTowardsTop,
                                         ScrollFieldsTowardsBottom, ClearFieldRows};

// Runs a view step on the fields and keeps where it left the highlight.
template <typename Step>
void OnFields(Step step) {
    TenRowView view = FieldView();
    step(view);
    KeepView(view);
}

void DrawRecordCaption() {
    HidePointer();
    FillBox(X() + W / 2, Y() + 6, W / 2 - 10, 15, 3);
    const std::string caption = RecordCaption();
    DrawText(X() + W - 10 - TextWidth(caption), Y() + 4, 15, caption);
}

// A step button at (x, y) on the screen, raised or pressed.
void DrawStepGlyph(int x, int y, uint8_t glyph, bool pressed) {
    HidePointer();
    const std::string text(1, char(glyph));
    const int w = TextWidth(text);
    if (pressed) {
        SunkenPanel(x, y, 16, 12, 7);
        DrawText(x - w / 2 + 9, y - 3, 0, text);
    } else {
        RaisedPanel(x, y, 16, 12, 7);
        DrawText(x - w / 2 + 8, y - 4, 0, text);
    }
}

int StepButtonY(int row) {
    return Y() + kRowHeight * row + 35;
}

void DrawEditorButtons() {
    const int y = Y() + H - 45;
    DrawButton(X() + 15, y, kButtonWidth, kPrevCaption);
    DrawButton(X() + 120, y, kButtonWidth, kNextCaption);
    DrawButton(X() + W / 2 - 45, y, kButtonWidth, kConvCaption);
    DrawButton(X() + W - 210, y, kButtonWidth, kSaveCaption);
    DrawButton(X() + W - 105, y, kButtonWidth, kReturnCaption);
}

void DrawEditorWindow() {
    HidePointer();
    const int x = X(), y = Y();
    DrawWindow(x, y, W, H, EditorTitle());
    DrawRecordCaption();
    DrawTrackColumn(FieldTrack());
    HidePointer();
    DrawText(x + 15, y + 25, 0, "Name");
    RaisedFrame(x + 10, y + 45, 210, 146);
    SunkenFrame(x + 11, y + 46, 208, 144);
    DrawText(x + 230, y + 25, 0, "Loaded");
    RaisedFrame(x + 225, y + 45, 100, 146);
    SunkenFrame(x + 226, y + 46, 98, 144);
    DrawText(x + 380, y + 25, 0, "To Write");
    RaisedFrame(x + 375, y + 45, 100, 146);
    SunkenFrame(x + 376, y + 46, 98, 144);
    for (int i = 0; i < 4; ++i)
        DrawText(x + kStepCaptionX[i], y + 30, 0, std::string(1, char(kStepCaptionGlyph[i])));
    for (int row = 1; row <= kViewRows; ++row)
        for (int i = 0; i < 4; ++i)
            DrawStepGlyph(x + kStepX[i], StepButtonY(row), i < 2 ? kStepDownGlyph : kStepUpGlyph,
                          false);
    DrawText(x + 15, y + H - 70, 0, "Data Info");
    RaisedFrame(x + 95, y + H - 70, 380, 18);
    SunkenFrame(x + 96, y + H - 69, 378, 16);
    FullRedraw(FieldView(), kFieldPainter);
    DrawEditorButtons();
}

void TraceRecord() {
    TraceLine("records " + EditorTitle(),
              "record " + NumberText(int32_t{CurrentRecordEditor()->recordNumber} + 1));
}

// A record that cannot be read closes the window.
void AfterRecordMove(bool read) {
    if (read) return;
    ShowError("Can't read from the file: " + ShortFileName());
    editorWindow.done = true;
    editorWindow.readFailed = true;
}

void LeaveEditor() {
    if (Actions().returnFromEditor()) editorWindow.done = true;
}

uint8_t UpperCase(uint8_t k) {
    return k >= 'a' && k <= 'z' ? uint8_t(k - 'a' + 'A') : k;
}

void ExtendedKey(uint8_t scan) {
    switch (scan) {
        case kScanUp:
            OnFields([](TenRowView& v) { LineUp(v, kFieldPainter); });
            break;
        case kScanDown:
            OnFields([](TenRowView& v) { LineDown(v, kFieldPainter); });
            break;
        case kScanHome:
            OnFields([](TenRowView& v) { GoFirst(v, kFieldPainter); });
            break;
        case kScanEnd:
            OnFields([](TenRowView& v) { GoLast(v, kFieldPainter); });
            break;
        case kScanPageUp:
            OnFields([](TenRowView& v) { PageUp(v, kFieldPainter); });
            break;
        case kScanPageDown:
            OnFields([](TenRowView& v) { PageDown(v, kFieldPainter); });
            break;
        case kScanLeft:
            Actions().stepValue(false, 1, false);
            break;
        case kScanRight:
            Actions().stepValue(true, 1, false);
            break;
        case kScanCtrlLeft:
            Actions().stepValue(false, 100, false);
            break;
        case kScanCtrlRight:
            Actions().stepValue(true, 100, false);
            break;
        default:
            break;
    }
}

void KeyPass() {
    const uint8_t k = GetKey();
    if (k == 0) {
        ExtendedKey(GetKey());
        return;
    }
    switch (UpperCase(k)) {
        case kKeyEnter:
            Actions().editValue(false);
            break;
        case kKeyCtrlEnter:
            Actions().editValue(true);
            break;
        case 'P':
            AfterRecordMove(Actions().prevRecord());
            break;
        case 'N':
            AfterRecordMove(Actions().nextRecord());
            break;
        case 'S':
            Actions().saveAction(false);
            break;
        case 'C':
            Actions().converterAction();
            break;
        case 'R':
        case kKeyEsc:
            LeaveEditor();
            break;
        default:
            break;
    }
}

// The rows under the pointer, 1 to 10; the caller has checked the height.
int PointerRow() {
    return (PointerY() - Y() - 47) / kRowHeight + 1;
}

void ClickFieldRow(int row) {
    OnFields([row](TenRowView& v) { ClickRow(v, kFieldPainter, row); });
}

// The rows' columns and step buttons. Values change only on the
// highlighted row; a press on another row first moves the highlight there.
// The finger is claimed over every zone that a click acts on.
void RowZonesPass() {
    const int px = PointerX(), py = PointerY(), x = X(), y = Y();
    if (!(y + 47 < py && py < y + 187)) return;
    const int row = PointerRow();
    const bool onCurrent = row == CurrentRecordEditor()->fieldRow;
    if (x + 377 < px && px < x + 475) {
        ClaimPointer(PointerFinger);
        if (LeftButtonDown()) {
            if (onCurrent)
                Actions().editValue(false);
            else
                ClickFieldRow(row);
        }
        if (RightButtonDown() && row == CurrentRecordEditor()->fieldRow) Actions().editValue(true);
        return;
    }
    if ((x + 12 < px && px < x + 220) || (x + 227 < px && px < x + 325)) {
        ClaimPointer(PointerFinger);
        if (LeftButtonDown() && !onCurrent) ClickFieldRow(row);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (!(x + kStepX[i] < px && px < x + kStepX[i] + 16)) continue;
        ClaimPointer(PointerFinger);
        if (!LeftButtonDown()) return;
        if (!onCurrent) {
            ClickFieldRow(row);
            return;
        }
        Actions().stepValue(i >= 2, i == 0 || i == 3 ? 100 : 1, true);
        return;
    }
}

void ButtonsPass() {
    const int y = Y() + H - 45;
    if (PushButton(X() + W - 105, y, kButtonWidth, kReturnId, kReturnCaption)) {
        LeaveEditor();
        return;
    }
    if (PushButton(X() + W - 210, y, kButtonWidth, kSaveId, kSaveCaption))
        Actions().saveAction(true);
    if (PushButton(X() + W / 2 - 45, y, kButtonWidth, kConvId, kConvCaption))
        Actions().converterAction();
    if (PushButton(X() + 120, y, kButtonWidth, kNextId, kNextCaption)) {
        AfterRecordMove(Actions().nextRecord());
        if (editorWindow.done) return;
    }
    if (PushButton(X() + 15, y, kButtonWidth, kPrevId, kPrevCaption))
        AfterRecordMove(Actions().prevRecord());
}

// The window's steps of the modal loop, on the module's record, which the
// editor's operations reach too.
bool EditorKey(void*) {
    KeyPass();
    return editorWindow.done;
}

void EditorWheel(void*) {
    OnFields([](TenRowView& v) { WheelPass(v, kFieldPainter); });
}

// The track column and the rows come before the move; neither closes the
// window.
bool EditorRows(void*) {
    OnFields([](TenRowView& v) { TrackColumnPass(v, kFieldPainter, FieldTrack()); });
    RowZonesPass();
    return false;
}

void EditorMoved(void*) {
    DrawEditorWindow();
}

bool EditorButtons(void*) {
    ButtonsPass();
    return editorWindow.done;
}

constexpr ModalPass kEditorPass = {nullptr,    EditorKey,   EditorWheel,
                                   EditorRows, EditorMoved, EditorButtons};

}  // namespace

void RunRecordEditorWindow(const RecordEditorActions& actions) {
    editorWindow.actions = &actions;
    BeginModal();
    editorWindow.x = kEditorX;
    editorWindow.y = kEditorY;
    editorWindow.done = false;
    editorWindow.readFailed = false;
    int& x = editorWindow.x;
    int& y = editorWindow.y;
    if (!LoadRecord()) {
        ShowError("Can't load from the file " + ShortFileName());
        return;
    }
    // One kept area may not exceed 65535 bytes: the screen under the window
    // is kept in two halves.
    ModalFrame frame;
    if (!KeepModalArea(frame, x, y, W, H, FrameKeep::Halves)) {
        ReportNoMemory();
        return;
    }

    RecordEditorFlags().runFunction = false;
    DrawEditorWindow();
    TakeWheel();  // turned before the window opened
    TraceRecord();

    RunModalLoop(frame, x, y, kEditorPass);

    CloseModalFrame(frame, x, y);
    TraceLine("answer", editorWindow.readFailed ? "read error" : "return");
}

void RedrawHighlightedValue() {
    HidePointer();
    const int row = CurrentRecordEditor()->fieldRow;
    FillBox(X() + 378, BarY(row), 95, 15, 8);
    DrawValueCells(X() + 372, TextY(row), 15, ValueToWrite(HighlightedField()));
    DrawInfoLine();
}

void RedrawFieldRows() {
    FullRedraw(FieldView(), kFieldPainter);
}

void RedrawRecord() {
    RedrawFieldRows();
    DrawRecordCaption();
    TraceRecord();
}

void DrawStepButton(bool up, int step, bool pressed) {
    const int i = up ? (step == 1 ? 2 : 3) : (step == 1 ? 1 : 0);
    DrawStepGlyph(X() + kStepX[i], StepButtonY(CurrentRecordEditor()->fieldRow),
                  up ? kStepUpGlyph : kStepDownGlyph, pressed);
}

int RecordEditorLeft() {
    return editorWindow.x;
}

int RecordEditorTop() {
    return editorWindow.y;
}
