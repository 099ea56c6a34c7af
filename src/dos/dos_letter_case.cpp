/*
 * Folds the case of A to Z by byte value, whatever the locale, for both comparing names and making
 * lookup keys; other bytes pass unchanged.
 */
#include "dos/dos_letter_case.h"

#include <cstdint>

char LowerLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerLetter(a[i]) != LowerLetter(b[i])) return false;
    }
    return true;
}

std::string LowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        c = LowerLetter(c);
    return lower;
}

bool OnlyCaseMatches(std::string_view name) {
    // Without the cast, a signed char holding byte 0x82 would be -126 and pass as ASCII.
    for (const char c : name)
        if (uint8_t(c) >= 0x80 || c == '?') return false;
    return true;
}
