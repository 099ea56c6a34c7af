/*
 * Turns a script file into text with CR LF line ends, first converting UTF-8 to code page 852
 * where the bytes call for it. The conversion writes to a buffer and points source at it, so the
 * line end pass handles both kinds of input alike.
 */
#include "pack/script_source.h"

#include "values/codepage.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// One sequence that does not decode makes the whole text count as not UTF-8. Plain ASCII gives
// false too, as it needs no conversion.
bool IsUtf8BeyondAscii(std::string_view source) {
    bool beyond = false;
    for (size_t pos = 0; pos < source.size();) {
        if (uint8_t(source[pos]) < 0x80) {
            ++pos;
            continue;
        }
        uint32_t codePoint = 0;
        if (!DecodeUtf8(source, pos, codePoint)) return false;
        beyond = true;
    }
    return beyond;
}

bool PrepareScript(std::string_view source, std::string& text, std::string& error, bool raw) {
    text.clear();
    error.clear();
    // Declared outside the block because source views it afterwards.
    std::string converted;
    if (!raw && IsUtf8BeyondAscii(source)) {
        if (source.starts_with(kByteOrderMark)) source.remove_prefix(kByteOrderMark.size());
        size_t line = 1;
        for (size_t pos = 0; pos < source.size();) {
            const size_t at = pos;
            uint32_t codePoint = 0;
            // The result needs no test: IsUtf8BeyondAscii has already decoded all of it.
            DecodeUtf8(source, pos, codePoint);
            if (codePoint == '\n') ++line;
            const int byte = UnicodeToCodePage(codePoint);
            if (byte < 0) {
                error = "line " + std::to_string(line) + ": the character '" +
                        std::string(source.substr(at, pos - at)) +
                        "' has no place in code page 852, the runner's character set";
                return false;
            }
            converted.push_back(char(byte));
        }
        source = converted;
    }
    // LF, with or without a CR before it, becomes CR LF: a lone LF would not
    // end an empty line in the runner but join it to the next one.
    text.reserve(source.size() + source.size() / 16);
    for (size_t pos = 0; pos < source.size(); ++pos) {
        const char c = source[pos];
        if (c == '\n') {
            // Looks at the output, not the input, so in "a\n\nb" the second LF finds an LF before
            // it and gets its own CR.
            if (text.empty() || text.back() != '\r') text.push_back('\r');
            text.push_back('\n');
        } else {
            text.push_back(c);
        }
    }
    return true;
}
