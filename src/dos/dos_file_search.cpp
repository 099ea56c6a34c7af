#include "dos/dos_file_search.h"

#include <algorithm>
#include <memory>

#include "dos/dos_fault.h"
#include "host/host_file.h"
#include "host/host_processors.h"

namespace {

// A stripe is read and looked through in pieces of the host's long read,
// which on POSIX stay in the processor's cache between the two.
constexpr uint32_t kLeastStripe = 1u << 20;
constexpr uint32_t kCallerStripes = 8;

struct {
    int workers = -1;
} searchSettings;

size_t BufferSize(const DosFileSearch& search) {
    return kHostLongRead + search.pattern.bytes.size();
}

// Reads stripe k and looks through it.
DosSearchStripe ReadStripe(const DosFileSearch& search, uint32_t k, uint8_t* buffer) {
    const uint32_t length = static_cast<uint32_t>(search.pattern.bytes.size());
    const uint32_t overlap = length > 0 ? length - 1 : 0;
    const uint32_t stripeSize = DosSearchStripeSize();
    DosSearchStripe stripe;
    stripe.start = search.from + k * stripeSize;
    const uint32_t startsEnd =
        uint32_t(std::min<uint64_t>(uint64_t{stripe.start} + stripeSize, search.size));
    stripe.end = stripe.start;
    for (uint32_t at = stripe.start; at < startsEnd;) {
        // The piece's starts, and the bytes the last of them reach into.
        const uint32_t piecesEnd =
            uint32_t(std::min<uint64_t>(uint64_t{at} + kHostLongRead, startsEnd));
        const auto wanted =
            uint32_t(std::min<uint64_t>(uint64_t{piecesEnd} + overlap, search.size) - at);
        uint32_t got = 0;
        while (got < wanted) {
            uint32_t done = 0;
            if (!HostReadAtConcurrently(search.descriptor, uint64_t{at} + got, buffer + got,
                                        wanted - got, done)) {
                stripe.failed = true;
                return stripe;
            }
            if (done == 0) break;
            got += done;
        }
        stripe.end = at + got;
        stripe.shortRead = got < wanted;
        const size_t i = FindBytePattern(search.pattern, buffer, got);
        if (i < got) stripe.match = at + uint32_t(i);
        if (i < got || stripe.shortRead) return stripe;
        at = piecesEnd;
    }
    return stripe;
}

void Store(DosFileSearch& search, uint32_t k, const DosSearchStripe& stripe) {
    search.results[k % kDosSearchAhead] = stripe;
    search.ready[k % kDosSearchAhead] = true;
}

void Work(DosFileSearch& search) {
    // Left unset: each piece is read before it is looked through.
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[BufferSize(search)]);
    std::unique_lock<std::mutex> hold(search.lock);
    for (;;) {
        search.taken.wait(hold, [&] {
            return search.stopping || search.nextClaim >= search.stripes ||
                   search.nextClaim < search.consumed + kDosSearchAhead;
        });
        if (search.stopping || search.nextClaim >= search.stripes) return;
        const uint32_t k = search.nextClaim++;
        hold.unlock();
        const DosSearchStripe stripe = ReadStripe(search, k, buffer.get());
        hold.lock();
        Store(search, k, stripe);
        search.read.notify_all();
    }
}

}  // namespace

DosFileSearch::~DosFileSearch() {
    DosEndSearch(*this);
}

void DosEndSearch(DosFileSearch& search) {
    {
        const std::lock_guard<std::mutex> hold(search.lock);
        search.stopping = true;
    }
    search.taken.notify_all();
    search.workers.clear();  // joins them
}

uint32_t DosSearchStripeSize() {
    return std::max(kLeastStripe, kHostLongRead);
}

void SetDosSearchWorkers(int workers) {
    searchSettings.workers = workers;
}

void DosStartSearch(DosFile& file, const BytePattern& pattern, uint32_t from, uint32_t size,
                    DosFileSearch& search) {
    search.descriptor = file.descriptor;
    search.pattern = pattern;
    search.from = from;
    search.size = size;
    search.stripes = from < size ? (size - from - 1) / DosSearchStripeSize() + 1 : 0;
    // Only the processors the run may use: held to one, the caller reads alone.
    const int spare = int(HostProcessorsToRunOn()) - 1;
    // A file of up to kCallerStripes is read sooner by the caller alone than
    // with threads started and ended beside it; one of one or two stripes
    // is read sooner than any thread starts.
    int workers = searchSettings.workers >= 0        ? searchSettings.workers
                  : search.stripes <= kCallerStripes ? 0
                                                     : std::min(spare, 3);
    workers = std::min(workers, int(search.stripes) - 2);
    for (int i = 0; i < workers; ++i)
        search.workers.emplace_back(Work, std::ref(search));
}

bool DosNextStripe(DosFileSearch& search, DosSearchStripe& stripe) {
    const uint32_t k = search.consumed;
    if (k >= search.stripes) return false;
    const bool faulted = DosFaultHere(DosOperation::Read);
    std::unique_lock<std::mutex> hold(search.lock);
    const size_t slot = k % kDosSearchAhead;
    while (!search.ready[slot]) {
        if (search.nextClaim < search.stripes &&
            search.nextClaim < search.consumed + kDosSearchAhead) {
            // While the stripe is not read, the caller reads one too: this
            // one when no worker has taken it, else the next one free.
            const uint32_t claim = search.nextClaim++;
            hold.unlock();
            if (!search.callerBuffer) search.callerBuffer.reset(new uint8_t[BufferSize(search)]);
            const DosSearchStripe read = ReadStripe(search, claim, search.callerBuffer.get());
            hold.lock();
            Store(search, claim, read);
        } else {
            search.read.wait(hold);
        }
    }
    stripe = search.results[slot];
    search.ready[slot] = false;
    ++search.consumed;
    hold.unlock();
    search.taken.notify_all();
    if (faulted) stripe.failed = true;
    return true;
}
