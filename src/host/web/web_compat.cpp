#include "host/web/web_compat.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

extern "C" int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath,
                         unsigned flags) {
    struct stat taken;
    if ((flags & RENAME_NOREPLACE) && fstatat(newDir, newPath, &taken, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(oldDir, oldPath, newDir, newPath);
}

#include <sys/random.h>
#include <unistd.h>

// The browser's random source, through the C library's getentropy, in
// the pieces of at most 256 bytes it takes.
extern "C" ssize_t getrandom(void* buffer, size_t count, unsigned) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t done = 0; done < count;) {
        const size_t piece = count - done < 256 ? count - done : 256;
        if (getentropy(bytes + done, piece) != 0) return -1;
        done += piece;
    }
    return ssize_t(count);
}

#include <wasm_simd128.h>

#include <cstdint>

// The C library's memchr looks at a word at a time; the finds lean on it,
// so the web build has one that looks at 64 bytes a step in vector code.
extern "C" void* memchr(const void* start, int byte, size_t count) {
    const auto* at = static_cast<const unsigned char*>(start);
    const auto wanted = static_cast<unsigned char>(byte);
    const v128_t key = wasm_i8x16_splat(static_cast<int8_t>(wanted));
    for (; count >= 64; at += 64, count -= 64) {
        const v128_t a = wasm_i8x16_eq(wasm_v128_load(at), key);
        const v128_t b = wasm_i8x16_eq(wasm_v128_load(at + 16), key);
        const v128_t c = wasm_i8x16_eq(wasm_v128_load(at + 32), key);
        const v128_t d = wasm_i8x16_eq(wasm_v128_load(at + 48), key);
        if (!wasm_v128_any_true(wasm_v128_or(wasm_v128_or(a, b), wasm_v128_or(c, d)))) continue;
        const uint64_t mask =
            uint64_t(wasm_i8x16_bitmask(a)) | uint64_t(wasm_i8x16_bitmask(b)) << 16 |
            uint64_t(wasm_i8x16_bitmask(c)) << 32 | uint64_t(wasm_i8x16_bitmask(d)) << 48;
        return const_cast<unsigned char*>(at + __builtin_ctzll(mask));
    }
    for (; count >= 16; at += 16, count -= 16) {
        const uint32_t mask = wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(at), key));
        if (mask) return const_cast<unsigned char*>(at + __builtin_ctz(mask));
    }
    for (; count > 0; ++at, --count)
        if (*at == wanted) return const_cast<unsigned char*>(at);
    return nullptr;
}
