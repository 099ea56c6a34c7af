/*
 * Splits text by erasing the front of a string or by moving a view, and trims and upcases by plain
 * byte tests, free of the locale.
 */
#include "values/text_fields.h"

#include "values/value_types.h"

std::string TakeField(std::string& text) {
    // The cast turns 0xFF into the char of the same byte; where char is signed that is -1.
    const size_t end = text.find(static_cast<char>(kFieldSeparator));
    if (end == std::string::npos) return text;
    std::string field = text.substr(0, end);
    text.erase(0, end + 1);
    return field;
}

std::string TakeWord(std::string& text) {
    const size_t end = text.find(' ');
    // Without a space end is npos, so substr takes the whole text and text ends up empty.
    std::string word = text.substr(0, end);
    text.erase(0, word.size());
    return word;
}

std::string_view TakeWord(std::string_view& text) {
    const std::string_view word = text.substr(0, text.find(' '));
    text.remove_prefix(word.size());
    return word;
}

std::string_view TrimmedSpaces(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && *first == ' ')
        ++first;
    while (last != first && last[-1] == ' ')
        --last;
    return {first, size_t(last - first)};
}

std::string TrimSpaces(std::string_view text) {
    return std::string(TrimmedSpaces(text));
}

std::string UpperText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}
