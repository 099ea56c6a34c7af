/*
 * Writes a change note, checks it and puts its old bytes back into the file it describes.
 * DosWriteChangeNote lays down header, name, old bytes and check in that order and flushes them.
 * DosPutBackChange and DosSettleLeftoverNote both go through ReadWholeNote before PutBack, so a
 * target is written only after the note's check has matched. Settling also finds the target by the
 * name in the note and compares its host identity. Nothing is shared between calls but the byte
 * layout, which writer and reader must keep alike.
 */
#include "dos/change_note.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "host/host_path.h"

namespace {

constexpr std::array<char, 8> kMark = {'K', 'A', 'V', '~', 'N', 'O', 'T', 'E'};
constexpr uint32_t kHeaderBytes = 40;
constexpr uint32_t kCheckBytes = 8;
// The old bytes travel in pieces of this size.
constexpr uint32_t kPiece = 256 * 1024;

// Stored after the 8 mark bytes: device at 8, index at 16, oldSize at 24, place at 28, count at 32
// and nameLength at 36, which ends at byte 40. HeaderBytes and ReadWholeNote must change together.
struct NoteHeader {
    uint64_t device = 0;
    uint64_t index = 0;
    uint32_t oldSize = 0;
    uint32_t place = 0;
    uint32_t count = 0;
    uint32_t nameLength = 0;
};

void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}
void Put64(uint8_t* at, uint64_t value) {
    for (int i = 0; i < 8; ++i)
        at[i] = uint8_t(value >> (8 * i));
}
uint32_t Get32(const uint8_t* at) {
    uint32_t value = 0;
    // The highest byte goes in first, so the result does not depend on the host's byte order: 01
    // 02 00 00 gives 0x201, 513.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}
uint64_t Get64(const uint8_t* at) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

// FNV-1a over the note's bytes, in pieces.
struct Check {
    uint64_t value = 0xcbf29ce484222325ull;
    void Add(const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i)
            value = (value ^ bytes[i]) * 0x100000001b3ull;
    }
};

std::array<uint8_t, kHeaderBytes> HeaderBytes(const NoteHeader& header) {
    std::array<uint8_t, kHeaderBytes> bytes = {};
    std::memcpy(bytes.data(), kMark.data(), kMark.size());
    Put64(&bytes[8], header.device);
    Put64(&bytes[16], header.index);
    Put32(&bytes[24], header.oldSize);
    Put32(&bytes[28], header.place);
    Put32(&bytes[32], header.count);
    Put32(&bytes[36], header.nameLength);
    return bytes;
}

bool ReadAllAt(HostFile file, uint64_t place, uint8_t* bytes, uint32_t count) {
    for (uint32_t done = 0; done < count;) {
        uint32_t got = 0;
        // A read of 0 bytes means the file ended too early; without that test the loop would never
        // finish.
        if (!HostReadAt(file, place + done, bytes + done, count - done, got) || got == 0)
            return false;
        done += got;
    }
    return true;
}

bool WriteAll(HostFile file, const uint8_t* bytes, uint32_t count) {
    for (uint32_t done = 0; done < count;) {
        uint32_t put = 0;
        if (!HostWrite(file, bytes + done, count - done, put) || put == 0) return false;
        done += put;
    }
    return true;
}

// Reads a note's header and name and checks it whole; false for a file
// that is no whole note.
bool ReadWholeNote(HostFile note, NoteHeader& header, std::string& name) {
    uint64_t size = 0;
    std::array<uint8_t, kHeaderBytes> bytes = {};
    if (!HostSize(note, size) || size < kHeaderBytes + kCheckBytes) return false;
    if (!ReadAllAt(note, 0, bytes.data(), kHeaderBytes)) return false;
    if (std::memcmp(bytes.data(), kMark.data(), kMark.size()) != 0) return false;
    header = {Get64(&bytes[8]),  Get64(&bytes[16]), Get32(&bytes[24]),
              Get32(&bytes[28]), Get32(&bytes[32]), Get32(&bytes[36])};
    // The length is bounded before memory is taken for the name. The sum runs in 64 bits, so large
    // counts cannot wrap: a name of 8 and 100 old bytes need a note of exactly 40 + 8 + 100 + 8 =
    // 156 bytes.
    if (header.nameLength > 4096 ||
        size != uint64_t{kHeaderBytes} + header.nameLength + header.count + kCheckBytes)
        return false;
    name.assign(header.nameLength, '\0');
    if (!ReadAllAt(note, kHeaderBytes, reinterpret_cast<uint8_t*>(name.data()), header.nameLength))
        return false;
    Check check;
    std::vector<uint8_t> piece(kPiece);
    // The check covers everything before itself, header and name included, so the reading starts
    // again at 0.
    const uint64_t checked = size - kCheckBytes;
    for (uint64_t at = 0; at < checked;) {
        const uint32_t count = uint32_t(std::min<uint64_t>(kPiece, checked - at));
        if (!ReadAllAt(note, at, piece.data(), count)) return false;
        check.Add(piece.data(), count);
        at += count;
    }
    std::array<uint8_t, kCheckBytes> stored = {};
    return ReadAllAt(note, checked, stored.data(), kCheckBytes) &&
           Get64(stored.data()) == check.value;
}

bool PutBack(HostFile note, const NoteHeader& header, HostFile target) {
    // Restores the bytes first and the size last. Doing it twice gives the same file, so a put
    // back that failed halfway can be started over from the same note.
    std::vector<uint8_t> piece(std::min(kPiece, std::max<uint32_t>(header.count, 1)));
    const uint64_t from = uint64_t{kHeaderBytes} + header.nameLength;
    for (uint32_t done = 0; done < header.count;) {
        const uint32_t count = std::min<uint32_t>(uint32_t(piece.size()), header.count - done);
        if (!ReadAllAt(note, from + done, piece.data(), count) ||
            !HostSeek(target, uint64_t{header.place} + done) ||
            !WriteAll(target, piece.data(), count))
            return false;
        done += count;
    }
    // Takes away what the change added: with old size 1000, place 900 and count 100, a file grown
    // to 1200 gets bytes 900 to 999 back and is cut to 1000. With count 0 this is the only step.
    return HostTruncate(target, header.oldSize);
}

}  // namespace

bool DosWriteChangeNote(DosFile& note, DosFile& target, uint32_t oldSize, uint32_t place,
                        uint32_t count) {
    const std::string& path = target.hostPath;
    // A path without a slash gives npos + 1, which is 0, and so the whole path as the name.
    const std::string name = path.substr(path.rfind('/') + 1);
    NoteHeader header = {target.openedDevice,  target.openedIndex, oldSize, place, count,
                         uint32_t(name.size())};
    Check check;
    const std::array<uint8_t, kHeaderBytes> head = HeaderBytes(header);
    check.Add(head.data(), head.size());
    check.Add(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    if (!DosWrite(note, head.data(), kHeaderBytes) ||
        !DosWrite(note, name.data(), uint32_t(name.size())))
        return false;
    std::vector<uint8_t> piece(std::min(kPiece, std::max<uint32_t>(count, 1)));
    for (uint32_t done = 0; done < count;) {
        const uint32_t wanted = std::min<uint32_t>(uint32_t(piece.size()), count - done);
        uint32_t got = 0;
        // A target that ends before place + count makes the note fail, since a short piece would
        // not match the count in the header.
        if (!DosReadAt(target, place + done, piece.data(), wanted, got) || got != wanted)
            return false;
        check.Add(piece.data(), wanted);
        if (!DosWrite(note, piece.data(), wanted)) return false;
        done += wanted;
    }
    std::array<uint8_t, kCheckBytes> tail = {};
    Put64(tail.data(), check.value);
    // The check goes last, then the note's bytes are flushed, then its folder entry. The target
    // may be changed only after true; after false the note may be incomplete.
    return DosWrite(note, tail.data(), kCheckBytes) && DosFlush(note) &&
           DosFlushFolder(note.hostPath);
}

bool DosPutBackChange(HostFile note, HostFile target) {
    NoteHeader header;
    std::string name;
    return ReadWholeNote(note, header, name) && PutBack(note, header, target);
}

bool DosSettleLeftoverNote(HostFile note, const std::string& notePath) {
    NoteHeader header;
    std::string name;
    if (!ReadWholeNote(note, header, name)) return true;
    HostFile target = kNoHostFile;
    const HostOpened opened =
        HostOpen(HostJoin(HostFolderOf(notePath), name), HostAccess::ReadWrite, target);
    if (opened == HostOpened::InUse) return false;
    if (opened != HostOpened::Opened) return true;
    HostFileId id;
    bool settled = true;
    // The index must match; the device is compared only when both sides know it. A note with
    // device 0 and index 77 fits a file with device 5 and index 77.
    if (HostIdentity(target, id) && id.index == header.index &&
        (id.device == header.device || header.device == 0 || id.device == 0))
        settled = PutBack(note, header, target) && HostFlush(target);
    HostClose(target);
    return settled;
}
