/*
 * Shows a modal window that converts a whole number between binary, octal, decimal and
 * hexadecimal, with digit entry, a byte swap, reset and backspace. The base, the value and its
 * digits sit in one static state: editing the digits works out the value from the text, while
 * changing the base or swapping works out the text from the value. These paths end in ShowNumber,
 * which also drops a value above the limit. OpenConverter sets the number, draws the window and
 * runs the modal loop, whose hooks lead keys and mouse clicks to the same functions.
 */
#include "ui/converter_window.h"

#include <array>
#include <string>
#include <string_view>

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
#include "ui/timer.h"
#include "ui/window.h"
#include "values/converter_digits.h"

// Kept between openings; only the base matters then, the number is set
// anew each time.
static struct {
    uint8_t converterBase = 10;
    int64_t converterValue = 0;
    // Plain digits in the current base; grouping is added only for display. Typing, backspace and
    // reset keep zero as exactly "0" and never leave the text empty.
    std::string converterText = "0";
} converter = {};

namespace {

constexpr uint8_t kReturnId = 1;
constexpr uint8_t kSwapId = 2;
constexpr uint8_t kResetId = 3;
constexpr uint8_t kBackspaceId = 4;

constexpr uint8_t kScanAltB = 48;
constexpr uint8_t kScanAltD = 32;
constexpr uint8_t kScanAltH = 35;

constexpr char kEmptyCircle = '\xB7';
constexpr char kFilledCircle = '\xB8';
constexpr std::string_view kTooBig = "Variable is to big!";
constexpr std::string_view kReturnCaption = "\x84 &Return";

struct BaseChoice {
    uint8_t base;
    int dx;  // the caption's left edge from the window's
    std::string_view name;
};
constexpr std::array<BaseChoice, 4> kChoices = {{
    {2, 20, "Bin"},
    {8, 75, "Oct"},
    {10, 135, "Dec"},
    {16, 195, "Hex"},
}};
constexpr int kChoiceY = 65;
// The strip over the captions where a click chooses a base, 55 pixels each.
constexpr int kChoiceLeft = 20, kChoiceRight = 240, kChoiceBottom = 80, kChoiceStep = 55;

struct SmallButton {
    uint8_t id;
    int dx, dy;
    std::string_view caption;
};
constexpr int kSmallW = 60, kSmallH = 20;
// The leading spaces balance the "&" that the centring counts.
constexpr std::array<SmallButton, 3> kSmallButtons = {{
    {kSwapId, 20, 90, " &Swap"},
    {kResetId, 100, 90, " Rese&t"},
    {kBackspaceId, 180, 90, "\xB9"},
}};

struct Place {
    int x, y;
};

const BaseChoice& ChoiceOf(uint8_t base) {
    for (const BaseChoice& c : kChoices)
        if (c.base == base) return c;
    // A base outside the table falls back to the decimal entry, so the reference is valid for any
    // argument.
    return kChoices[2];
}

void DrawRightInDisplay(Place w, std::string_view text) {
    DrawText(w.x + 345 - TextWidth(text), w.y + 35, 15, text);
}

void ClearDisplay(Place w) {
    FillBox(w.x + 15, w.y + 35, 335, 20, 0);
}

std::string ShownDigits() {
    return GroupDigits(converter.converterText, DigitGroupSize(converter.converterBase));
}

// Redraws the number and enforces the upper limit: a value above it gives way to the message for
// two seconds and then to 0. Callers set value and text first, and may find both reset afterwards.
void ShowNumber(Place w) {
    HidePointer();
    ClearDisplay(w);
    if (converter.converterValue > kConverterLargest) {
        DrawRightInDisplay(w, kTooBig);
        TraceLine("converter", kTooBig);
        WaitMs(2000);
        converter.converterValue = 0;
        converter.converterText.assign(1, '0');
        ClearDisplay(w);
    }
    DrawRightInDisplay(w, ShownDigits());
}

// Moves the filled circle to the new base and rewrites the digits from the value, which itself
// stays the same. Choosing the current base again is harmless and serves as a refresh.
void ChooseBase(Place w, uint8_t base) {
    HidePointer();
    const int oldX = w.x + ChoiceOf(converter.converterBase).dx;
    // The old filled circle is painted over in colour 7, text and shadow alike, before the empty
    // one is drawn in its place.
    DrawShadowText(oldX, w.y + kChoiceY, 7, 7, std::string(1, kFilledCircle));
    DrawShadowText(oldX, w.y + kChoiceY, 15, 8, std::string(1, kEmptyCircle));
    converter.converterBase = base;
    DrawShadowText(w.x + ChoiceOf(base).dx, w.y + kChoiceY, 15, 8, std::string(1, kFilledCircle));
    converter.converterText = ValueToText(base, converter.converterValue);
    ShowNumber(w);
}

void DrawSmallButtonUp(int bx, int by, std::string_view caption) {
    HidePointer();
    DrawRect(bx - 1, by - 1, bx + kSmallW + 1, by + kSmallH + 1, 0);
    RaisedPanel(bx, by, kSmallW, kSmallH, 7);
    DrawHotkeyText(bx + (kSmallW - TextWidth(caption)) / 2, by, 0, caption);
}

void DrawSmallButtonDown(int bx, int by, std::string_view caption) {
    HidePointer();
    DrawRect(bx - 1, by - 1, bx + kSmallW + 1, by + kSmallH + 1, 0);
    SunkenPanel(bx, by, kSmallW, kSmallH, 7);
    DrawHotkeyText(bx + (kSmallW - TextWidth(caption)) / 2 + 1, by + 1, 0, caption);
}

// The press-and-release rule of the push buttons over a 60 x 20 area: true
// in the pass in which the release over the pressed button completes a
// click.
bool PushSmallButton(Place w, const SmallButton& b) {
    const int bx = w.x + b.dx, by = w.y + b.dy;
    // The edges do not count: with dx 20 and a width of 60, the pointer must be 21 to 79 pixels
    // right of the window's left edge.
    const bool over = bx < PointerX() && PointerX() < bx + kSmallW && by < PointerY() &&
                      PointerY() < by + kSmallH;
    // The push buttons use this id too, so the ids in this window must be distinct and not 0,
    // which means that no button is held.
    uint8_t& pressed = PressedButtonId();
    if (over) {
        ClaimPointer(PointerFinger);
        if (LeftButtonDown()) {
            if (pressed == 0) {
                pressed = b.id;
                DrawSmallButtonDown(bx, by, b.caption);
            }
        } else if (pressed == b.id) {
            pressed = 0;
            DrawSmallButtonUp(bx, by, b.caption);
            return true;
        }
    } else if (pressed == b.id) {
        // Sliding off the button lets it up without a click; sliding back with the mouse still
        // held presses it again.
        pressed = 0;
        DrawSmallButtonUp(bx, by, b.caption);
    }
    return false;
}

void DrawConverter(Place w) {
    HidePointer();
    DrawWindow(w.x, w.y, kConverterWidth, kConverterHeight, "Converter");
    SunkenFrame(w.x + 10, w.y + 30, 345, 30);
    ClearDisplay(w);
    SunkenFrame(w.x + 10, w.y + 65, 240, 55);
    for (const BaseChoice& c : kChoices) {
        std::string caption(1, kEmptyCircle);
        caption += ' ';
        caption += c.name;
        DrawShadowText(w.x + c.dx, w.y + kChoiceY, 15, 8, caption);
    }
    for (const SmallButton& b : kSmallButtons)
        DrawSmallButtonUp(w.x + b.dx, w.y + b.dy, b.caption);
    // All four circles were drawn empty above; this fills the current one, derives the digits from
    // the value and shows them.
    ChooseBase(w, converter.converterBase);
    DrawButton(w.x + kConverterWidth - 105, w.y + 80, 90, kReturnCaption);
}

// Appends a digit the current base allows and ignores others: the comparison is by character code,
// so with a highest digit of '9' an 'A' is refused. A lone "0" is replaced, so 7 then 1 gives
// "71", not "071".
void TypeDigit(Place w, char digit) {
    if (digit < '0' || digit > HighestDigit(converter.converterBase)) return;
    if (converter.converterText == "0")
        converter.converterText = std::string(1, digit);
    else
        converter.converterText += digit;
    converter.converterValue = TextToValue(converter.converterBase, converter.converterText);
    ShowNumber(w);
}

void Backspace(Place w) {
    std::string& text = converter.converterText;
    if (text == "0") return;
    if (text.size() == 1)
        text = "0";
    else
        text.pop_back();
    converter.converterValue = TextToValue(converter.converterBase, text);
    ShowNumber(w);
}

void Reset(Place w) {
    converter.converterValue = 0;
    converter.converterText.assign(1, '0');
    ShowNumber(w);
}

// The bytes are swapped in the hexadecimal text whatever base is shown, and the result is then
// written back in the current base.
void Swap(Place w) {
    converter.converterValue =
        TextToValue(16, SwapByteText(ValueToText(16, converter.converterValue)));
    converter.converterText = ValueToText(converter.converterBase, converter.converterValue);
    ShowNumber(w);
}

uint8_t UpperCase(uint8_t k) {
    return k >= 'a' && k <= 'z' ? uint8_t(k - 'a' + 'A') : k;
}

// One waiting key; true when it closes the window.
bool HandleKey(Place w) {
    const uint8_t k = UpperCase(GetKey());
    // A 0 announces an extended key whose scan code is the next key read; it must be fetched here,
    // or it would be taken for a key of its own.
    if (k == 0) {
        switch (GetKey()) {
            case kScanAltB:
                ChooseBase(w, 2);
                break;
            case kScanAltO:
                ChooseBase(w, 8);
                break;
            case kScanAltD:
                ChooseBase(w, 10);
                break;
            case kScanAltH:
                ChooseBase(w, 16);
                break;
            default:
                break;
        }
        return false;
    }
    // R, S and T lie outside A to F, so these letters never clash with hexadecimal digits; B and D
    // are digits, and choosing a base needs Alt.
    if (k == kKeyEsc || k == kKeyEnter || k == 'R') return true;
    if (k == 'S')
        Swap(w);
    else if (k == 'T')
        Reset(w);
    else if (k == kKeyBackspace)
        Backspace(w);
    else if ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'F'))
        TypeDigit(w, char(k));
    return false;
}

bool OverBaseChoices(Place w) {
    return w.x + kChoiceLeft < PointerX() && PointerX() < w.x + kChoiceRight &&
           w.y + kChoiceY < PointerY() && PointerY() < w.y + kChoiceBottom;
}

std::string BaseName() {
    return std::string(ChoiceOf(converter.converterBase).name);
}

// The window's steps of the modal loop; an open window's own state is
// where it stands.
Place& Window(void* dialog) {
    return *static_cast<Place*>(dialog);
}

bool ConverterKey(void* dialog) {
    return HandleKey(Window(dialog));
}

void ConverterMoved(void* dialog) {
    DrawConverter(Window(dialog));
}

bool ConverterWidgets(void* dialog) {
    const Place w = Window(dialog);
    if (OverBaseChoices(w)) {
        ClaimPointer(PointerFinger);
        if (LeftButtonDown()) {
            // The pointer is strictly inside the strip, so its offset is 1 to 219 and the index 0
            // to 3: offset 100 gives 100 / 55 = 1, Oct. Counting the right edge in would give 220
            // / 55 = 4, past the table.
            ChooseBase(w, kChoices[size_t((PointerX() - w.x - kChoiceLeft) / kChoiceStep)].base);
            // Waits for the release, so that one click chooses once instead of redrawing in every
            // pass while the button is held.
            while (LeftButtonDown()) {
            }
        }
    }
    // The position and width must match those DrawConverter gives this button. The result is kept
    // until the small buttons have had their pass too.
    const bool closed =
        PushButton(w.x + kConverterWidth - 105, w.y + 80, 90, kReturnId, kReturnCaption);
    if (PushSmallButton(w, kSmallButtons[0])) Swap(w);
    if (PushSmallButton(w, kSmallButtons[1])) Reset(w);
    if (PushSmallButton(w, kSmallButtons[2])) Backspace(w);
    return closed;
}

}  // namespace

// Keeps the window's place within a 640 x 480 area centred on the screen: 147 when the largest x
// is 639, and 160 / 2 + 147 = 227 when it is 799.
int ConverterLeft() {
    return (ScreenMaxX() - 639) / 2 + 147;
}
int ConverterTop() {
    return (ScreenMaxY() - 479) / 2 + 175;
}

uint8_t ConverterBase() {
    return converter.converterBase;
}
int64_t ConverterValue() {
    return converter.converterValue;
}
void ResetConverter() {
    converter.converterBase = 10;
    converter.converterValue = 0;
    converter.converterText.assign(1, '0');  // not = "0": GCC 12 warns falsely there
}

void OpenConverter(int32_t value) {
    Place w{ConverterLeft(), ConverterTop()};
    ModalFrame frame;
    if (!OpenModalFrame(frame, w.x, w.y, kConverterWidth, kConverterHeight)) {
        ReportNoMemory();
        return;
    }
    // The sign is dropped. Widening before negating matters for the smallest 32-bit number, whose
    // magnitude 2147483648 does not fit in 32 signed bits.
    converter.converterValue = value < 0 ? -int64_t{value} : int64_t{value};
    DrawConverter(w);
    WaitInputIdle();
    TraceLine("converter", BaseName() + " " + ShownDigits());

    // The hooks reach w through its address, so it has to live until the loop returns.
    RunModalLoop(frame, w.x, w.y,
                 {&w, ConverterKey, nullptr, nullptr, ConverterMoved, ConverterWidgets});

    CloseModalFrame(frame, w.x, w.y);
    WaitInputIdle();
    TraceLine("answer", std::to_string(converter.converterValue));
}
