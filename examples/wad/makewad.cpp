// Writes the WAD example's sample: a small made-up WAD file of two maps, so
// that the example runs on a file of the real format without one of a game.
//
//   makewad OUTPUT
//
// The layout follows the format (numbers little-endian): a 12-byte header
// ("PWAD", the lump count, the directory's offset), the lumps' bytes, and
// the directory of 16-byte entries (offset, size, a name of 8 bytes padded
// with zero bytes). The directory lies between the lumps, not at the end of
// the file, so that an editor finds it only by the header's offset.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Lump {
    std::string name;
    std::string bytes;
};

void PutWord(std::string& out, uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A thing of a map's THINGS lump: x, y, angle, type and flags.
std::string Thing(int16_t x, int16_t y, uint16_t angle, uint16_t type, uint16_t flags) {
    std::string out;
    for (const uint16_t value : {uint16_t(x), uint16_t(y), angle, type, flags})
        PutWord(out, value, 2);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makewad OUTPUT\n");
        return 2;
    }
    // Skill flags 7: the thing is there at every skill level.
    const std::vector<Lump> before = {
        {"MAP01", ""},
        {"THINGS", Thing(64, -96, 90, 1, 7) + Thing(256, 128, 180, 3001, 7) +
                       Thing(-32, 512, 0, 2012, 7) + Thing(400, -200, 270, 2001, 6)},
        {"LINEDEFS", std::string(28, '\x11')},
    };
    const std::vector<Lump> after = {
        {"MAP02", ""},
        {"THINGS", Thing(0, 0, 45, 1, 7) + Thing(-128, 64, 225, 3004, 3)},
        {"LINEDEFS", std::string(14, '\x22')},
        {"CREDITS", "A made-up WAD file for the WAD example of Script Halvane.\n"},
    };
    const uint32_t count = uint32_t(before.size() + after.size());
    std::string data, directory;
    uint32_t at = 12;
    auto place = [&](const std::vector<Lump>& lumps) {
        for (const Lump& lump : lumps) {
            PutWord(directory, lump.bytes.empty() ? 0 : at, 4);
            PutWord(directory, uint32_t(lump.bytes.size()), 4);
            std::string name = lump.name;
            name.resize(8, '\0');
            directory += name;
            data += lump.bytes;
            at += uint32_t(lump.bytes.size());
        }
    };
    place(before);
    const uint32_t directoryAt = at;
    const std::string firstData = data;
    data.clear();
    at += 16 * count;
    place(after);
    std::string file = "PWAD";
    PutWord(file, count, 4);
    PutWord(file, directoryAt, 4);
    file += firstData + directory + data;
    std::ofstream out(argv[1], std::ios::binary);
    out.write(file.data(), std::streamsize(file.size()));
    if (!out) {
        std::fprintf(stderr, "makewad: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
