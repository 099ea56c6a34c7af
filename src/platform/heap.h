// The heap budget the program compares its block sizes with. Blocks taken
// here reduce the free figures and are given back with their size.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kDefaultHeapBudget = 8u * 1024u * 1024u;

// Sets the budget from HALVANE_HEAP (bytes), else the default; a value that
// is no number of bytes in range is warned about on standard error.
void HeapStartup();
// Sets the budget directly (tests); blocks already taken stay counted.
void HeapSetBudget(uint32_t bytes);
uint32_t HeapLargestFree();
uint32_t HeapTotalFree();
// Takes a zeroed block of size bytes; nullptr when the budget is short.
void* HeapTake(uint32_t size);
void HeapGive(void* block, uint32_t size);
// Counts size bytes as taken, or as given back, for memory that the caller
// holds in larger pieces of its own; false when the budget is short.
bool HeapCharge(uint32_t size);
void HeapRefund(uint32_t size);

// A block taken from the budget and given back when it goes out of scope.
class HeapBlock {
  public:
    HeapBlock() = default;
    explicit HeapBlock(uint32_t size)
        : data_(static_cast<uint8_t*>(HeapTake(size))), size_(data_ ? size : 0) {}
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    HeapBlock(HeapBlock&& other) noexcept : data_(other.data_), size_(other.size_) {
        other.data_ = nullptr;
        other.size_ = 0;
    }
    HeapBlock& operator=(HeapBlock&& other) noexcept {
        if (this != &other) {
            Release();
            data_ = other.data_;
            size_ = other.size_;
            other.data_ = nullptr;
            other.size_ = 0;
        }
        return *this;
    }
    ~HeapBlock() { Release(); }
    void Release() {
        if (data_) HeapGive(data_, size_);
        data_ = nullptr;
        size_ = 0;
    }
    uint8_t* data() const { return data_; }
    uint32_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }

  private:
    uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
};
