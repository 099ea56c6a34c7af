// A package's blocks decoded, cut into lines and compiled ahead of the line
// store, on worker threads when the host has processors to spare. Reading
// the file and storing the lines stay on the loading thread, in order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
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

// A place for one block at a time, from its reading to the storing of its
// lines, used again for a later block, so that loading touches the same
// memory over and over.
struct PreparedBlock {
    std::unique_ptr<uint8_t[]> input;  // the block as read: the length field first
    uint32_t inputSize = 0;
    std::unique_ptr<uint8_t[]> decoded;  // as DecodeBlock writes it: the count, then the text
    std::vector<PreparedLine> lines;
    std::string compiled;  // the due cuts' compiled texts, one behind the other
    bool decodedWell = false;
    // Under the blocks' lock: the numbers, plus one, of the block last read
    // here and of the block last prepared here.
    uint32_t readBlock = 0;
    uint32_t doneBlock = 0;

    std::string_view Text() const {
        return {reinterpret_cast<const char*>(decoded.get() + 2),
                size_t(decoded[0] | decoded[1] << 8)};
    }
};

// The length of the run of text that begins at text: up to and with the
// first LF among the first most bytes, else most.
size_t RunToLineEnd(const char* text, size_t most);

struct PackageBlocks {
    std::unique_ptr<PreparedBlock[]> places;
    uint32_t placeCount = 0;
    std::atomic<uint32_t> next{0};  // the next block a worker or the loader takes
    // A lock and two signals, not waits on the atomics themselves: those
    // can miss a wake-up in the library the Windows build links.
    std::mutex lock;
    std::condition_variable readSignal;  // a block is read, the end is reached or loading stops
    std::condition_variable doneSignal;  // a block is prepared
    // Under the lock: the number of blocks once the file's end is read, and
    // whether loading stops.
    uint32_t count = UINT32_MAX;
    bool stopping = false;
    std::jthread firstWorker;  // which starts the next, and so on

    PackageBlocks() = default;
    PackageBlocks(const PackageBlocks&) = delete;
    PackageBlocks& operator=(const PackageBlocks&) = delete;
    // Stops the workers and waits for them.
    ~PackageBlocks();
};

// Makes the places and starts the workers, which wait for the blocks to be
// read: one fewer than the processors the run may use, at most three and none for a
// package of fewer bytes than kBlockBufferSize, which is stored sooner than
// a thread starts; or the count SetPackageWorkers gave. Without workers
// each block is prepared when it is taken.
void StartPreparing(PackageBlocks& blocks, uint32_t packageBytes);
// Where block k is to be read (room for kBlockBufferSize bytes): its place,
// free once block k minus the place count has been taken.
uint8_t* BlockInput(PackageBlocks& blocks, uint32_t k);
// Hands block k, read, to the workers.
void BlockRead(PackageBlocks& blocks, uint32_t k, uint32_t size);
// Tells the workers that the file holds count blocks.
void BlocksEnd(PackageBlocks& blocks, uint32_t count);
// Block k (taken in order, each once, after it was read) when it is
// prepared; null when it does not decode or memory ran out. It stays valid
// until block k plus the place count is read.
const PreparedBlock* TakePreparedBlock(PackageBlocks& blocks, uint32_t k);

// The number of workers loading starts, or below 0 for the host's choice
// (the default).
void SetPackageWorkers(int count);
