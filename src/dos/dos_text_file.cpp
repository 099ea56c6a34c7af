#include "dos/dos_text_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kEndOfText = 0x1A;

// Makes sure an unread byte is in the buffer; false at the end of the text
// or on a read error (which also ends it).
bool FillBuffer(DosTextFile& text) {
    if (text.atEnd) return false;
    if (text.next < text.filled) return true;
    text.next = 0;
    text.filled = 0;
    const bool read = DosRead(text.file, text.buffer.data(), text.buffer.size(), text.filled);
    if (!read || text.filled == 0) {
        text.failed = !read;
        text.atEnd = true;
        return false;
    }
    return true;
}

bool PeekByte(DosTextFile& text, uint8_t& byte) {
    if (!FillBuffer(text)) return false;
    byte = text.buffer[text.next];
    if (byte == kEndOfText) {
        text.atEnd = true;
        return false;
    }
    return true;
}

// A line past the bound ends the text as a failed read would.
bool Overlong(DosTextFile& text, size_t length) {
    if (length <= kLongestReadLine) return false;
    text.failed = true;
    text.atEnd = true;
    return true;
}

}  // namespace

bool DosTextOpen(std::string_view path, DosTextFile& text) {
    text.filled = 0;
    text.next = 0;
    text.atEnd = false;
    text.failed = false;
    return DosOpen(path, DosAccess::ReadOnly, text.file);
}

bool DosTextReadLine(DosTextFile& text, std::string& line) {
    line.clear();
    if (!DosIsOpen(text.file)) return false;
    size_t length = 0;
    while (FillBuffer(text)) {
        // The run of bytes up to a line end or Ctrl-Z goes in at once.
        const uint8_t* start = text.buffer.data() + text.next;
        const uint8_t* end = text.buffer.data() + text.filled;
        // The first LF, then a Ctrl-Z or CR before it: memchr is quick
        // where such bytes are few.
        const uint8_t* at = end;
        auto before = [&](uint8_t byte) {
            if (const void* hit = std::memchr(start, byte, static_cast<size_t>(at - start)))
                at = static_cast<const uint8_t*>(hit);
        };
        before('\n');
        before(kEndOfText);
        before('\r');
        const auto run = static_cast<size_t>(at - start);
        length += run;
        if (Overlong(text, length)) break;
        if (line.size() < kLongestTextLine)
            line.append(reinterpret_cast<const char*>(start),
                        std::min(run, kLongestTextLine - line.size()));
        text.next += static_cast<uint32_t>(run);
        if (at == end) continue;
        const uint8_t byte = *at;
        if (byte == kEndOfText) {
            text.atEnd = true;
            break;
        }
        ++text.next;
        if (byte == '\n') break;
        // CR ends the line only with LF behind it; alone it is text.
        uint8_t after = 0;
        if (PeekByte(text, after) && after == '\n') {
            ++text.next;
            break;
        }
        if (Overlong(text, ++length)) break;
        if (line.size() < kLongestTextLine) line += static_cast<char>(byte);
    }
    return !text.failed;
}

bool DosTextEof(DosTextFile& text) {
    uint8_t byte = 0;
    return !PeekByte(text, byte);
}

bool DosTextClose(DosTextFile& text) {
    text.atEnd = true;
    return DosClose(text.file);
}
