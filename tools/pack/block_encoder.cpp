#include "pack/block_encoder.h"

#include <algorithm>
#include <array>
#include <limits>

#include "package/package_format.h"

namespace {

constexpr uint32_t kMinMatch = 2;
constexpr uint32_t kMaxMatch = 9;
constexpr uint32_t kWindow = 256;
constexpr uint32_t kBlockText = 32767;

// A token: a literal (length 1) or a match of length 2 to 9 at a distance.
struct Token {
    uint8_t length;
    uint16_t distance;
};

// The longest match (up to 9 bytes, not past the end) at every position, and
// a distance that gives it; every shorter length is then available as well.
struct Matches {
    std::vector<uint8_t> length;
    std::vector<uint16_t> distance;
};

}  // namespace

// The heads of the chains of earlier positions with the same two leading
// bytes, one per pair of bytes. Kept from text to text with every entry -1
// between them, so that a short text does not pay for all 65536.
static struct { std::vector<int32_t> headOf = std::vector<int32_t>(65536, -1); } chains = {};

namespace {

Matches FindMatches(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const uint32_t n = uint32_t(text.size());
    Matches m{std::vector<uint8_t>(n, 0), std::vector<uint16_t>(n, 0)};
    std::vector<int32_t>& headOf = chains.headOf;
    std::vector<int32_t> previous(n, -1);
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const uint32_t key = bytes[i] | uint32_t(bytes[i + 1]) << 8;
        const uint32_t limit = std::min(kMaxMatch, n - i);
        uint32_t best = 0;
        for (int32_t j = headOf[key]; j >= 0 && i - uint32_t(j) <= kWindow; j = previous[j]) {
            uint32_t len = 2;
            while (len < limit && bytes[uint32_t(j) + len] == bytes[i + len])
                ++len;
            if (len > best) {
                best = len;
                m.distance[i] = uint16_t(i - uint32_t(j));
                if (best == limit) break;
            }
        }
        m.length[i] = uint8_t(best);
        previous[i] = headOf[key];
        headOf[key] = int32_t(i);
    }
    for (uint32_t i = 0; i + 1 < n; ++i)
        headOf[bytes[i] | uint32_t(bytes[i + 1]) << 8] = -1;
    return m;
}

// The stream holds one byte per token and a flag word for every 16 flag bits
// taken (a literal takes 1, a match 4), the word being read as soon as the
// 16th bit of the previous one is used. So its size depends on the flag bits
// used so far modulo 16, which is the state of the parse.
std::vector<Token> OptimalParse(std::string_view text, const Matches& m) {
    const uint32_t n = uint32_t(text.size());
    constexpr uint32_t kStates = 16;
    constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> cost(size_t(n + 1) * kStates, kNone);
    std::vector<uint8_t> stepLength(size_t(n + 1) * kStates, 0);
    std::vector<uint8_t> stepFrom(size_t(n + 1) * kStates, 0);
    cost[0] = 0;
    auto relax = [&](uint32_t pos, uint32_t state, uint32_t length, uint32_t bits) {
        const uint32_t total = state + bits;
        const uint32_t to = pos + length;
        const size_t slot = size_t(to) * kStates + total % kStates;
        const uint32_t c = cost[size_t(pos) * kStates + state] + 1 + 2 * (total / kStates);
        if (c < cost[slot]) {
            cost[slot] = c;
            stepLength[slot] = uint8_t(length);
            stepFrom[slot] = uint8_t(state);
        }
    };
    for (uint32_t pos = 0; pos < n; ++pos) {
        for (uint32_t state = 0; state < kStates; ++state) {
            if (cost[size_t(pos) * kStates + state] == kNone) continue;
            relax(pos, state, 1, 1);
            for (uint32_t len = kMinMatch; len <= m.length[pos]; ++len)
                relax(pos, state, len, 4);
        }
    }
    uint32_t state = 0;
    for (uint32_t s = 1; s < kStates; ++s) {
        if (cost[size_t(n) * kStates + s] < cost[size_t(n) * kStates + state]) state = s;
    }
    std::vector<Token> tokens;
    for (uint32_t pos = n; pos > 0;) {
        const size_t slot = size_t(pos) * kStates + state;
        const uint32_t length = stepLength[slot];
        state = stepFrom[slot];
        pos -= length;
        tokens.push_back({uint8_t(length), length == 1 ? uint16_t(0) : m.distance[pos]});
    }
    std::reverse(tokens.begin(), tokens.end());
    return tokens;
}

std::vector<Token> GreedyParse(std::string_view text, const Matches& m) {
    std::vector<Token> tokens;
    for (uint32_t pos = 0; pos < text.size();) {
        const uint32_t len = m.length[pos] >= kMinMatch ? m.length[pos] : 1;
        tokens.push_back({uint8_t(len), len == 1 ? uint16_t(0) : m.distance[pos]});
        pos += len;
    }
    return tokens;
}

// Writes the tokens as the decoder reads them: each flag bit from bit 15
// down, a new flag word placed as soon as the 16th bit is used, then the
// token's byte.
std::vector<uint8_t> WriteBlock(std::string_view text, const std::vector<Token>& tokens) {
    std::vector<uint8_t> block(6, 0);  // length, size, first flag word
    size_t flagAt = 4;
    uint32_t bitsUsed = 0;
    auto putBit = [&](uint32_t bit) {
        if (bit) block[flagAt + 1 - (bitsUsed < 8 ? 0 : 1)] |= uint8_t(1u << (7 - bitsUsed % 8));
        if (++bitsUsed == 16) {
            flagAt = block.size();
            block.push_back(0);
            block.push_back(0);
            bitsUsed = 0;
        }
    };
    size_t pos = 0;
    for (const Token& t : tokens) {
        if (t.length == 1) {
            putBit(0);
            block.push_back(uint8_t(text[pos]));
        } else {
            const uint32_t c = t.length - kMinMatch;
            putBit(1);
            putBit(c >> 2 & 1);
            putBit(c >> 1 & 1);
            putBit(c & 1);
            block.push_back(uint8_t(kWindow - t.distance));
        }
        pos += t.length;
    }
    const size_t length = block.size() - 4;
    block[0] = uint8_t(length);
    block[1] = uint8_t(length >> 8);
    block[2] = uint8_t(text.size());
    block[3] = uint8_t(text.size() >> 8);
    block.push_back(BlockCheck(block));
    return block;
}

}  // namespace

std::vector<uint8_t> EncodeBlock(std::string_view text) {
    text = text.substr(0, kBlockText);
    return WriteBlock(text, OptimalParse(text, FindMatches(text)));
}

std::vector<uint8_t> EncodeBlockGreedy(std::string_view text) {
    text = text.substr(0, kBlockText);
    return WriteBlock(text, GreedyParse(text, FindMatches(text)));
}

std::vector<uint8_t> EncodeBlocks(std::string_view text, bool greedy) {
    std::vector<uint8_t> out;
    for (size_t at = 0; at < text.size(); at += kBlockText) {
        const std::string_view piece = text.substr(at, kBlockText);
        const std::vector<uint8_t> block = greedy ? EncodeBlockGreedy(piece) : EncodeBlock(piece);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}
