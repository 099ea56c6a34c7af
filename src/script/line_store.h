// The compiled script: one node per line in script order, numbered from 1.
// The nodes form a singly linked list; an index of the nodes in list order
// stands beside it so that fetching a line by its number costs one step.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/line_slabs.h"

struct LineNode {
    uint16_t size;   // text length plus the length byte in front
    uint8_t* text;   // size bytes: the length byte, then the text, behind the node
    LineNode* next;  // the following line, or nullptr at the last one
};

// The first slab is small, so that a short script takes little memory; the
// others are 2 MiB on a 2 MiB boundary, which the kernel may back with one
// huge page each: a long script then costs a few page faults instead of
// one per 4 KiB.
constexpr size_t kFirstSlabSize = 65536;
static_assert(kSlabSize == size_t(2) << 20);
struct SlabFree {
    void operator()(uint8_t* slab) const { FreeSlab(slab); }
};

struct LineStore {
    LineNode* head;
    LineNode* current;   // the node last appended or fetched
    uint16_t lineCount;  // set by the loaders: 0 before loading, +1 per line
    // The nodes in list order, and the position of current in it.
    std::vector<LineNode*> index;
    size_t currentIndex;
    // Counts every insertion and deletion, so that what is built from the
    // lines (the label index) knows when to build afresh.
    uint32_t changes;
    // The memory of the nodes: slabs, the bytes used of the last one, and
    // the bytes the stored nodes count in the heap budget.
    std::vector<std::unique_ptr<uint8_t, SlabFree>> slabs;
    size_t slabUsed;
    uint32_t charged;
};

extern LineStore lineStore;

// The text of line n as GetLine gives it, without a copy and without
// moving current; valid until the line is deleted. Inline, as the scans
// over every line ask it of each.
inline std::string_view LineText(uint32_t n) {
    if (n == 0 || n > lineStore.index.size()) return {};
    const LineNode* node = lineStore.index[n - 1];
    return {reinterpret_cast<const char*>(node->text + 1), node->text[0]};
}

// Links a copy of text (cut to 255 characters) behind current and makes it
// current. Without a current node the new node stands alone; the caller
// makes it the head. False, with nothing stored, when memory is short.
bool InsertAfterCurrent(std::string_view text);
// The text of line n (1-based), making that node current. Beyond the last
// line (or with n 0 or an empty store) the text is empty and current stays.
std::string GetLine(uint32_t n);
// Frees the current node; current becomes its predecessor, or the new head
// when the head was deleted.
void DeleteCurrent();
// Frees every node, wherever current stands, and sets lineCount to 0.
void Clear();
// The number of nodes actually stored.
size_t StoredLineCount();
