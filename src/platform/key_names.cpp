/*
 * Turns characters and key names into pairs of character code and scan code. A name loses at most
 * one modifier prefix, and the rest is tried as a letter or digit, then as a function key, then
 * against the table of named keys.
 */
#include "platform/key_names.h"

#include <array>
#include <cctype>
#include <string>

#include "values/codepage.h"

namespace {

// Scan codes of the letter keys A to Z.
constexpr std::array<uint8_t, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                 36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                 31, 20, 22, 47, 17, 45, 21, 44};

// One key's codes on its own, with Ctrl and with Alt.
struct NamedKey {
    std::string_view name;
    HostKey plain, ctrl, alt;
};

// Keys without a character give 0 and their scan code.
constexpr NamedKey kNamedKeys[] = {
    {"ENTER", {13, 28}, {10, 28}, {0, 28}},  {"ESC", {27, 1}, {27, 1}, {0, 1}},
    {"TAB", {9, 15}, {0, 148}, {0, 165}},    {"BACKSPACE", {8, 14}, {127, 14}, {0, 14}},
    {"SPACE", {32, 57}, {32, 57}, {32, 57}}, {"UP", {0, 72}, {0, 141}, {0, 152}},
    {"DOWN", {0, 80}, {0, 145}, {0, 160}},   {"LEFT", {0, 75}, {0, 115}, {0, 155}},
    {"RIGHT", {0, 77}, {0, 116}, {0, 157}},  {"HOME", {0, 71}, {0, 119}, {0, 151}},
    {"END", {0, 79}, {0, 117}, {0, 159}},    {"PGUP", {0, 73}, {0, 132}, {0, 153}},
    {"PGDN", {0, 81}, {0, 118}, {0, 161}},   {"INSERT", {0, 82}, {0, 146}, {0, 162}},
    {"DELETE", {0, 83}, {0, 147}, {0, 163}}, {"BREAK", {0, 0}, {0, 0}, {0, 0}},
};

// The table holds capitals, so names match in either case. The cast is needed because toupper is
// undefined for negative values.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

uint8_t ScanCodeOfCharacter(uint8_t c) {
    if (c >= 'a' && c <= 'z') return kLetterScan[c - 'a'];
    if (c >= 'A' && c <= 'Z') return kLetterScan[c - 'A'];
    // The digit row runs from 1 to 0, so '1' gives 2, '9' gives 10 and '0' follows with 11.
    if (c >= '1' && c <= '9') return uint8_t(c - '1' + 2);
    if (c == '0') return 11;
    if (c == ' ') return 57;
    return 0;
}

HostKey KeyFromCharacter(uint8_t character) {
    return {character, ScanCodeOfCharacter(character)};
}

// Both cases of such a letter share one Alt key, so the case travels in letterCase.
HostKey KeyTypingCharacter(uint8_t character) {
    for (const AltLetter& letter : kAltLetters) {
        if (character == letter.small || character == letter.capital)
            return {0, ScanCodeOfCharacter(uint8_t(letter.key)),
                    character == letter.capital ? KeyCase::Capital : KeyCase::Small};
    }
    return KeyFromCharacter(character);
}

std::optional<HostKey> KeyFromName(std::string_view name) {
    // Tested before the change to capitals, so "a" and "A" stay different keys.
    if (name.size() == 1) return KeyFromCharacter(uint8_t(name[0]));
    std::string upper = Upper(name);
    enum { Plain, Ctrl, Alt } mod = Plain;
    std::string_view rest = upper;
    // A bare "CTRL+" keeps its prefix and so matches nothing below.
    if (rest.starts_with("CTRL+") && rest.size() > 5) {
        mod = Ctrl;
        rest.remove_prefix(5);
    } else if (rest.starts_with("ALT+") && rest.size() > 4) {
        mod = Alt;
        rest.remove_prefix(4);
    }
    if (rest.size() == 1 && mod != Plain) {
        uint8_t c = uint8_t(rest[0]);
        if (c >= 'A' && c <= 'Z') {
            uint8_t scan = kLetterScan[c - 'A'];
            // Ctrl gives the letter's place in the alphabet: Ctrl+C is character 3, scan code 46.
            return mod == Ctrl ? HostKey{uint8_t(c - 'A' + 1), scan} : HostKey{0, scan};
        }
        // Alt+1 to Alt+9 give 120 to 128 and Alt+0 gives 129; digits with Ctrl have no key.
        if (mod == Alt && c >= '0' && c <= '9')
            return HostKey{0, uint8_t(c == '0' ? 129 : 120 + c - '1')};
        return std::nullopt;
    }
    // F1 to F10: one or two digits, so that the count cannot overflow.
    if (rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'F') {
        int n = 0;
        for (char c : rest.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n < 1 || n > 10) return std::nullopt;
        // Each modifier has its own run of ten codes: F5 is 63, Ctrl+F3 is 96 and Alt+F10 is 113.
        uint8_t base = mod == Plain ? 59 : mod == Ctrl ? 94 : 104;
        return HostKey{0, uint8_t(base + n - 1)};
    }
    for (const NamedKey& key : kNamedKeys) {
        if (key.name != rest) continue;
        // Break is known only together with Ctrl.
        if (key.name == "BREAK" && mod != Ctrl) return std::nullopt;
        return mod == Plain ? key.plain : mod == Ctrl ? key.ctrl : key.alt;
    }
    return std::nullopt;
}
