// The script package appended to the runner's executable: a marker, the
// options byte and checked, compressed blocks that decode to the script text.
#pragma once

#include <array>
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

// The full path of the running program's executable file.
std::string OwnExecutablePath();

// Searches the file for the first marker; records PackageStart (the offset
// of the first block) on success.
bool FindPackage(const std::string& exePath = OwnExecutablePath());
// Reads the byte before PackageStart as the options value.
bool ReadPackageOptions(const std::string& exePath = OwnExecutablePath());
// Reads, checks and decodes every block from PackageStart to the end of the
// file and stores the compiled lines. On failure no stored line is left.
// On success the script starts at line 1.
bool LoadPackage(const std::string& exePath = OwnExecutablePath());

// Decodes one whole block (offset 0 is its length field) into output: n in
// the first two bytes, the n text bytes behind. False for a block that the
// packer never writes: a length above 65530, n of 0 or above 32767, a match
// reaching before the block's first byte, or a stream that runs out.
bool DecodeBlock(std::span<const uint8_t> input, std::span<uint8_t> output);

// Appends one decoded text byte to the pending line text (a text at 255
// characters stays at 255); true when the pending text is due to be stored.
bool AppendPendingByte(std::string& pending, uint8_t byte);
// The text without a final LF and then without a final CR.
std::string_view StripLineEnd(std::string_view text);
// Strips the line end from pending, compiles it and appends it to the line
// store; clears pending once the line is stored.
void AddScriptLine(std::string& pending);

// The offset of the first block, and the options value (1 until read).
uint32_t PackageStart();
uint8_t PackageOptionsValue();
// Back to the state of a fresh run (no package found, options 1).
void ResetPackageReader();

// The ways the run step can fail, and the text it shows for each.
enum class PackageFailure : uint8_t {
    NotFound,           // FindPackage false
    OptionsUnreadable,  // ReadPackageOptions false: a question, Yes goes on
    Unreadable,         // LoadPackage false
};
std::string_view PackageFailureText(PackageFailure failure);
