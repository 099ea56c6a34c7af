#include "startup/package_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "language/line_compiler.h"
#include "platform/heap.h"
#include "script/labels.h"
#include "script/line_store.h"
#include "script/script_version.h"
#include "startup/image_end.h"
#include "startup/package_blocks.h"
#include "values/number_scan.h"
#include "values/value_types.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string Marker() {
    const auto marker = PackageMarker();
    return Text(Bytes(marker.begin(), marker.end()));
}

// A whole block around a hand-made stream: length, size, stream, check byte.
std::string Block(const Bytes& stream, uint16_t count) {
    Bytes block = {uint8_t(stream.size()), uint8_t(stream.size() >> 8), uint8_t(count),
                   uint8_t(count >> 8)};
    block.insert(block.end(), stream.begin(), stream.end());
    uint8_t check = 0;
    for (uint8_t b : block)
        check ^= b;
    block.push_back(check);
    return Text(block);
}

// A stream written from tokens, as the format lays it out: each flag bit
// from bit 15 down, the next flag word placed as soon as the 16th bit of a
// word is taken, then the token's byte. Length 1 is a literal.
struct Token {
    int length;
    uint8_t byte;  // the literal, or b for a match
};

Bytes Stream(const std::vector<Token>& tokens) {
    Bytes stream = {0, 0};
    size_t word = 0;
    int used = 0;
    auto bit = [&](int value) {
        if (value) stream[word + (used < 8 ? 1 : 0)] |= uint8_t(0x80 >> (used % 8));
        if (++used == 16) {
            word = stream.size();
            stream.insert(stream.end(), {0, 0});
            used = 0;
        }
    };
    for (const Token& t : tokens) {
        bit(t.length > 1);
        if (t.length > 1) {
            for (int i = 2; i >= 0; --i)
                bit((t.length - 2) >> i & 1);
        }
        stream.push_back(t.byte);
    }
    return stream;
}

std::string LiteralBlock(std::string_view text) {
    std::vector<Token> tokens;
    for (char c : text)
        tokens.push_back({1, uint8_t(c)});
    return Block(Stream(tokens), uint16_t(text.size()));
}

std::string Decoded(const std::string& block, bool* ok = nullptr) {
    Bytes output(kDecodeBufferSize);
    const bool decoded =
        DecodeBlock({reinterpret_cast<const uint8_t*>(block.data()), block.size()}, output);
    if (ok) *ok = decoded;
    if (!decoded) return "<fail>";
    return std::string(reinterpret_cast<const char*>(output.data() + 2),
                       output[0] | output[1] << 8);
}

// Bytes that end right before a page that may not be touched, so that
// reading a byte past them stops the test.
class BytesBeforeAGuardPage {
  public:
    explicit BytesBeforeAGuardPage(const std::string& bytes) {
        const size_t page = PageSize();
        pages_ = (bytes.size() + page - 1) / page + 1;
#ifdef _WIN32
        base_ = static_cast<uint8_t*>(
            VirtualAlloc(nullptr, pages_ * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        const bool guarded =
            base_ && VirtualProtect(base_ + (pages_ - 1) * page, page, PAGE_NOACCESS, &old);
#else
        void* mapped = mmap(nullptr, pages_ * page, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = mapped == MAP_FAILED ? nullptr : static_cast<uint8_t*>(mapped);
        const bool guarded = base_ && mprotect(base_ + (pages_ - 1) * page, page, PROT_NONE) == 0;
#endif
        EXPECT_TRUE(guarded);
        if (!guarded) return;
        data_ = base_ + (pages_ - 1) * page - bytes.size();
        std::copy(bytes.begin(), bytes.end(), data_);
        size_ = bytes.size();
    }
    BytesBeforeAGuardPage(const BytesBeforeAGuardPage&) = delete;
    BytesBeforeAGuardPage& operator=(const BytesBeforeAGuardPage&) = delete;
    ~BytesBeforeAGuardPage() {
        if (!base_) return;
#ifdef _WIN32
        VirtualFree(base_, 0, MEM_RELEASE);
#else
        munmap(base_, pages_ * PageSize());
#endif
    }
    std::span<const uint8_t> Span() const {
        return {data_, size_};
    }

  private:
    static size_t PageSize() {
#ifdef _WIN32
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize;
#else
        return size_t(sysconf(_SC_PAGESIZE));
#endif
    }
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pages_ = 0;
};

// The stored lines, the first first.
std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (uint32_t i = 1; i <= lineStore.lineCount; ++i)
        lines.push_back(GetLine(i));
    return lines;
}

class PackageReaderTest : public ::testing::Test, protected ScratchDirectory {
  protected:
    void SetUp() override {
        HeapSetBudget(kDefaultHeapBudget);
        Clear();
        ResetPackageReader();
        Enter("reader");
        path = root + "/runner";
    }
    void TearDown() override {
        Clear();
        Leave();
        HeapSetBudget(kDefaultHeapBudget);
    }
    void Write(const std::string& bytes) {
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    // A runner image of filler bytes, then the package.
    void WritePackage(const std::string& blocks, uint8_t options = 1, size_t filler = 1000) {
        Write(std::string(filler, 'R') + Marker() + char(options) + blocks);
    }
    bool Load() { return FindPackage(path) && ReadPackageOptions(path) && LoadPackage(path); }
    std::string path;
};

TEST_F(PackageReaderTest, MarkerIsFoundAcrossAndInsideChunks) {
    // Offsets where the marker starts: inside the first chunk, straddling the
    // first border (in the last five bytes of the first chunk), right at the
    // start of the second chunk, deep in the third.
    for (size_t at :
         {size_t(10), size_t(16389 - 5), size_t(16389 - 1), size_t(16384), size_t(40000)}) {
        Write(std::string(at, 'R') + Marker() + '\x07' + LiteralBlock("1"));
        ResetPackageReader();
        ASSERT_TRUE(FindPackage(path)) << at;
        EXPECT_EQ(PackageStart(), at + 7) << at;
        ASSERT_TRUE(ReadPackageOptions(path));
        EXPECT_EQ(PackageOptionsValue(), 7);
    }
}

// Every packaged runner carries the same marker: a package made by
// another build is still found. Held here raised by 0x40, as the plain
// marker must stand in no program image.
TEST_F(PackageReaderTest, TheMarkerIsTheOneEveryPackageCarries) {
    const uint8_t raised[6] = {0x07, 0x65, 0xD4, 0xA1, 0x99, 0x33};
    const auto marker = PackageMarker();
    for (size_t k = 0; k < marker.size(); ++k)
        EXPECT_EQ(uint8_t(marker[k] + 0x40), raised[k]) << k;
}

TEST_F(PackageReaderTest, MarkerCutByTheEndOfTheFileIsNotFound) {
    const std::string marker = Marker();
    for (size_t kept = 1; kept < 6; ++kept) {
        Write(std::string(16389 - 2, 'R') + marker.substr(0, kept));
        EXPECT_FALSE(FindPackage(path)) << kept;
    }
    Write(std::string(3, 'R'));
    EXPECT_FALSE(FindPackage(path));
    EXPECT_FALSE(FindPackage(root + "/missing"));
}

TEST_F(PackageReaderTest, FirstMarkerWinsAndItsOptionsByteIsRead) {
    Write("RR" + Marker() + '\0' + Marker() + '\x01' + LiteralBlock("1"));
    ASSERT_TRUE(FindPackage(path));
    EXPECT_EQ(PackageStart(), 2u + 7u);
    ASSERT_TRUE(ReadPackageOptions(path));
    EXPECT_EQ(PackageOptionsValue(), 0);
}

TEST_F(PackageReaderTest, OptionsByteBeyondTheEndLeavesTheDefault) {
    Write("RR" + Marker());
    ASSERT_TRUE(FindPackage(path));
    EXPECT_FALSE(ReadPackageOptions(path));
    EXPECT_EQ(PackageOptionsValue(), 1);
}

// Little-endian numbers written into a file image at an offset.
void Put(std::string& image, size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        image[at + size_t(i)] = char(value >> (8 * i));
}

// A 64-bit ELF image whose one section runs to the section table at its
// end, or a PE image whose one section's raw data ends it; sectionEnd is
// where the headers say the section's bytes end. A plain marker lies
// inside the section.
struct ProgramImage {
    const char* kind;
    std::string (*make)(uint64_t sectionEnd);
    size_t size;
};

std::string ElfImage(uint64_t sectionEnd) {
    std::string image(2048, 'R');
    image.replace(0, 64, std::string(64, '\0'));
    image.replace(0, 6,
                  "\x7F"
                  "ELF\x02\x01");
    Put(image, 0x28, 2048 - 64, 8);  // the section table, at the end
    Put(image, 0x3A, 64, 2);
    Put(image, 0x3C, 1, 2);
    std::string table(64, '\0');
    Put(table, 4, 1, 4);  // bytes of the file
    Put(table, 0x18, 64, 8);
    Put(table, 0x20, sectionEnd - 64, 8);
    image.replace(2048 - 64, 64, table);
    image.replace(1000, 7, Marker() + '\x05');
    return image;
}

std::string PeImage(uint64_t sectionEnd) {
    std::string image(2048, 'R');
    image.replace(0, 128, std::string(128, '\0'));
    image.replace(0, 2, "MZ");
    Put(image, 0x3C, 64, 4);
    image.replace(64, 4, std::string("PE\0\0", 4));
    Put(image, 64 + 6, 1, 2);  // one section, no optional header, no symbols
    Put(image, 88 + 16, sectionEnd - 512, 4);
    Put(image, 88 + 20, 512, 4);
    image.replace(1000, 7, Marker() + '\x05');
    return image;
}

constexpr ProgramImage kProgramImages[] = {{"ELF", ElfImage, 2048}, {"PE", PeImage, 2048}};

// The image holds the marker only in its stored form, so the search starts
// where a program's headers say its image ends: a plain marker inside the
// image is passed over. Headers that place bytes past the end of the file
// leave the whole file to be searched, and the first marker wins.
TEST_F(PackageReaderTest, APackageIsLookedForWhereTheProgramImageEnds) {
    for (const ProgramImage& program : kProgramImages) {
        SCOPED_TRACE(program.kind);
        const std::string package = Marker() + '\x09' + LiteralBlock("1");
        Write(program.make(program.size) + package);
        ResetPackageReader();
        ASSERT_TRUE(Load());
        EXPECT_EQ(PackageStart(), program.size + 7);
        EXPECT_EQ(PackageOptionsValue(), 9);

        Write(program.make(program.size + package.size() + 1) + package);
        ResetPackageReader();
        ASSERT_TRUE(FindPackage(path));
        EXPECT_EQ(PackageStart(), 1000u + 7u);
    }
}

// The running test program is a real program file with nothing behind it:
// its headers place its last byte at its end.
TEST_F(PackageReaderTest, ARealProgramsImageEndsAtItsSize) {
    DosFile file;
    ASSERT_TRUE(DosOpen(OwnExecutablePath(), DosAccess::ReadOnly, file));
    uint32_t size = 0, end = 0;
    ASSERT_TRUE(DosSize(file, size));
    EXPECT_TRUE(ExecutableImageEnd(file, size, end));
    EXPECT_EQ(end, size);
    DosClose(file);
}

TEST_F(PackageReaderTest, SearchNeedsItsBufferFromTheHeap) {
    WritePackage(LiteralBlock("1"));
    HeapSetBudget(kSearchChunkSize - 1);
    EXPECT_FALSE(FindPackage(path));
    HeapSetBudget(kSearchChunkSize);
    EXPECT_TRUE(FindPackage(path));
}

TEST_F(PackageReaderTest, MatchesRepeatAndReachBack) {
    // Flag word 0b0111 1000 ...: a literal, then a match of c = 7 (length 9)
    // with b = 255 (distance 1).
    EXPECT_EQ(Decoded(Block({0x00, 0x78, 'A', 0xFF}, 10)), std::string(10, 'A'));
    // 256 literals, then a match of length 2 from 256 back (b = 0).
    std::string text;
    std::vector<Token> tokens;
    for (int i = 0; i < 256; ++i) {
        text.push_back(char(i));
        tokens.push_back({1, uint8_t(i)});
    }
    tokens.push_back({2, 0});
    EXPECT_EQ(Decoded(Block(Stream(tokens), 258)), text + text.substr(0, 2));
}

// Random tokens that spell a text of the size, from mostly literals to
// mostly matches, with short (overlapping) and far distances.
std::vector<Token> RandomTokens(std::mt19937& random, size_t size, int percentLiterals,
                                std::string& text) {
    std::vector<Token> tokens;
    text.clear();
    while (text.size() < size) {
        const size_t room = size - text.size();
        if (text.empty() || room < 2 || int(random() % 100) < percentLiterals) {
            tokens.push_back({1, uint8_t(random())});
            text.push_back(char(tokens.back().byte));
            continue;
        }
        const int length = 2 + int(random() % std::min<size_t>(8, room - 1));
        const size_t most = std::min<size_t>(256, text.size());
        const size_t distance = random() % 4 ? 1 + random() % most : 1 + random() % 8 % most;
        tokens.push_back({length, uint8_t(256 - distance)});
        for (int i = 0; i < length; ++i)
            text.push_back(text[text.size() - distance]);
    }
    return tokens;
}

TEST_F(PackageReaderTest, LongBlocksOfEveryTokenDecodeAsWritten) {
    // Each block must give the text its tokens spell, wherever flag words
    // fall.
    std::mt19937 random(3);
    for (int percentLiterals : {90, 50, 10}) {
        for (size_t size : {300, 1000, 5000, 32767}) {
            std::string text;
            const std::vector<Token> tokens = RandomTokens(random, size, percentLiterals, text);
            EXPECT_EQ(Decoded(Block(Stream(tokens), uint16_t(size))), text)
                << percentLiterals << "% literals, size " << size;
        }
    }
}

TEST_F(PackageReaderTest, AMatchReachesBackAtMostToTheFirstByteOnEveryPath) {
    // Literals, then a match of 9 from the distance, then enough literals
    // that the quick steps are taken round the match.
    struct Case {
        int before;  // literals in front of the match
        int distance;
        bool decodes;
    } cases[] = {
        {255, 256, false}, {256, 256, true}, {255, 255, true},
        {300, 256, true},  {8, 9, false},    {8, 8, true},
    };
    for (const Case& c : cases) {
        std::vector<Token> tokens;
        std::string text;
        for (int i = 0; i < c.before; ++i) {
            tokens.push_back({1, uint8_t(i * 7 + 1)});
            text.push_back(char(tokens.back().byte));
        }
        tokens.push_back({9, uint8_t(256 - c.distance)});
        for (int i = 0; i < 9; ++i)
            text.push_back(c.distance <= int(text.size()) ? text[text.size() - size_t(c.distance)]
                                                          : '?');
        for (int i = 0; i < 60; ++i) {
            tokens.push_back({1, uint8_t('a' + i % 26)});
            text.push_back(char(tokens.back().byte));
        }
        bool ok = false;
        const std::string decoded = Decoded(Block(Stream(tokens), uint16_t(text.size())), &ok);
        EXPECT_EQ(ok, c.decodes) << c.before << " then " << c.distance;
        if (c.decodes) {
            EXPECT_EQ(decoded, text) << c.before << " then " << c.distance;
        }
    }
}

TEST_F(PackageReaderTest, TheLargestBlocksStayWithinTheirBuffers) {
    // Blocks up to the largest text, decoded from an input of exactly the
    // block's bytes into an output of exactly the room the text needs, and
    // of the decoder's whole buffer: the bytes behind each are never
    // written, not even behind the text within the buffer, and none behind
    // the input is read. Some streams run on past
    // the text: the text ends where its count says, with the stream's
    // bytes still ahead.
    constexpr uint8_t kGuard = 0xEE;
    constexpr size_t kGuardBytes = 64;
    std::mt19937 random(11);
    for (size_t size : {32767, 32766, 32751, 32744, 32743}) {
        for (int percentLiterals : {100, 50, 0}) {
            for (const size_t runOn : {0, 40}) {
                std::string text;
                const std::vector<Token> tokens =
                    RandomTokens(random, size + runOn, percentLiterals, text);
                text.resize(size);
                const BytesBeforeAGuardPage input(Block(Stream(tokens), uint16_t(size)));
                for (const size_t room : {size + 2, size_t(kDecodeBufferSize)}) {
                    const std::string name = std::to_string(size) + ", " +
                                             std::to_string(percentLiterals) + "% literals, " +
                                             std::to_string(runOn) + " on, room " +
                                             std::to_string(room);
                    Bytes output(room + kGuardBytes, kGuard);
                    ASSERT_TRUE(DecodeBlock(input.Span(), {output.data(), room})) << name;
                    EXPECT_EQ(std::string(reinterpret_cast<const char*>(output.data() + 2), size),
                              text)
                        << name;
                    EXPECT_EQ(Bytes(output.begin() + ptrdiff_t(size + 2), output.end()),
                              Bytes(output.size() - size - 2, kGuard))
                        << name;
                }
            }
        }
    }
}

TEST_F(PackageReaderTest, TheQuickStepsReadNothingPastTheStream) {
    // Near its end the stream is mostly matches, so that much text is still
    // to come, and every flag word ends in a literal, which the quick steps
    // copy 16 bytes at a time from the stream: two matches of 9 and eight
    // literals to a word, after 304 literals (19 words). A few literals
    // more at the end put the stream's end at every place within a word.
    for (int tail = 0; tail < 18; ++tail) {
        std::vector<Token> tokens;
        std::string text;
        auto literal = [&](uint8_t byte) {
            tokens.push_back({1, byte});
            text.push_back(char(byte));
        };
        for (int i = 0; i < 304; ++i)
            literal(uint8_t(i));
        for (int group = 0; group < 30; ++group) {
            for (int m = 0; m < 2; ++m) {
                tokens.push_back({9, 0xFF});  // distance 1
                text.append(9, text.back());
            }
            for (int l = 0; l < 8; ++l)
                literal(uint8_t('a' + (group + l) % 26));
        }
        for (int i = 0; i < tail; ++i)
            literal(uint8_t('A' + i));
        const BytesBeforeAGuardPage input(Block(Stream(tokens), uint16_t(text.size())));
        Bytes output(kDecodeBufferSize);
        ASSERT_TRUE(DecodeBlock(input.Span(), output)) << tail;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(output.data() + 2), text.size()), text)
            << tail;
    }
}

TEST_F(PackageReaderTest, FlagWordIsReadBeforeTheLiteralOfItsLastBit) {
    std::string text = "abcdefghijklmnopq";  // 17 literals
    Bytes stream = {0, 0};
    for (int i = 0; i < 15; ++i)
        stream.push_back(uint8_t(text[i]));
    stream.insert(stream.end(), {0, 0, 'p', 'q'});
    EXPECT_EQ(Decoded(Block(stream, 17)), text);
    // A match whose length bits run over into the next flag word: 14
    // literals, then the match's flag and first length bit end the word.
    Bytes split = {0x03, 0x00};  // bits 1 and 0: the match flag and c's top bit 1
    for (int i = 0; i < 14; ++i)
        split.push_back('x');
    split.insert(split.end(), {0x00, 0xC0, 0xFF});  // c's low bits 1 1: c = 7
    EXPECT_EQ(Decoded(Block(split, 23)), std::string(23, 'x'));
}

TEST_F(PackageReaderTest, BlocksThePackerNeverWritesAreRefused) {
    bool ok = true;
    Decoded(Block({0x00, 0x00, 'a'}, 0), &ok);
    EXPECT_FALSE(ok) << "n of 0";
    Decoded(Block({0x00, 0x00, 'a'}, 32768), &ok);
    EXPECT_FALSE(ok) << "n above 32767";
    Decoded(Block({0x00, 0x80, 0xFF}, 2), &ok);  // a match first, distance 1
    EXPECT_FALSE(ok) << "match before the first byte";
    Decoded(Block({0x00, 0x00, 'a'}, 2), &ok);
    EXPECT_FALSE(ok) << "stream ends early";
    Decoded(Block({0x00}, 1), &ok);
    EXPECT_FALSE(ok) << "no whole flag word";
    std::string longBlock = Block(Bytes(65531, 0), 1);
    Decoded(longBlock, &ok);
    EXPECT_FALSE(ok) << "length above 65530";
    // The block as given is shorter than its length field says.
    Decoded(Block({0x00, 0x00, 'a', 'b'}, 1).substr(0, 6), &ok);
    EXPECT_FALSE(ok) << "cut block";
    // Too short for its length and size fields, or no room for the size.
    Bytes output(64);
    for (size_t size = 0; size < 4; ++size) {
        const Bytes shortInput(size, 0);
        EXPECT_FALSE(DecodeBlock(shortInput, output)) << size;
    }
    const std::string block = Block({0x00, 0x00, 'a'}, 1);
    const std::span<const uint8_t> whole(reinterpret_cast<const uint8_t*>(block.data()),
                                         block.size());
    for (size_t room = 0; room <= 3; ++room) {
        Bytes small(room);
        EXPECT_EQ(DecodeBlock(whole, small), room == 3) << room;
    }
    EXPECT_TRUE(DecodeBlock(whole, output));
}

TEST_F(PackageReaderTest, MatchPastTheTextStaysInsideTheOutput) {
    Bytes output(2 + 3, 0xEE);                                    // room for exactly n = 3
    const std::string block = Block({0x00, 0x78, 'Z', 0xFF}, 3);  // a match of 9
    ASSERT_TRUE(
        DecodeBlock({reinterpret_cast<const uint8_t*>(block.data()), block.size()}, output));
    EXPECT_EQ(Text(output), std::string("\x03\x00ZZZ", 5));
    Bytes small(2 + 2);
    EXPECT_FALSE(
        DecodeBlock({reinterpret_cast<const uint8_t*>(block.data()), block.size()}, small));
}

TEST_F(PackageReaderTest, LinesAreCutAtLineEndsAnd255Characters) {
    struct Case {
        std::string text;
        std::vector<std::string> sources;  // what each stored line was compiled from
    } cases[] = {
        {"170 a\r\n170 b\r\n", {"170 a", "170 b", ""}},
        {"170 a\r\n172", {"170 a", "172"}},
        {"170 a\r\n\r\n172", {"170 a", "", "172"}},
        {"170 a\r\n\n;c\r\n", {"170 a", "\n;c", ""}},
        {"170 a\n172\n", {"170 a", "172", ""}},
        {"170 a\r\r\n", {"170 a\r", ""}},
        {std::string(";").append(299, 'x').append("\r\n"),
         {std::string(";").append(254, 'x'), std::string(45, 'x'), ""}},
    };
    for (const Case& c : cases) {
        Clear();
        WritePackage(LiteralBlock(c.text));
        ASSERT_TRUE(Load()) << c.text;
        std::vector<std::string> expected;
        for (const std::string& s : c.sources)
            expected.push_back(CompileLine(s));
        EXPECT_EQ(Lines(), expected) << c.text;
        EXPECT_EQ(StoredLineCount(), lineStore.lineCount);
    }
}

TEST_F(PackageReaderTest, TextRunsOnAcrossBlocks) {
    WritePackage(LiteralBlock("170 fir") + LiteralBlock("st\r") + LiteralBlock("\n172"));
    ASSERT_TRUE(Load());
    EXPECT_EQ(Lines(), (std::vector<std::string>{CompileLine("170 first"), CompileLine("172")}));
}

TEST_F(PackageReaderTest, VersionIsTheLastVersionLineLoadedUntilTheStoreChanges) {
    WritePackage(LiteralBlock("253 3\r\n170 a\r\n253 2\r\n172"));
    ASSERT_TRUE(Load());
    EXPECT_EQ(ScriptVersion(), 2);
    EXPECT_EQ(lineStore.current, lineStore.index[2]);  // as when every line is looked at
    // The last version line put back by another line of the same count.
    GetLine(3);
    DeleteCurrent();
    ASSERT_TRUE(InsertAfterCurrent(CompileLine("170 b")));
    EXPECT_EQ(ScriptVersion(), 3);
    // A script without version lines leaves current where loading left it.
    WritePackage(LiteralBlock("170 a\r\n170 b\r\n170 c\r\n172"));
    ASSERT_TRUE(Load());
    EXPECT_EQ(ScriptVersion(), 1);
    EXPECT_EQ(lineStore.current, lineStore.index.back());
    GetLine(1);
    ASSERT_TRUE(InsertAfterCurrent(CompileLine("253 4")));
    lineStore.lineCount += 1;
    EXPECT_EQ(ScriptVersion(), 4);
}

TEST_F(PackageReaderTest, LabelsAreTheLabelLinesLoadedUntilTheStoreChanges) {
    WritePackage(LiteralBlock("173 a\r\n170 x\r\n173 B\r\n173 A\r\n172"));
    ASSERT_TRUE(Load());
    const std::string field(1, char(kFieldSeparator));
    EXPECT_EQ(FindLabel("A" + field), 1);  // the first line of a label, in any case
    EXPECT_EQ(FindLabel("b" + field), 3);
    EXPECT_EQ(FindLabel("x" + field), 0);
    // Line 2 becomes a label line, the line count staying.
    WritePackage(LiteralBlock("173 a\r\n170 x\r\n173 B\r\n172"));
    ASSERT_TRUE(Load());
    GetLine(2);
    DeleteCurrent();
    ASSERT_TRUE(InsertAfterCurrent(CompileLine("173 c")));
    EXPECT_EQ(FindLabel("C" + field), 2);
    EXPECT_EQ(FindLabel("B" + field), 3);
}

TEST_F(PackageReaderTest, PackageWithoutBlocksStoresOneEmptyLine) {
    WritePackage("");
    ASSERT_TRUE(Load());
    EXPECT_EQ(Lines(), std::vector<std::string>{CompileLine("")});
}

TEST_F(PackageReaderTest, DamagedBlocksLeaveNoLineBehind) {
    const uint32_t freeBefore = HeapTotalFree();
    std::string good = LiteralBlock("170 a\r\n170 b\r\n");
    std::string badCheck = LiteralBlock("170 c\r\n");
    badCheck.back() ^= 1;
    std::string tooLong = "\xFF\xFF";  // a length above 65530
    for (const std::string& tail :
         {good.substr(0, good.size() - 1), badCheck, std::string(1, good[0]),
          tooLong + std::string(10, '\0'), Block({0x80, 0x00, 0xFF}, 2)}) {
        WritePackage(good + tail);
        ASSERT_TRUE(FindPackage(path));
        EXPECT_FALSE(LoadPackage(path));
        EXPECT_EQ(lineStore.head, nullptr);
        EXPECT_EQ(StoredLineCount(), 0u);
        EXPECT_EQ(HeapTotalFree(), freeBefore);
    }
}

#ifdef __linux__
// The reader's looks at the executable leave no file open behind them.
TEST_F(PackageReaderTest, TheExecutableIsClosedAfterEveryLook) {
    auto openFiles = [] {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator("/proc/self/fd"))
            ++count;
        return count;
    };
    WritePackage(LiteralBlock("172"));
    const size_t before = openFiles();
    ASSERT_TRUE(FindPackage(path));
    ASSERT_TRUE(ReadPackageOptions(path));
    ASSERT_TRUE(LoadPackage(path));
    EXPECT_EQ(openFiles(), before);
}
#endif

// A conversion error left over from before a load is not the loaded lines'.
TEST_F(PackageReaderTest, ALoadStartsWithNoConversionError) {
    WritePackage(LiteralBlock("172"));
    ASSERT_TRUE(FindPackage(path));
    std::string notANumber = "zz";
    ParseByte(notANumber);
    ASSERT_TRUE(LoadPackage(path));
    EXPECT_FALSE(TakeConversionError());
}

TEST_F(PackageReaderTest, LoadNeedsBothBuffersAndAReadableFile) {
    WritePackage(LiteralBlock("172"));
    ASSERT_TRUE(FindPackage(path));
    // Each buffer needs a larger free block than its own size.
    HeapSetBudget(kBlockBufferSize);
    EXPECT_FALSE(LoadPackage(path));
    HeapSetBudget(kBlockBufferSize + kDecodeBufferSize);
    EXPECT_FALSE(LoadPackage(path));
    HeapSetBudget(kBlockBufferSize + kDecodeBufferSize + 1 + 1000);
    EXPECT_TRUE(LoadPackage(path));
    EXPECT_EQ(lineStore.lineCount, 1u);
    // With ten bytes or less free for the lines, nothing is stored.
    HeapSetBudget(kBlockBufferSize + kDecodeBufferSize + 10);
    EXPECT_FALSE(LoadPackage(path));
    EXPECT_EQ(StoredLineCount(), 0u);
    HeapSetBudget(kDefaultHeapBudget);
    EXPECT_FALSE(LoadPackage(root + "/missing"));
}

// Lines of every kind the loader cuts apart: commands, comments, lone LFs,
// bare CRs, runs past 255 characters, a text without a last line end.
std::string MixedScript(uint32_t seed, size_t size) {
    static const char* const kLines[] = {"51 $1A2",
                                         "31 <?> 0 9 Give",
                                         "173 Here",
                                         "253 2",
                                         "; a comment",
                                         "no number",
                                         "120 Here",
                                         "",
                                         "\n",
                                         "\r",
                                         "200 $10 $00 $FF Str"};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        if (random() % 16 == 0) {
            text += std::string(200 + random() % 200, char('A' + random() % 26));
        } else {
            text += kLines[random() % std::size(kLines)];
        }
        text += random() % 4 ? "\r\n" : "\n";
    }
    return text.substr(0, size);
}

struct Loaded {
    bool loaded;
    std::vector<std::string> lines;
    uint32_t heapFree;
    uint8_t version;
    bool operator==(const Loaded&) const = default;
};

// The lines as the text comes in byte by byte, while the loader's two
// buffers are taken.
Loaded ByteByByte(const std::string& script, uint32_t budget) {
    Clear();
    HeapSetBudget(budget);
    {
        HeapBlock input(kBlockBufferSize);
        HeapBlock output(kDecodeBufferSize);
        std::string pending;
        for (const char c : script)
            if (AppendPendingByte(pending, uint8_t(c))) AddScriptLine(pending);
        AddScriptLine(pending);
    }
    return {lineStore.lineCount != 0, Lines(), HeapTotalFree(), ScriptVersion()};
}

TEST_F(PackageReaderTest, LinesAreStoredAsByteByByteWithAnyNumberOfWorkers) {
    // Twenty blocks cut at odd places, so that lines run on across blocks.
    const std::string script = MixedScript(5, 20 * 1500 + 77);
    std::string blocks;
    for (size_t at = 0; at < script.size(); at += 1500)
        blocks += LiteralBlock(script.substr(at, 1500));
    WritePackage(blocks);
    ASSERT_TRUE(FindPackage(path));
    // The whole heap, and heaps that run out after some lines.
    for (const uint32_t spare : {0u, 300u, 5000u, 40000u}) {
        const uint32_t budget =
            spare ? kBlockBufferSize + kDecodeBufferSize + spare : kDefaultHeapBudget;
        const Loaded expected = ByteByByte(script, budget);
        ASSERT_GT(expected.lines.size(), 0u);
        for (const int workers : {0, 1, 3}) {
            SetPackageWorkers(workers);
            Clear();
            HeapSetBudget(budget);
            const bool loaded = LoadPackage(path);
            EXPECT_EQ((Loaded{loaded, Lines(), HeapTotalFree(), ScriptVersion()}), expected)
                << "spare " << spare << ", workers " << workers;
        }
    }
    SetPackageWorkers(-1);
}

TEST_F(PackageReaderTest, ADamagedBlockAnywhereStopsTheWorkers) {
    // Thirty blocks, one of them damaged: early, while the workers wait for
    // the blocks behind it, or late, long after the first were read.
    enum class Damage { NoDecode, BadCheck, CutShort };
    struct Case {
        int block;
        Damage damage;
    };
    const uint32_t freeBefore = HeapTotalFree();
    for (const Case c : {Case{2, Damage::NoDecode}, Case{25, Damage::NoDecode},
                         Case{20, Damage::BadCheck}, Case{29, Damage::CutShort}}) {
        std::string blocks;
        for (int k = 0; k < 30; ++k) {
            std::string block = LiteralBlock(MixedScript(k, 900));
            if (k == c.block && c.damage == Damage::NoDecode) block = Block({0x80, 0x00, 0xFF}, 2);
            if (k == c.block && c.damage == Damage::BadCheck) block.back() ^= 1;
            if (k == c.block && c.damage == Damage::CutShort) block.pop_back();
            blocks += block;
        }
        WritePackage(blocks);
        ASSERT_TRUE(FindPackage(path));
        for (const int workers : {0, 1, 3}) {
            SetPackageWorkers(workers);
            EXPECT_FALSE(LoadPackage(path)) << "block " << c.block << ", workers " << workers;
            EXPECT_EQ(StoredLineCount(), 0u);
            EXPECT_EQ(HeapTotalFree(), freeBefore);
        }
    }
    SetPackageWorkers(-1);
}

TEST_F(PackageReaderTest, ALastBlockWithoutItsCheckByteIsRefusedWhateverItsPlaceHeld) {
    // The cut block is read into the place where the first block was read,
    // and that block's byte where the check byte belongs is the check byte
    // the cut block lacks: only the byte count read tells it is missing.
    const std::string cut = LiteralBlock("170 cut\r\n");
    const size_t checkAt = cut.size() - 1;
    const std::string base = std::string(120, 'a') + "\r\n";
    std::string first = LiteralBlock(base);
    for (size_t j = 0; j < 120 && first[checkAt] != cut.back(); ++j) {
        std::string text = base;
        text[j] = cut.back();
        first = LiteralBlock(text);
    }
    ASSERT_EQ(first[checkAt], cut.back());
    const uint32_t freeBefore = HeapTotalFree();
    for (const int workers : {0, 1, 3}) {
        const int places = 2 * workers + 2;  // the loader's places for the workers
        std::string blocks = first;
        for (int k = 1; k < places; ++k)
            blocks += LiteralBlock("170 x\r\n");
        WritePackage(blocks + cut.substr(0, checkAt));
        ASSERT_TRUE(FindPackage(path));
        SetPackageWorkers(workers);
        EXPECT_FALSE(LoadPackage(path)) << workers << " workers";
        EXPECT_EQ(StoredLineCount(), 0u);
        EXPECT_EQ(HeapTotalFree(), freeBefore);
        // Whole, it loads.
        WritePackage(blocks + cut);
        ASSERT_TRUE(FindPackage(path));
        EXPECT_TRUE(LoadPackage(path)) << workers << " workers";
        EXPECT_EQ(Lines().size(), size_t(places + 2)) << workers << " workers";
    }
    SetPackageWorkers(-1);
}

TEST_F(PackageReaderTest, FailuresHaveTheirMessages) {
    EXPECT_EQ(PackageFailureText(PackageFailure::NotFound), "Can't find data in file!");
    EXPECT_EQ(PackageFailureText(PackageFailure::OptionsUnreadable),
              "Read configuration error! Continue?");
    EXPECT_EQ(PackageFailureText(PackageFailure::Unreadable), "Can't read data from file!");
}

}  // namespace
