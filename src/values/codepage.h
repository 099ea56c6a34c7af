// The program's character set (code page 852) against Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Unicode code point of a byte; bytes below 128 are ASCII.
uint32_t CodePageToUnicode(uint8_t byte);
// The byte of a code point, or -1 when the character set has none.
int UnicodeToCodePage(uint32_t codePoint);
// A byte text as UTF-8.
std::string CodePageToUtf8(std::string_view text);
// Decodes one UTF-8 character at text[pos]; advances pos. Returns false on
// a malformed sequence.
bool DecodeUtf8(std::string_view text, size_t& pos, uint32_t& codePoint);
