#include "startup/package_blocks.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include "language/line_compiler.h"
#include "package/package_format.h"

namespace {

constexpr uint32_t kStopped = UINT32_MAX;  // freeFor once the workers are to stop
constexpr uint32_t kLineRoom = 255;        // the most a compiled line takes

int workersAsked = -1;

// Doubles the room for compiled text, keeping what is there.
void Grow(PreparedBlock& block) {
    const size_t room =
        std::max(2 * block.compiledRoom, kDecodeBufferSize * 5 / 4 + size_t(kLineRoom));
    auto larger = std::make_unique_for_overwrite<char[]>(room);
    if (block.compiledSize) std::memcpy(larger.get(), block.compiled.get(), block.compiledSize);
    block.compiled = std::move(larger);
    block.compiledRoom = room;
}

// Decodes one block and cuts and compiles its lines; false when it does not
// decode.
bool PrepareBlock(std::span<const uint8_t> bytes, PreparedBlock& block) {
    if (!block.decoded) block.decoded = std::make_unique_for_overwrite<uint8_t[]>(kDecodeBufferSize);
    if (!DecodeBlock(bytes, {block.decoded.get(), kDecodeBufferSize})) return false;
    const std::string_view text = block.Text();
    block.lines.clear();
    block.compiledSize = 0;
    CompileBuffer buffer;  // left unset: only what the compiler writes is read
    CompileFault fault = CompileFault::None;
    for (size_t i = 0; i < text.size();) {
        const size_t run = RunToLineEnd(text.data() + i, std::min(kPendingLimit, text.size() - i));
        const std::string_view line = text.substr(i, run);
        PreparedLine prepared{uint16_t(run), 0, PendingLineDue(line)};
        if (prepared.due) {
            const std::string_view compiled =
                CompileLineWithoutFlag(StripLineEnd(line), buffer, fault);
            if (block.compiledRoom < block.compiledSize + compiled.size()) Grow(block);
            std::memcpy(block.compiled.get() + block.compiledSize, compiled.data(),
                        compiled.size());
            block.compiledSize += compiled.size();
            prepared.compiledLength = uint16_t(compiled.size());
        }
        block.lines.push_back(prepared);
        i += run;
    }
    return true;
}

void Prepare(PackageBlocks& blocks, uint32_t k, PreparedBlock& place) {
    try {
        place.decodedWell = PrepareBlock(blocks.Block(k), place);
    } catch (const std::bad_alloc&) {
        place.decodedWell = false;
    }
    place.doneBlock.store(k + 1, std::memory_order_release);
    place.doneBlock.notify_all();
}

// Takes blocks until none is left, after starting the workers that are to
// come after this one: a thread takes long to start, and the loader is
// meanwhile preparing its first block itself.
void Work(PackageBlocks& blocks, int after) {
    std::jthread next;
    if (after > 0) {
        try {
            next = std::jthread(Work, std::ref(blocks), after - 1);
        } catch (const std::exception&) {
            // The workers started take every block.
        }
    }
    while (!blocks.stopping.load(std::memory_order_relaxed)) {
        const uint32_t k = blocks.next.fetch_add(1, std::memory_order_relaxed);
        if (k >= blocks.Count()) return;
        // The place is free once the loader has given back the block before.
        PreparedBlock& place = blocks.places[k % blocks.placeCount];
        for (uint32_t free; (free = place.freeFor.load(std::memory_order_acquire)) != k;) {
            if (free == kStopped) return;
            place.freeFor.wait(free, std::memory_order_acquire);
        }
        Prepare(blocks, k, place);
    }
}

}  // namespace

size_t RunToLineEnd(const char* text, size_t most) {
    const void* end = std::memchr(text, '\n', most);
    return end ? size_t(static_cast<const char*>(end) - text) + 1 : most;
}

void SetPackageWorkers(int count) {
    workersAsked = count;
}

PackageBlocks::~PackageBlocks() {
    stopping.store(true, std::memory_order_relaxed);
    for (uint32_t p = 0; p < placeCount; ++p) {
        places[p].freeFor.store(kStopped, std::memory_order_release);
        places[p].freeFor.notify_all();
    }
    if (firstWorker.joinable()) firstWorker.join();  // each worker waits for the one it started
}

void StartPreparing(PackageBlocks& blocks) {
    const uint32_t count = blocks.Count();
    int workers = workersAsked;
    if (workers < 0) {
        const int processors = int(std::thread::hardware_concurrency());
        workers = std::min({processors - 1, 3, int(count) - 1});
    }
    workers = std::max(workers, 0);
    blocks.placeCount = 2 * uint32_t(workers) + 2;
    blocks.places = std::make_unique<PreparedBlock[]>(blocks.placeCount);
    for (uint32_t p = 0; p < blocks.placeCount; ++p) {
        blocks.places[p].freeFor.store(p, std::memory_order_relaxed);
        blocks.places[p].lines.reserve(kDecodeBufferSize / 8);
    }
    blocks.next.store(0, std::memory_order_relaxed);
    if (workers == 0) return;
    try {
        blocks.firstWorker = std::jthread(Work, std::ref(blocks), workers - 1);
    } catch (const std::exception&) {
        // Without workers the loader prepares every block itself.
    }
}

const PreparedBlock* TakePreparedBlock(PackageBlocks& blocks, uint32_t k) {
    PreparedBlock& place = blocks.places[k % blocks.placeCount];
    // A block no worker has taken yet is prepared here: most often the
    // first, while the workers are still starting.
    uint32_t untaken = k;
    if (blocks.next.compare_exchange_strong(untaken, k + 1, std::memory_order_relaxed)) {
        Prepare(blocks, k, place);
    }
    for (uint32_t done; (done = place.doneBlock.load(std::memory_order_acquire)) != k + 1;)
        place.doneBlock.wait(done, std::memory_order_acquire);
    return place.decodedWell ? &place : nullptr;
}

void GiveBackPreparedBlock(PackageBlocks& blocks, uint32_t k) {
    PreparedBlock& place = blocks.places[k % blocks.placeCount];
    place.freeFor.store(k + blocks.placeCount, std::memory_order_release);
    place.freeFor.notify_all();
}
