// Messages and questions: the information box (170), the yes/no question
// (171), the script's version (253) and the game's name (255) in the
// status area, and the report of a line met out of its place.
#pragma once

#include <cstdint>
#include <string>

int CmdInfo(std::string& args);
// No passes over the next statement.
int CmdQuestion(std::string& args);
int CmdScriptVersion(std::string& args);
// The name without its brackets.
int CmdGameName(std::string& args);
// Item, field and record-name lines belong to the command above them; met
// by the loop they are reported and passed.
int OutOfPlaceLine(uint8_t command, std::string& args);
