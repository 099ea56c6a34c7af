// Starting an external program that may answer with a value (command 254
// and the record editor's fields).
//
// The program gets the command tail "KAV " + the parameter text with its
// placeholders replaced by values of the script. It answers through the
// one-line file "KAV$$$$$.TMP" in the TEMP directory: a type digit 0 to 5,
// then, for 1 to 5, the value as number text.
//
// The program is started directly, never through a shell: the blank-
// separated words of the tail are its arguments, so a replaced value can
// only become (part of) an argument, never a command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr uint8_t kRunFailed = 0;     // the failure's message has been shown
constexpr uint8_t kRunNoValue = 255;  // the program answered with no value

// The path the program is started from: the field as written when it names
// a drive ("C:EDIT.EXE") or starts at a root ("\BIN\EDIT.EXE", or a host
// path "/usr/bin/tool"); otherwise the field behind startDirectory, so that
// "EDIT.EXE" and "TOOLS\EDIT.EXE" are taken from the script's directory.
std::string ProgramPath(std::string_view field);

// Replaces the first "<TB>", "<TW>", "<TS>", "<TI>", "<TL>", "<TT>" and
// "<FN>", one after the other in this order, by tempByte, tempWord,
// tempShortInt, tempInteger and tempLongInt in decimal, tempString with its
// blanks turned into "_", and fileName. The text is cut to 255 characters
// after each replacement. True when "<FN>" was replaced.
bool ReplacePlaceholders(std::string& parameters);

// Runs the program named by fields (a command 254 line's fields: the program
// path, then the parameter text) and waits for its end. Returns kRunFailed
// after a failure shown in the error box, the ValueType code 1 to 5 of the
// TempValue field that now holds the program's answer, or kRunNoValue. When
// "<FN>" is handed over, the working file is closed for the run and stands
// open at its old position afterwards. The screen is left as it is.
uint8_t RunProgram(std::string_view fields);

// Reads the first line of the answer file name, erases the file and takes
// the answer into the TempValue field of its type, which keeps its value
// when the number cannot be read. Returns as RunProgram does, failures
// shown in the error box.
uint8_t TakeProgramAnswer(const std::string& name);
