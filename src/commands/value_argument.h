// The value argument of the find, write, compare and fill commands, field 1
// of their line: a literal of the command's type (a number text, or the
// text itself for the text type), "<TEMP>" for the TempValue field of the
// type, or "<?>" followed by the low bound, the high bound and the prompt
// (the text type: the prompt only) to ask the player for it.
//
// The argument gives one code; each command maps it to its own code, and
// so to its own report text, through a table beside the command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "values/value_types.h"

enum class ArgumentCode : uint8_t {
    Given,        // the value is in the result
    Missing,      // field 1 is empty
    Unscannable,  // a literal or a bound is no number of the type
    Cancelled,    // the player gave up the question
    NoStart,      // the number the question starts from could not be had
};
// How many codes there are: the size of each command's table.
inline constexpr size_t kArgumentCodeCount = 5;

// What a command takes besides a literal.
struct ArgumentRules {
    std::string_view verb;  // in the default prompts: "Give in byte to find"
    bool takesTemp;         // "<TEMP>" stands for the TempValue field
    bool asks;              // "<?>" asks; otherwise it is a literal
    size_t promptLimit;     // the question's prompt is cut to this length
    // The number the question starts from; null starts it blank. False when
    // it cannot be had (the function has reported why).
    bool (*startNumber)(int type, int32_t& start);
    // An asked text is cut to this many characters, which its prompt names.
    size_t textLimit = kStringValueLength;
};

struct ArgumentValue {
    int32_t number = 0;  // of a number type, widened to 32 bits
    std::string text;    // of the text type
};

// Takes the argument of type 1 to 7 (6 the text, 7 the point counter)
// from args, and after "<?>" the fields behind it. Numbers are scanned
// with the scanner of their type; the markers may have blanks round
// them. A literal text is given whole and with its blanks; an asked one is
// cut to the rules' text limit. An asked number lies within the bounds: a refused
// answer asks whether to try again, an empty one (as a cancel) whether to
// give up. Reports nothing.
ArgumentCode TakeValueArgument(int type, std::string& args, const ArgumentRules& rules,
                               ArgumentValue& value);
