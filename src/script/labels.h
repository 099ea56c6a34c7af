// Labels (command 173), jumps (46, 120, 174), calls (177) and returns (178).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The first line whose first field is "173" and whose rest equals label
// when letters are taken without regard to case; 0 when there is none.
// label still carries the separator behind it.
uint16_t FindLabel(std::string_view label);

bool CmdJump(std::string& args);
bool CmdCall(std::string& args);
bool CmdReturn(std::string& args);
