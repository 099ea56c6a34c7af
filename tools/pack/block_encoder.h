// Compression of script text into package blocks: a length, the text size,
// a stream of flag-steered literals and short back references, a check byte.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Encodes at most 32767 text bytes as one whole block (length field, size
// field, stream, check byte). The stream is the smallest the format allows.
std::vector<uint8_t> EncodeBlock(std::string_view text);
// The same block made by taking the longest match at every step; kept as a
// yardstick for the optimal parse.
std::vector<uint8_t> EncodeBlockGreedy(std::string_view text);
// The blocks of a whole text, cut into pieces of at most 32767 bytes, back to
// back. An empty text has no block.
std::vector<uint8_t> EncodeBlocks(std::string_view text, bool greedy = false);
