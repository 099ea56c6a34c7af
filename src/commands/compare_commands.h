// Commands 110 to 116: the script's conditional. A value from the line, or
// asked from the user after "<?>", is compared with the TempValue field of
// the command's type (110 byte ... 115 string) or, for 116, with the point
// counter. When the two differ the next statement is passed over.
//
// Numbers are scanned with the scanner of their type and so cut to its
// width (111 with 65536 compares 0). A string matches when the stored text
// begins with it, letter case counting: ab matches a stored abc. A given
// text longer than the stored one never matches. There is no "<TEMP>"
// form, and no working file is needed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class CompareCode : uint8_t {
    Done = 0,             // compared; equal or not
    NeedValue = 2,        // "need value to compare"
    ConversionError = 3,  // "conversion error"
    UserBreak = 6,        // "user break"
};

// The text a code is reported with; empty for Done.
std::string_view CompareCodeText(CompareCode code);

// Compares for type t (1 to 7, the command minus 109) with field 1 of args
// and, after "<?>", the bound and prompt fields. Applies SkipNextStatement
// when the values differ. Reports nothing.
CompareCode CompareValue(int type, std::string& args);

// The handler of the dispatch row for commands 110 to 116: compares for the
// type the command number names, and reports a code other than 0 as a
// script error. Returns the code.
int CmdCompareValue(uint8_t command, std::string& args);
