#include "startup/image_end.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kHeadSize = 512;
// The most header bytes read for one table: far more than any program's.
constexpr uint64_t kMostTableBytes = 1u << 20;

uint32_t Le16(const uint8_t* p) {
    return p[0] | uint32_t(p[1]) << 8;
}
uint32_t Le32(const uint8_t* p) {
    return Le16(p) | Le16(p + 2) << 16;
}
uint64_t Le64(const uint8_t* p) {
    return Le32(p) | uint64_t(Le32(p + 4)) << 32;
}

// Reads count bytes at offset into bytes; false unless all of them lie in
// the file and were read.
bool ReadAt(DosFile& file, uint64_t offset, uint64_t count, uint32_t fileSize,
            std::vector<uint8_t>& bytes) {
    if (count > kMostTableBytes || offset + count > fileSize) return false;
    bytes.resize(size_t(count));
    return count == 0 ||
           (DosSeek(file, uint32_t(offset)) && DosRead(file, bytes.data(), uint32_t(count)));
}

// A table of count entries of entrySize bytes at offset, each at least
// least bytes long; each entry's place is handed to take. False when the
// table does not lie in the file.
template <typename Take>
bool EachEntry(DosFile& file, uint64_t offset, uint32_t count, uint32_t entrySize, uint32_t least,
               uint32_t fileSize, Take take) {
    if (count == 0) return true;
    if (entrySize < least) return false;
    std::vector<uint8_t> table;
    if (!ReadAt(file, offset, uint64_t(count) * entrySize, fileSize, table)) return false;
    for (uint32_t i = 0; i < count; ++i)
        take(table.data() + size_t(i) * entrySize);
    return true;
}

// A 64-bit ELF file: the header, the program and section header tables,
// each segment's and each section's bytes in the file.
bool ElfEnd(DosFile& file, const uint8_t* head, uint32_t fileSize, uint64_t& end) {
    const uint64_t phoff = Le64(head + 0x20), shoff = Le64(head + 0x28);
    const uint32_t phsize = Le16(head + 0x36), phnum = Le16(head + 0x38);
    const uint32_t shsize = Le16(head + 0x3A), shnum = Le16(head + 0x3C);
    if (shoff != 0 && shnum == 0) return false;  // more sections than the field holds
    end = std::max(
        {uint64_t(64), phoff + uint64_t(phsize) * phnum, shoff + uint64_t(shsize) * shnum});
    auto segment = [&](const uint8_t* p) { end = std::max(end, Le64(p + 8) + Le64(p + 0x20)); };
    auto section = [&](const uint8_t* p) {
        constexpr uint32_t kNoBits = 8;  // a section that takes no bytes of the file
        if (Le32(p + 4) != kNoBits) end = std::max(end, Le64(p + 0x18) + Le64(p + 0x20));
    };
    return EachEntry(file, phoff, phnum, phsize, 0x28, fileSize, segment) &&
           EachEntry(file, shoff, shnum, shsize, 0x28, fileSize, section);
}

// A PE file: the headers, each section's raw data, the COFF symbol table
// with its string table, and the signature.
bool PeEnd(DosFile& file, const uint8_t* head, uint32_t fileSize, uint64_t& end) {
    const uint64_t at = Le32(head + 0x3C);
    std::vector<uint8_t> coff;
    if (!ReadAt(file, at, 24, fileSize, coff) || Le32(coff.data()) != 0x00004550) return false;
    const uint32_t sections = Le16(coff.data() + 6), optionalSize = Le16(coff.data() + 20);
    const uint64_t symbols = Le32(coff.data() + 12), symbolCount = Le32(coff.data() + 16);
    std::vector<uint8_t> optional;
    if (!ReadAt(file, at + 24, optionalSize, fileSize, optional)) return false;
    end = at + 24 + optionalSize + uint64_t(sections) * 40;
    if (optionalSize >= 64) end = std::max(end, uint64_t(Le32(optional.data() + 60)));
    // The signature's place in the data directories is a file offset.
    const uint32_t magic = optionalSize >= 2 ? Le16(optional.data()) : 0;
    const uint32_t directories = magic == 0x20B ? 112 : magic == 0x10B ? 96 : 0;
    if (directories && optionalSize >= directories + 40 &&
        Le32(optional.data() + directories - 4) > 4) {
        const uint8_t* signature = optional.data() + directories + 32;
        if (Le32(signature) != 0)
            end = std::max(end, uint64_t(Le32(signature)) + Le32(signature + 4));
    }
    auto section = [&](const uint8_t* p) {
        if (Le32(p + 20) != 0) end = std::max(end, uint64_t(Le32(p + 20)) + Le32(p + 16));
    };
    if (!EachEntry(file, at + 24 + optionalSize, sections, 40, 40, fileSize, section)) return false;
    if (symbols != 0) {
        const uint64_t strings = symbols + symbolCount * 18;
        std::vector<uint8_t> size;
        if (!ReadAt(file, strings, 4, fileSize, size)) return false;
        end = std::max(end, strings + std::max(Le32(size.data()), uint32_t(4)));
    }
    return true;
}

}  // namespace

bool ExecutableImageEnd(DosFile& file, uint32_t fileSize, uint32_t& end) {
    std::vector<uint8_t> head;
    if (!ReadAt(file, 0, std::min(kHeadSize, fileSize), fileSize, head) || head.size() < 64)
        return false;
    const uint8_t* h = head.data();
    uint64_t found = 0;
    const bool elf =
        h[0] == 0x7F && h[1] == 'E' && h[2] == 'L' && h[3] == 'F' && h[4] == 2 && h[5] == 1;
    const bool pe = h[0] == 'M' && h[1] == 'Z';
    if (!(elf ? ElfEnd(file, h, fileSize, found) : pe && PeEnd(file, h, fileSize, found)))
        return false;
    if (found > fileSize) return false;
    end = uint32_t(found);
    return true;
}
