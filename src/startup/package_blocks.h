// A package's blocks decoded, cut into lines and compiled ahead of the line
// store, on worker threads when the host has processors to spare. The
// store itself stays on the loading thread, in line order.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

// One cut of a block's text, as the loader cuts a line that starts there
// with nothing pending: up to and with the first LF among the next 255
// bytes, else 255 bytes or what is left. The cuts follow one another from
// the block's first byte, and so do the compiled texts of the due ones.
struct PreparedLine {
    uint16_t length;
    uint16_t compiledLength;
    bool due;  // PendingLineDue of the cut: only a due cut is compiled
};

// A place for one block at a time, used again for a later block once the
// loader has given it back, so that loading touches the same memory over
// and over.
struct PreparedBlock {
    std::unique_ptr<uint8_t[]> decoded;  // as DecodeBlock writes it: the count, then the text
    std::vector<PreparedLine> lines;
    std::unique_ptr<char[]> compiled;
    size_t compiledSize = 0;
    size_t compiledRoom = 0;
    bool decodedWell = false;
    std::atomic<uint32_t> doneBlock{0};  // the number of the block prepared, plus one
    std::atomic<uint32_t> freeFor{0};    // the number of the block that may come here next

    std::string_view Text() const {
        return {reinterpret_cast<const char*>(decoded.get() + 2),
                size_t(decoded[0] | decoded[1] << 8)};
    }
};

// The length of the run of text that begins at text: up to and with the
// first LF among the first most bytes, else most.
size_t RunToLineEnd(const char* text, size_t most);

struct PackageBlocks {
    std::vector<uint8_t> bytes;    // every block as read, one behind the other
    std::vector<uint32_t> starts;  // where each block begins in bytes
    std::unique_ptr<PreparedBlock[]> places;
    uint32_t placeCount = 0;
    std::atomic<uint32_t> next{0};  // the next block a worker takes
    std::atomic<bool> stopping{false};
    std::jthread firstWorker;  // which starts the next, and so on

    PackageBlocks() = default;
    PackageBlocks(const PackageBlocks&) = delete;
    PackageBlocks& operator=(const PackageBlocks&) = delete;
    // Stops the workers and waits for them.
    ~PackageBlocks();

    uint32_t Count() const { return uint32_t(starts.size()); }
    std::span<const uint8_t> Block(uint32_t k) const {
        const uint32_t end = k + 1 < Count() ? starts[k + 1] : uint32_t(bytes.size());
        return {bytes.data() + starts[k], end - starts[k]};
    }
};

// Starts the workers on the blocks read: one fewer than the host's
// processors, at most three and at most one fewer than the blocks, or the
// count SetPackageWorkers gave. Without workers each block is prepared when
// it is taken.
void StartPreparing(PackageBlocks& blocks);
// Block k (taken in order, each once, and given back before the next) when
// it is prepared; null when it does not decode or memory ran out.
const PreparedBlock* TakePreparedBlock(PackageBlocks& blocks, uint32_t k);
// Gives block k's place back for a later block.
void GiveBackPreparedBlock(PackageBlocks& blocks, uint32_t k);

// The number of workers loading starts, or below 0 for the host's choice
// (the default).
void SetPackageWorkers(int count);
