// The checksum example's helper program: mends the checksum of a Castle
// Ledger save after the script has changed it.
//
// The runner starts it as FIXSUM KAV FILE, FILE being the working file's
// name as the script opened it (command 254 with <FN>, which closes the file
// for the run). The checksum is the last word of the file, low byte first:
// the sum of all bytes before it, modulo 65536. The program answers with no
// value (a line "0" in KAV$$$$$.TMP of the TEMP directory); on a failure it
// writes why to standard error and exits with 1, which ends the script.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "fixsum: %s\n", why.c_str());
    return 1;
}

// The directory the runner reads the answer from.
std::string AnswerDirectory() {
    for (const char* name : {"TEMP", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "/tmp";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: FIXSUM KAV FILE");
    // A DOS name from the script: its backslashes are the host's slashes.
    std::string path = argv[2];
    for (char& c : path)
        if (c == '\\') c = '/';

    std::vector<unsigned char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return Fail("cannot read " + path);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (bytes.size() < 2) return Fail(path + " is too short to hold a checksum");
    uint16_t sum = 0;
    for (size_t i = 0; i + 2 < bytes.size(); ++i)
        sum = uint16_t(sum + bytes[i]);
    bytes[bytes.size() - 2] = uint8_t(sum & 0xFF);
    bytes[bytes.size() - 1] = uint8_t(sum >> 8);
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        if (!file) return Fail("cannot write " + path);
        file.seekp(std::streamoff(bytes.size() - 2));
        file.write(reinterpret_cast<const char*>(&bytes[bytes.size() - 2]), 2);
        if (!file.flush()) return Fail("cannot write " + path);
    }

    std::string answer = AnswerDirectory();
    if (answer.back() != '/') answer += '/';
    answer += "KAV$$$$$.TMP";
    std::ofstream out(answer, std::ios::binary);
    out << "0\r\n";
    if (!out.flush()) return Fail("cannot write the answer file " + answer);
    return 0;
}
