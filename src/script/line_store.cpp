#include "script/line_store.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/heap.h"

LineStore lineStore = {};

namespace {

// The most lines a loader stores (the line count is 16-bit). The index is
// given room for them at once: pages not written to cost nothing, and the
// index is never copied as it grows.
constexpr size_t kIndexRoom = UINT16_MAX;

// A node and its text are one piece of the heap budget, counted and given
// back together as before; the memory itself is carved from large slabs,
// one allocation for many lines, freed when the store is cleared.
LineNode* TakeNode(uint16_t size) {
    const uint32_t bytes = uint32_t(sizeof(LineNode)) + size;
    LineStore& s = lineStore;
    const size_t rounded = (bytes + alignof(LineNode) - 1) / alignof(LineNode) * alignof(LineNode);
    const size_t slabSize = s.slabs.size() > 1 ? kSlabSize : kFirstSlabSize;
    const bool newSlab = s.slabs.empty() || s.slabUsed + rounded > slabSize;
    if (!HeapCharge(bytes)) return nullptr;
    if (newSlab) {
        uint8_t* slab = NewSlab(s.slabs.empty() ? kFirstSlabSize : kSlabSize);
        if (!slab) {
            HeapRefund(bytes);
            return nullptr;
        }
        s.slabs.emplace_back(slab);
        s.slabUsed = 0;
    }
    auto* node = reinterpret_cast<LineNode*>(s.slabs.back().get() + s.slabUsed);
    s.slabUsed += rounded;
    s.charged += bytes;
    return node;
}

// Copies a line text (at most 255 bytes) in fixed pieces, the last one
// overlapping the one before, never beyond n: lines are short, and a copy
// of a length the compiler cannot know costs more than the line itself.
void CopyText(uint8_t* to, const char* from, size_t n) {
    if (n >= 16) {
        for (size_t i = 0; i + 16 < n; i += 16)
            std::memcpy(to + i, from + i, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        for (size_t i = 0; i < n; ++i)
            to[i] = uint8_t(from[i]);
    }
}

void FreeNode(LineNode* node) {
    const uint32_t bytes = uint32_t(sizeof(LineNode)) + node->size;
    HeapRefund(bytes);
    lineStore.charged -= bytes;
}

}  // namespace

bool InsertAfterCurrent(std::string_view text) {
    if (text.size() > 255) text = text.substr(0, 255);
    const uint16_t size = static_cast<uint16_t>(text.size() + 1);
    LineNode* node = TakeNode(size);
    if (!node) return false;
    node->text = reinterpret_cast<uint8_t*>(node + 1);
    node->size = size;
    node->text[0] = static_cast<uint8_t>(text.size());
    CopyText(node->text + 1, text.data(), text.size());

    LineStore& s = lineStore;
    if (s.index.capacity() < kIndexRoom) s.index.reserve(kIndexRoom);
    if (s.current) {
        node->next = s.current->next;
        s.current->next = node;
        s.currentIndex += 1;
    } else {
        // No cursor: the node goes in front, so that no node is ever unlinked.
        node->next = s.head;
        s.head = node;
        s.currentIndex = 0;
    }
    s.index.insert(s.index.begin() + static_cast<std::ptrdiff_t>(s.currentIndex), node);
    s.current = node;
    s.changes += 1;
    return true;
}

std::string GetLine(uint32_t n) {
    const LineStore& s = lineStore;
    if (n == 0 || n > s.index.size()) return {};
    lineStore.current = s.index[n - 1];
    lineStore.currentIndex = n - 1;
    return std::string(LineText(n));
}

void DeleteCurrent() {
    LineStore& s = lineStore;
    if (!s.head || !s.current) return;
    LineNode* node = s.current;
    const size_t at = s.currentIndex;
    if (node == s.head) {
        s.head = node->next;
        s.current = s.head;
        s.currentIndex = 0;
    } else {
        LineNode* before = s.index[at - 1];
        before->next = node->next;
        s.current = before;
        s.currentIndex = at - 1;
    }
    s.index.erase(s.index.begin() + static_cast<std::ptrdiff_t>(at));
    FreeNode(node);
    s.changes += 1;
}

void Clear() {
    LineStore& s = lineStore;
    // Every deletion order ends in the same empty store.
    HeapRefund(s.charged);
    s.charged = 0;
    s.slabs.clear();
    s.slabUsed = 0;
    s.index.clear();
    s.index.shrink_to_fit();
    s.head = nullptr;
    s.current = nullptr;
    s.currentIndex = 0;
    s.lineCount = 0;
    s.changes += 1;
}

size_t StoredLineCount() {
    return lineStore.index.size();
}
