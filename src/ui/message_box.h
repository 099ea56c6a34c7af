// Error, information and question boxes with their text markup: "|" ends a
// line, the bytes 0, 1 and 2 align the current and following lines left,
// centred and right, "^" toggles black and white writing. The alignment and
// colour in force when a line ends apply to the whole line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A modal box with the text and an OK button; returns when acknowledged.
void ShowMessage(std::string_view title, std::string_view text);
// A modal box with the text and Yes and No buttons; true for Yes.
bool AskQuestion(std::string_view title, std::string_view text);
void ShowError(std::string_view text);
void ShowInformation(std::string_view text);
bool AskYesNo(std::string_view text);

// How a question that may be withdrawn ended.
enum class QuestionEnd : uint8_t { Yes, No, Withdrawn };
// AskQuestion, except that the box also closes by itself, unanswered, in
// the first pass in which withdrawn() is true: what it asks about has come
// to pass without the user. A box that cannot be shown ends with No.
QuestionEnd AskQuestionUntil(std::string_view title, std::string_view text, bool (*withdrawn)());

enum class LineAlign : uint8_t { Left = 0, Centre = 1, Right = 2 };

// One line of a box's text with the markup taken out.
struct MessageLine {
    std::string text;
    LineAlign align = LineAlign::Left;
    uint8_t colour = 0;
};
std::vector<MessageLine> SplitMessageLines(std::string_view text);

// Where a box goes: its window, and the widest line it was sized for.
struct MessageBoxLayout {
    int x = 0, y = 0, w = 0, h = 0;
    int lineCount = 0;
    int textWidth = 0;
};
MessageBoxLayout LayOutMessageBox(std::string_view text, bool question);
// Draws the window, the lines and the buttons of a box at its layout.
void DrawMessageBox(const MessageBoxLayout& box, std::string_view title, std::string_view text,
                    bool question);
