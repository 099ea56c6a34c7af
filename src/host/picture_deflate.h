// A zlib stream of rows of pixels, deflated with the fixed codes of the
// format: each byte run is sent as a copy of the pixel before it or of the
// row above when that is as long as three bytes, else as literals. Screens
// of flat colour shrink about as far as a general compressor takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The zlib stream (header, one final deflate block, Adler-32) of data,
// whose rows are rowBytes long and whose pixels are pixelBytes long.
std::vector<uint8_t> DeflatePicture(std::span<const uint8_t> data, size_t rowBytes,
                                    size_t pixelBytes);

// The CRC-32 of bytes, as PNG chunks carry it.
uint32_t PictureCrc32(std::span<const uint8_t> bytes);
