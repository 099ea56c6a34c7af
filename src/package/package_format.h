// The script package's format, shared by the runner and the packer: the
// marker, the block sizes, the decoding of one block and the line ends of
// the decoded text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

constexpr uint32_t kSearchChunkSize = 16389;  // 16 KiB plus five bytes of overlap
constexpr uint32_t kSearchOverlap = 5;
constexpr uint32_t kBlockBufferSize = 65535;
constexpr uint32_t kDecodeBufferSize = 32769;
constexpr uint16_t kMaxStreamLength = 65530;
constexpr uint16_t kMaxBlockText = 32767;
constexpr size_t kPendingLimit = 255;

// The marker as the reader and the packer search and write it. It is built
// at run time from its stored form, which is all the program image holds.
std::array<uint8_t, 6> PackageMarker();

// Decodes one whole block (offset 0 is its length field) into output: n in
// the first two bytes, the n text bytes behind. False for a block that the
// packer never writes: a length above 65530, n of 0 or above 32767, a match
// reaching before the block's first byte, or a stream that runs out.
bool DecodeBlock(std::span<const uint8_t> input, std::span<uint8_t> output);

// The check byte of a block: every byte before it, exclusive-ored.
uint8_t BlockCheck(std::span<const uint8_t> bytes);

// Appends one decoded text byte to the pending line text (a text at 255
// characters stays at 255); true when the pending text is due to be stored.
bool AppendPendingByte(std::string& pending, uint8_t byte);
// Whether the pending text is due to be stored: longer than one character
// and ending with LF, or at 255 characters.
// Inline, as loading asks it of every line.
inline bool PendingLineDue(std::string_view pending) {
    // A lone LF is not a line: it stays in front of the next one.
    return pending.size() > 1 && (pending.back() == '\n' || pending.size() == kPendingLimit);
}
// The text without a final LF and then without a final CR.
inline std::string_view StripLineEnd(std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}
