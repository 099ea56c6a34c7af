// Error, information and question boxes with their text markup.
#pragma once

#include <string_view>

void ShowMessage(std::string_view title, std::string_view text);
bool AskQuestion(std::string_view title, std::string_view text);
void ShowError(std::string_view text);
void ShowInformation(std::string_view text);
bool AskYesNo(std::string_view text);
