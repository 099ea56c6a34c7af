// A runner image with a script package behind it: writing one, and finding
// and reading the package of one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The runner image followed by the marker, the options byte and the blocks
// of the text.
std::string BuildPackagedImage(std::string_view runner, std::string_view text, uint8_t options);

// True when the image holds our marker anywhere.
bool HoldsMarker(std::string_view image);

// Decodes the chain of blocks that starts at offset at and must end exactly
// at the end of the image. False when a block is cut, fails its check byte
// or does not decode.
bool DecodeBlockChain(std::string_view image, size_t at, std::string& text);

struct FoundPackage {
    size_t blocksAt;  // offset of the first block
    bool byMarker;    // found by our marker, not by its structure
    uint8_t options;  // the byte in front of the first block
    std::string text;
};

// Finds the package: behind the first occurrence of our marker, else by its
// structure, the earliest chain of well-formed blocks that ends exactly at
// the end of the image and decodes to text. An image of nothing but blocks
// has no options byte and is not taken.
bool LocatePackage(std::string_view image, FoundPackage& found);
