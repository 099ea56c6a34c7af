// Placeholder boxes until the real dialogs land: they only trace.
#include "ui/message_box.h"

#include <string>

#include "platform/trace.h"

void ShowMessage(std::string_view title, std::string_view text) {
    TraceLine("box " + std::string(title), text);
    TraceLine("answer", "ok");
}
bool AskQuestion(std::string_view title, std::string_view text) {
    TraceLine("box " + std::string(title), text);
    TraceLine("answer", "no");
    return false;
}
void ShowError(std::string_view text) { ShowMessage("Error", text); }
void ShowInformation(std::string_view text) { ShowMessage("Information", text); }
bool AskYesNo(std::string_view text) { return AskQuestion("Question", text); }
