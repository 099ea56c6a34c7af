/*
 * Lays out, draws and runs modal text boxes that end in OK, Yes, No or a withdrawal. The showing
 * and asking calls go through RunMessageBox, which keeps the screen beneath, draws the box and
 * hands its steps to RunModalLoop. Those steps share one MessageBoxDialog record: a step that
 * takes input writes answer, and ends the loop once that is no longer None. Layout and drawing
 * both split the text with SplitMessageLines, so the height reserved matches the lines drawn.
 */
#include "ui/message_box.h"

#include <algorithm>

#include "platform/trace.h"
#include "ui/button.h"
#include "ui/dialog_input.h"
#include "ui/font.h"
#include "ui/keyboard.h"
#include "ui/modal_frame.h"
#include "ui/modal_loop.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

constexpr uint8_t kOkId = 255;
constexpr uint8_t kYesId = 254;
constexpr uint8_t kNoId = 253;
constexpr int kButtonWidth = 90;
constexpr int kLineHeight = 15;

const std::string kOkCaption = "\x89 &OK";
const std::string kYesCaption = "\x89 &Yes";
const std::string kNoCaption = "\x8A &No";

struct ButtonPlace {
    int x, y;
};

ButtonPlace OkPlace(const MessageBoxLayout& b) {
    return {b.x + (b.w - kButtonWidth) / 2, b.y + b.h - 50};
}
// Yes ends 10 left of the middle and No begins 10 right of it. A question box is at least 244
// wide, so Yes starts at least 22 from the left edge.
ButtonPlace YesPlace(const MessageBoxLayout& b) {
    return {b.x + b.w / 2 - 100, b.y + b.h - 50};
}
ButtonPlace NoPlace(const MessageBoxLayout& b) {
    return {b.x + b.w / 2 + 10, b.y + b.h - 50};
}

uint8_t UpperCase(uint8_t k) {
    return k >= 'a' && k <= 'z' ? uint8_t(k - 'a' + 'A') : k;
}

enum class Answer { None, Ok, Yes, No, Withdrawn };

// The keys of a box: Enter, Esc and O close a message; Enter and Y answer
// a question with yes, Esc and N with no. Extended keys do nothing.
Answer KeyAnswer(bool question) {
    uint8_t k = UpperCase(GetKey());
    if (k == 0) {
        // An extended key comes as 0 followed by its code. The second read takes the code away, or
        // the next pass would read it as a key of its own.
        GetKey();
        return Answer::None;
    }
    if (!question) return k == kKeyEnter || k == kKeyEsc || k == 'O' ? Answer::Ok : Answer::None;
    if (k == kKeyEnter || k == 'Y') return Answer::Yes;
    if (k == kKeyEsc || k == 'N') return Answer::No;
    return Answer::None;
}

// An open box.
struct MessageBoxDialog {
    MessageBoxLayout box;
    // Views only: the caller's strings must last until the box closes, since a move draws them
    // again.
    std::string_view title, text;
    bool question;
    Answer answer;
    bool (*withdrawn)();  // null for a box only the user closes
};

MessageBoxDialog& Box(void* dialog) {
    return *static_cast<MessageBoxDialog*>(dialog);
}

bool BoxKey(void* dialog) {
    MessageBoxDialog& d = Box(dialog);
    d.answer = KeyAnswer(d.question);
    return d.answer != Answer::None;
}

// Runs before the move and the buttons, so a key answer in the same pass comes ahead of a
// withdrawal, and a withdrawal ahead of a click. RunMessageBox leaves this step out when there is
// no function to call.
bool BoxWithdrawn(void* dialog) {
    MessageBoxDialog& d = Box(dialog);
    if (d.withdrawn()) d.answer = Answer::Withdrawn;
    return d.answer != Answer::None;
}

void BoxMoved(void* dialog) {
    const MessageBoxDialog& d = Box(dialog);
    DrawMessageBox(d.box, d.title, d.text, d.question);
}

bool BoxButtons(void* dialog) {
    MessageBoxDialog& d = Box(dialog);
    if (d.question) {
        ButtonPlace yes = YesPlace(d.box), no = NoPlace(d.box);
        if (PushButton(yes.x, yes.y, kButtonWidth, kYesId, kYesCaption)) d.answer = Answer::Yes;
        if (PushButton(no.x, no.y, kButtonWidth, kNoId, kNoCaption)) d.answer = Answer::No;
    } else {
        ButtonPlace ok = OkPlace(d.box);
        if (PushButton(ok.x, ok.y, kButtonWidth, kOkId, kOkCaption)) d.answer = Answer::Ok;
    }
    return d.answer != Answer::None;
}

const char* AnswerText(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return "ok";
        case Answer::Yes:
            return "yes";
        case Answer::Withdrawn:
            return "withdrawn";
        // Stands for No: the loop ends only after a step has set something other than None.
        default:
            return "no";
    }
}

Answer RunMessageBox(std::string_view title, std::string_view text, bool question,
                     bool (*withdrawn)() = nullptr) {
    BeginModal();
    MessageBoxDialog d = {
        LayOutMessageBox(text, question), title, text, question, Answer::None, withdrawn};
    // A reference, not a copy: the loop changes x and y through it when the window is dragged, and
    // BoxMoved, BoxButtons and the closing all need the new corner.
    MessageBoxLayout& box = d.box;
    // A box that cannot be kept (short of memory, or too large for one kept
    // area or for the screen) is not shown.
    ModalFrame frame;
    if (!KeepModalArea(frame, box.x, box.y, box.w, box.h)) return Answer::None;
    // Only after the area is kept, or the box itself would be saved as the screen beneath.
    DrawMessageBox(box, title, text, question);
    WaitInputIdle();
    TraceLine("box " + std::string(title), text);

    RunModalLoop(frame, box.x, box.y,
                 {&d, BoxKey, nullptr, withdrawn ? BoxWithdrawn : nullptr, BoxMoved, BoxButtons});

    CloseModalFrame(frame, box.x, box.y);
    // A box that closed by itself leaves no input of the user's to wait
    // out; waiting for quiet input would only hold the run up.
    if (d.answer != Answer::Withdrawn) WaitInputIdle();
    TraceLine("answer", AnswerText(d.answer));
    return d.answer;
}

}  // namespace

// Alignment and colour outlast the line they were set in: byte 1 followed by "^Hi|Lo" gives two
// centred lines of colour 15. Empty text gives one empty line and a closing "|" adds an empty one,
// so the result has at least one line.
std::vector<MessageLine> SplitMessageLines(std::string_view text) {
    std::vector<MessageLine> lines(1);
    LineAlign align = LineAlign::Left;
    uint8_t colour = 0;
    for (unsigned char c : text) {
        switch (c) {
            case 0:
                align = LineAlign::Left;
                break;
            case 1:
                align = LineAlign::Centre;
                break;
            case 2:
                align = LineAlign::Right;
                break;
            case '^':
                colour = colour == 0 ? 15 : 0;
                break;
            case '|':
                lines.back().align = align;
                lines.back().colour = colour;
                lines.emplace_back();
                break;
            default:
                lines.back().text += char(c);
        }
    }
    lines.back().align = align;
    lines.back().colour = colour;
    return lines;
}

MessageBoxLayout LayOutMessageBox(std::string_view text, bool question) {
    MessageBoxLayout box;
    std::vector<MessageLine> lines = SplitMessageLines(text);
    box.lineCount = int(lines.size());
    for (const MessageLine& line : lines)
        box.textWidth = std::max(box.textWidth, TextWidth(line.text));
    int width = std::max(box.textWidth, question ? 210 : 100);
    box.x = ScreenMaxX() / 2 - 15 - width / 2;
    box.y = ScreenMaxY() / 2 - 50 - (box.lineCount * kLineHeight) / 2;
    box.w = width + 34;
    box.h = box.lineCount * kLineHeight + 100;
    return box;
}

void DrawMessageBox(const MessageBoxLayout& box, std::string_view title, std::string_view text,
                    bool question) {
    // Drawing under a shown pointer would be partly undone when its kept background goes back. The
    // modal loop shows the pointer again in its next pass.
    HidePointer();
    DrawWindow(box.x, box.y, box.w, box.h, title);
    int lineY = box.y + 32;
    for (const MessageLine& line : SplitMessageLines(text)) {
        int width = TextWidth(line.text);
        int lineX = line.align == LineAlign::Centre  ? box.x + (box.w - width) / 2
                    : line.align == LineAlign::Right ? box.x + box.w - width - 17
                                                     : box.x + 17;
        DrawText(lineX, lineY, line.colour, line.text);
        lineY += kLineHeight;
    }
    if (question) {
        ButtonPlace yes = YesPlace(box), no = NoPlace(box);
        DrawButton(yes.x, yes.y, kButtonWidth, kYesCaption);
        DrawButton(no.x, no.y, kButtonWidth, kNoCaption);
    } else {
        ButtonPlace ok = OkPlace(box);
        DrawButton(ok.x, ok.y, kButtonWidth, kOkCaption);
    }
}

void ShowMessage(std::string_view title, std::string_view text) {
    RunMessageBox(title, text, false);
}
// False covers No and also a box that could not be shown, which ends as None.
bool AskQuestion(std::string_view title, std::string_view text) {
    return RunMessageBox(title, text, true) == Answer::Yes;
}
void ShowError(std::string_view text) {
    ShowMessage("Error", text);
}
void ShowInformation(std::string_view text) {
    ShowMessage("Information", text);
}
bool AskYesNo(std::string_view text) {
    return AskQuestion("Question", text);
}

QuestionEnd AskQuestionUntil(std::string_view title, std::string_view text, bool (*withdrawn)()) {
    const Answer answer = RunMessageBox(title, text, true, withdrawn);
    return answer == Answer::Yes         ? QuestionEnd::Yes
           : answer == Answer::Withdrawn ? QuestionEnd::Withdrawn
                                         : QuestionEnd::No;
}
