// The program's character set (code page 852) against Unicode.
#pragma once

#include <array>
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
// Whether the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// The Polish letters typed as Alt with a letter key, Shift giving the
// capital: the key's letter and the two code page bytes.
struct AltLetter {
    char key;
    uint8_t small, capital;
};
inline constexpr std::array<AltLetter, 9> kAltLetters = {{
    {'A', 165, 164},  // ą Ą
    {'C', 134, 143},  // ć Ć
    {'E', 169, 168},  // ę Ę
    {'L', 136, 157},  // ł Ł
    {'N', 228, 227},  // ń Ń
    {'O', 162, 224},  // ó Ó
    {'S', 152, 151},  // ś Ś
    {'X', 171, 141},  // ź Ź
    {'Z', 190, 189},  // ż Ż
}};

// A host name as the program shows it: a UTF-8 name with characters
// beyond ASCII gets their code page bytes, one the code page lacks as '?';
// any other name keeps its bytes.
std::string HostNameToCodePage(std::string_view name);
