// The label index: the line of each label (command 173), for jumps and calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The first line whose first field is "173" and whose rest equals label
// when letters are taken without regard to case; 0 when there is none.
// label still carries the separator behind it.
uint16_t FindLabel(std::string_view label);

// True for a compiled line whose first field is "173".
bool IsLabelLine(std::string_view compiled);
// A loader that has just stored every line tells which of them are label
// lines, in order. As long as the store stays as it was then, the label
// index is built from those lines alone instead of looking at every line.
void NoteLabelLines(std::vector<uint16_t> lineNumbers);
