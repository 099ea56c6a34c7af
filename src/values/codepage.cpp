#include "values/codepage.h"

#include <array>

namespace {

// Bytes 128 to 255 of code page 852.
constexpr std::array<uint16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,  // 80
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,  // 88
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,  // 90
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,  // A0
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,  // B0
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,  // D0
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,  // E0
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,  // E8
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,  // F8
};

// Three bytes are the most needed here, since the table's code points stay below 0x10000. 0x0105
// becomes 0xC4 0x85.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

uint32_t CodePageToUnicode(uint8_t byte) {
    return byte < 128 ? byte : kUpperHalf[byte - 128];
}

int UnicodeToCodePage(uint32_t codePoint) {
    if (codePoint < 128) return int(codePoint);
    // Index 37 holds 0x0105, so that code point gives byte 165.
    for (size_t i = 0; i < kUpperHalf.size(); ++i)
        if (kUpperHalf[i] == codePoint) return int(128 + i);
    return -1;
}

std::string CodePageToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        AppendUtf8(out, CodePageToUnicode(c));
    return out;
}

// On failure pos stays where it was, while codePoint may hold a partial value. The end of the text
// also counts as failure, so a caller loops only while pos is inside it.
bool DecodeUtf8(std::string_view text, size_t& pos, uint32_t& codePoint) {
    if (pos >= text.size()) return false;
    const auto byte = [&](size_t i) { return uint8_t(text[i]); };
    uint8_t lead = byte(pos);
    int extra;
    if (lead < 0x80) {
        codePoint = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        codePoint = lead & 0x07;
    } else {
        return false;
    }
    // The whole sequence must be there before the loop reads its continuation bytes.
    if (pos + extra >= text.size()) return false;
    for (int i = 1; i <= extra; ++i) {
        uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return false;
        codePoint = (codePoint << 6) | (b & 0x3F);
    }
    // Refuses values that a shorter sequence could hold, surrogates and anything above 0x10FFFF.
    // 0xC0 0x80 decodes to 0, below the 0x80 that two bytes must reach.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (codePoint < kMin[extra] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return false;
    pos += extra + 1;
    return true;
}

bool IsUtf8(std::string_view text) {
    uint32_t codePoint = 0;
    for (size_t pos = 0; pos < text.size();)
        if (!DecodeUtf8(text, pos, codePoint)) return false;
    return true;
}

std::string HostNameToCodePage(std::string_view name) {
    std::string out;
    bool beyondAscii = false;
    for (size_t pos = 0; pos < name.size();) {
        uint32_t cp = 0;
        // One malformed sequence anywhere returns the whole name unchanged, dropping what was
        // converted so far.
        if (!DecodeUtf8(name, pos, cp)) return std::string(name);
        const int byte = UnicodeToCodePage(cp);
        beyondAscii |= cp >= 128;
        out += byte < 0 ? '?' : char(byte);
    }
    return beyondAscii ? out : std::string(name);
}
