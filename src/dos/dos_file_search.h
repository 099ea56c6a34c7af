// Looking through an open file for a byte pattern from a position on. The
// file is read in stripes of many blocks, each looked through as it is read: on
// worker threads ahead of the caller when the host has processors to
// spare, else by the caller as it asks. The caller takes the stripes in
// file order. A file that grows meanwhile is read to its size at the
// start; one that shrinks ends sooner, as a read that comes back short.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "dos/dos_file.h"
#include "values/byte_search.h"

constexpr uint32_t kDosNoMatch = UINT32_MAX;

// One stripe as it was read: the pattern's starts from start on, up to the
// next stripe's start, with the bytes that the last of them reach into.
struct DosSearchStripe {
    uint32_t start = 0;
    uint32_t end = 0;  // the end of the bytes read
    // The first start of a match in the stripe; kDosNoMatch for none.
    uint32_t match = kDosNoMatch;
    bool failed = false;  // the read failed
    // The read came back short: the file ends at end.
    bool shortRead = false;
};

constexpr uint32_t kDosSearchAhead = 16;  // stripes read ahead at most

struct DosFileSearch {
    intptr_t descriptor = -1;
    BytePattern pattern;
    uint32_t from = 0, size = 0;
    uint32_t stripes = 0;  // how many stripes the search has
    std::mutex lock;
    std::condition_variable read;   // a stripe is read, or the search ends
    std::condition_variable taken;  // a stripe is taken, making room ahead
    uint32_t nextClaim = 0;         // the next stripe a thread reads
    uint32_t consumed = 0;          // the next stripe the caller takes
    bool stopping = false;
    std::array<DosSearchStripe, kDosSearchAhead> results;
    std::array<bool, kDosSearchAhead> ready = {};
    std::unique_ptr<uint8_t[]> callerBuffer;
    std::vector<std::jthread> workers;
    DosFileSearch() = default;
    DosFileSearch(const DosFileSearch&) = delete;
    DosFileSearch& operator=(const DosFileSearch&) = delete;
    // Stops and joins the workers, however the search ends.
    ~DosFileSearch();
};

// The bytes of starts a stripe holds: 1 MiB, or the host's long read
// (host_file.h) when that is larger.
uint32_t DosSearchStripeSize();

// Starts looking through file for pattern at the starts from from on, up
// to size (the file's size as the search began).
void DosStartSearch(DosFile& file, const BytePattern& pattern, uint32_t from, uint32_t size,
                    DosFileSearch& search);
// The next stripe in file order, waiting for it; false when there is none
// left. A failed read, and one the tests' fault seam fails (dos_fault.h,
// counted as a read once per stripe, before it is read where the caller
// reads it), comes back failed.
bool DosNextStripe(DosFileSearch& search, DosSearchStripe& stripe);

// Stops the reads ahead and waits for the workers to end.
void DosEndSearch(DosFileSearch& search);

// How many worker threads a search starts: -1 (the default) for as many
// as the host has processors to spare, at most 3.
void SetDosSearchWorkers(int workers);
