// Names compared as DOS compares them: only a to z and A to Z are the same
// letters in two cases.
#pragma once

#include <string>
#include <string_view>

char LowerLetter(char c);
bool SameIgnoringCase(std::string_view a, std::string_view b);
// The name with A to Z made small, the key names are kept by.
std::string LowerName(std::string_view name);
// Whether only a host name that differs in letter case can match name: the
// code page form of a host name beyond ASCII always holds a byte beyond
// ASCII or a "?", so an ASCII name without "?" is matched by case alone.
bool OnlyCaseMatches(std::string_view name);
