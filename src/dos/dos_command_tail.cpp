/*
 * Splits a tail at blanks and tabs in one pass.
 */
#include "dos/dos_command_tail.h"

std::vector<std::string> CommandTailWords(std::string_view tail) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < tail.size()) {
        while (start < tail.size() && (tail[start] == ' ' || tail[start] == '\t'))
            ++start;
        size_t end = start;
        while (end < tail.size() && tail[end] != ' ' && tail[end] != '\t')
            ++end;
        // After trailing blanks end equals start, so no empty word is added; an empty tail gives
        // no words.
        if (end > start) words.emplace_back(tail.substr(start, end - start));
        start = end;
    }
    return words;
}
