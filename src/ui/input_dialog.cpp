/*
 * Shows a modal window for one line of text and hands back the edited string. InputDialog keeps
 * the area under the window, sets the field up in an InputDialogState and gives RunModalLoop a
 * pointer to it with three callbacks: one for keys, one for redrawing at a new place, one for
 * clicks on the text and the buttons. The key and widget callbacks set accepted and return true
 * once the answer is given. AskText and AskTextBlank work out size and place first.
 */
#include "ui/input_dialog.h"

#include <algorithm>

#include "platform/trace.h"
#include "ui/button.h"
#include "ui/dialog_input.h"
#include "ui/font.h"
#include "ui/input_line.h"
#include "ui/keyboard.h"
#include "ui/modal_frame.h"
#include "ui/modal_loop.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

constexpr uint8_t kOkId = 254;
constexpr uint8_t kCancelId = 253;
constexpr int kButtonWidth = 90;
constexpr int kButtonsTop = 75;
constexpr int kNarrowest = 210;  // both buttons inside the window

// Tick and cross icons; these captions have no hot key, letters go into the field.
const std::string kOkCaption = "\x89 OK";
const std::string kCancelCaption = "\x8A Cancel";

// Together with CancelX this leaves 20 pixels free around the middle: at w = 210 OK spans x + 5 to
// x + 94 and Cancel x + 115 to x + 204.
int OkX(int x, int w) {
    return x + w / 2 - 100;
}
int CancelX(int x, int w) {
    return x + w / 2 + 10;
}

// The cells follow the window; the cursor bar stays inside the edit box.
void PlaceCells(InputLine& line, int x, int y, int w) {
    line.cellLeft = x + 20;
    line.cellY = y + 39;
    line.markLimit = x + w - 15;
}

void DrawInputDialog(int x, int y, int w, std::string_view title, const InputLine& line) {
    HidePointer();
    DrawWindow(x, y, w, kInputDialogHeight, title);
    RaisedFrame(x + 13, y + 37, w - 26, 20);
    SunkenFrame(x + 14, y + 38, w - 28, 18);
    DrawInputLine(line);
    DrawButton(OkX(x, w), y + kButtonsTop, kButtonWidth, kOkCaption);
    DrawButton(CancelX(x, w), y + kButtonsTop, kButtonWidth, kCancelCaption);
}

// A click into the text puts the cursor before the character under the
// pointer, or at the end from the cell after the last character on.
void ClickIntoText(InputLine& line, int x, int y) {
    // With three characters the pointer may be at x + 21 to x + 51, and 31 / 8 = 3 is the end, so
    // cell never passes the total. The rows tested, y + 40 to y + 54, are those the cells cover.
    int total = InputTotal(line);
    if (total == 0 || !(y + 39 < PointerY() && PointerY() < y + 55) ||
        !(x + 20 < PointerX() && PointerX() < x + total * 8 + 28))
        return;
    ClaimPointer(PointerFinger);
    if (!LeftButtonDown()) return;
    int cell = (PointerX() - x - 20) / 8;
    // A button held over the cursor's own place changes nothing, so nothing is redrawn.
    if (cell == int(line.left.size())) return;
    HidePointer();
    MoveInputCursor(line, cell);
}

// An open dialog.
struct InputDialogState {
    int x, y, w;
    // Only a view, read again on each redraw: the caller's title has to outlive the dialog.
    std::string_view title;
    InputLine line;
    bool accepted;
};

InputDialogState& Dialog(void* dialog) {
    return *static_cast<InputDialogState*>(dialog);
}

bool InputDialogKey(void* dialog) {
    InputDialogState& d = Dialog(dialog);
    HidePointer();
    const InputKeyResult key = HandleInputKey(d.line);
    d.accepted = key == InputKeyResult::Accept;
    return key != InputKeyResult::None;
}

void InputDialogMoved(void* dialog) {
    InputDialogState& d = Dialog(dialog);
    PlaceCells(d.line, d.x, d.y, d.w);
    DrawInputDialog(d.x, d.y, d.w, d.title, d.line);
}

bool InputDialogWidgets(void* dialog) {
    InputDialogState& d = Dialog(dialog);
    ClickIntoText(d.line, d.x, d.y);
    if (PushButton(OkX(d.x, d.w), d.y + kButtonsTop, kButtonWidth, kOkId, kOkCaption)) {
        d.accepted = true;
        return true;
    }
    return PushButton(CancelX(d.x, d.w), d.y + kButtonsTop, kButtonWidth, kCancelId,
                      kCancelCaption);
}

}  // namespace

int InputDialogMaxLen(int w) {
    // w = 240 gives 30 - 5 = 25 characters; any width below 48 gives 0.
    return std::clamp(w / 8 - 5, 0, 255);
}

void InputDialog(std::string& result, int x, int y, int w, std::string_view title,
                 std::string_view initial) {
    // Clearing first makes the early return below an empty answer. It also means that title and
    // initial must not be views of result.
    result.clear();
    BeginModal();
    ModalFrame frame;
    if (w < kNarrowest || !KeepModalArea(frame, x, y, w, kInputDialogHeight)) return;
    // Saved only after the area is kept, so the early return has no colours to put back.
    const uint8_t keptText = InputTextColour(), keptBack = InputBackColour();
    InputTextColour() = 0;
    InputBackColour() = 7;
    WaitInputIdle();

    InputDialogState d = {x, y, w, title, {}, false};
    d.line.maxLen = InputDialogMaxLen(w);
    // maxLen has to be set before this cut. The whole text goes left of the cursor, which
    // therefore starts at its end.
    d.line.left = std::string(initial.substr(0, size_t(d.line.maxLen)));
    PlaceCells(d.line, x, y, w);
    DrawInputDialog(x, y, w, title, d.line);
    TraceLine("input " + std::string(title), d.line.left);

    RunModalLoop(frame, d.x, d.y,
                 {&d, InputDialogKey, nullptr, nullptr, InputDialogMoved, InputDialogWidgets});

    CloseModalFrame(frame, d.x, d.y);
    WaitInputIdle();
    InputTextColour() = keptText;
    InputBackColour() = keptBack;
    // A confirmed empty field and a cancel both give the caller an empty string; only the trace
    // tells them apart.
    if (d.accepted) result = d.line.left + d.line.right;
    TraceLine("answer", d.accepted ? result : std::string_view("cancel"));
}

int AskTextWidth(int width, std::string_view title) {
    int w = width;
    if (w - 20 < TextWidth(title)) w = TextWidth(title) + 20;
    w = std::max(w, 240);
    // A 250-pixel title with width 100 gives 270, a short title 240. The screen limit comes last
    // and wins, even over the title's width.
    return std::min(w, ScreenMaxX() - 10);
}

void AskText(std::string& result, int width, std::string_view title, std::string_view initial) {
    int w = AskTextWidth(width, title);
    InputDialog(result, (ScreenMaxX() - w) / 2, 178, w, title, initial);
}

void AskTextBlank(std::string& result, int width, std::string_view title) {
    AskText(result, width, title, {});
}
