// Turns one script source line into its canonical compiled form: fields
// separated (and as a rule ended) by the field separator 0xFF, numbers
// already scanned and written back in decimal, defaults filled in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The compiled line (at most 255 characters): the command form, the comment
// form "Comment" 0xFF source, or the error form "Error" 0xFF source (or
// "Error" 0xFF "Not defined label").
std::string CompileLine(std::string_view source);

// The first fields of the comment and the error forms.
constexpr std::string_view kCommentForm = "Comment";
constexpr std::string_view kErrorForm = "Error";
// True for a compiled line (or its first field) in the comment or the error
// form: those begin with a letter, command lines with a digit.
constexpr bool IsCommentOrError(std::string_view compiled) {
    return !compiled.empty() && (compiled[0] == kCommentForm[0] || compiled[0] == kErrorForm[0]);
}

// Why a line became the error form (None for the other forms).
enum class CompileFault : uint8_t {
    None,
    NoCommandNumber,    // no digits, or the number 0
    UnknownCommand,     // a number no command has
    BadNumber,          // a number in the arguments does not scan
    AskMarkerNotTaken,  // "<?>" where the command does not accept it
    NoLabel,            // a label command without a label
};
std::string CompileLine(std::string_view source, CompileFault& fault);
// Room for a compiled line, with slack behind it for the writing.
using CompileBuffer = std::array<char, 255 + 16>;
// The same written into buffer, which holds the line the view shows until
// the next use: a loader compiling many lines keeps one buffer for all.
std::string_view CompileLineInto(std::string_view source, CompileBuffer& buffer,
                                 CompileFault& fault);
// The same, leaving the conversion-error flag alone: it touches no shared
// state, so threads may compile lines side by side.
std::string_view CompileLineWithoutFlag(std::string_view source, CompileBuffer& buffer,
                                        CompileFault& fault);
