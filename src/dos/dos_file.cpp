/*
 * Implements files by handle on top of the host layer: a path is resolved, a fault point is
 * passed, then the host is called. Opening and creating fill a DosFile through Keep, and the other
 * services work on its descriptor. They share the cached position, which reads, writes and seeks
 * set to -1 before they touch the host and set again only on success. DosPosition asks the host
 * when the cache is unknown, and DosEof builds on it and DosSize.
 */
#include "dos/dos_file.h"

#include <cerrno>
#include <type_traits>

#include "dos/dos_fault.h"
#include "dos/dos_path.h"
#include "host/host_file.h"
#include "host/host_path.h"

// The header declares the descriptor as a plain intptr_t without including the host's header; this
// stops the build where the two types differ.
static_assert(std::is_same_v<decltype(DosFile::descriptor), HostFile>);

namespace {

constexpr uint64_t kLargestSize = 0xFFFFFFFF;

// Returns true in every case so that DosCreateNew can chain it after the host call.
bool Keep(DosFile& file, HostFile opened, const std::string& hostPath) {
    file.descriptor = opened;
    file.hostPath = hostPath;
    file.position = 0;
    HostFileId id;
    if (HostIdentity(opened, id)) {
        file.openedDevice = id.device;
        file.openedIndex = id.index;
    }
    return true;
}

DosOpened AsDos(HostOpened opened) {
    switch (opened) {
        case HostOpened::Opened:
            return DosOpened::Opened;
        case HostOpened::InUse:
            return DosOpened::InUse;
        default:
            return DosOpened::Failed;
    }
}

}  // namespace

DosOpened DosTryOpen(std::string_view path, DosAccess access, DosFile& file) {
    // Marked closed first, so every failure below leaves a closed file. A handle still held in
    // file would be lost here, not closed, so pass a closed one.
    file.descriptor = kNoHostFile;
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return DosOpened::Failed;
    const bool write = access == DosAccess::ReadWrite;
    if (write) DosStartStopCount();
    if (DosFaultHere(DosOperation::Open)) return DosOpened::Failed;
    HostFile opened = kNoHostFile;
    const DosOpened result =
        AsDos(HostOpen(hostPath, write ? HostAccess::ReadWrite : HostAccess::Read, opened));
    if (result != DosOpened::Opened) return result;
    // A read-only file does not open for writing, also where the host
    // would let its user (root, an administrator) write it anyway.
    HostAttributes attributes;
    // Asked of the opened handle, so the answer is about the very file that was opened. Attributes
    // that cannot be read count as a refusal.
    if (write && (!HostFileAttributes(opened, attributes) || attributes.readOnly)) {
        HostClose(opened);
        return DosOpened::Failed;
    }
    Keep(file, opened, hostPath);
    return result;
}

bool DosOpen(std::string_view path, DosAccess access, DosFile& file) {
    return DosTryOpen(path, access, file) == DosOpened::Opened;
}

DosOpened DosTryCreate(std::string_view path, DosFile& file) {
    file.descriptor = kNoHostFile;
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return DosOpened::Failed;
    HostAttributes attributes;
    // A directory or read-only file is refused before the host create can replace it; when nothing
    // of that name is found, the attributes fail and the create goes on.
    if (HostGetAttributes(hostPath, attributes) && (attributes.directory || attributes.readOnly))
        return DosOpened::Failed;
    DosStartStopCount();
    if (DosFaultHere(DosOperation::Open)) return DosOpened::Failed;
    HostFile made = kNoHostFile;
    const DosOpened result = AsDos(HostCreate(hostPath, made));
    if (result == DosOpened::Opened) Keep(file, made, hostPath);
    return result;
}

bool DosCreate(std::string_view path, DosFile& file) {
    return DosTryCreate(path, file) == DosOpened::Opened;
}

bool DosCreateNew(std::string_view path, DosFile& file) {
    file = {};
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    if (DosFaultHere(DosOperation::Open)) return false;
    HostFile made = kNoHostFile;
    return HostCreateNew(hostPath, HostNewFile::Plain, made) == HostMade::Made &&
           Keep(file, made, hostPath);
}

bool DosRead(DosFile& file, void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    if (!DosIsOpen(file)) return false;
    if (DosFaultHere(DosOperation::Read)) return false;
    auto* bytes = static_cast<uint8_t*>(buffer);
    // The position is unknown while the loop runs, since a failure halfway leaves the host
    // somewhere in between. Reading 64 bytes from 100 with only 40 left gives done 40 and position
    // 140.
    const int64_t from = file.position;
    file.position = -1;
    while (done < count) {
        uint32_t got = 0;
        if (!HostRead(file.descriptor, bytes + done, count - done, got)) return false;
        // No bytes means the end of the file, which is a success with done below count.
        if (got == 0) break;
        done += got;
    }
    if (from >= 0) file.position = from + done;
    return true;
}

bool DosReadAt(DosFile& file, uint32_t place, void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    if (!DosIsOpen(file)) return false;
    if (DosFaultHere(DosOperation::Read)) return false;
    return HostReadAt(file.descriptor, place, static_cast<uint8_t*>(buffer), count, done);
}

bool DosWrite(DosFile& file, const void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    if (!DosIsOpen(file)) return false;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    DosFault fault = DosFault::IoError;
    if (DosFaultHere(DosOperation::Write, &fault)) {
        file.position = -1;
        // The write below may change errno, so the armed error is kept and set again before
        // returning.
        const int error = errno;
        // A full disk takes what fits before it refuses the rest.
        uint32_t put = 0;
        // Half is rounded down: of 9 bytes 4 are written, and of 1 byte none. done tells the
        // caller how much reached the file.
        if (fault == DosFault::NoSpace && count / 2 > 0 &&
            HostWrite(file.descriptor, bytes, count / 2, put))
            done = put;
        errno = error;
        return false;
    }
    const int64_t from = file.position;
    file.position = -1;
    while (done < count) {
        uint32_t put = 0;
        // A write that takes 0 bytes is a failure, else the loop would not end; done still holds
        // what was written before it.
        if (!HostWrite(file.descriptor, bytes + done, count - done, put) || put == 0) return false;
        done += put;
    }
    if (from >= 0) file.position = from + done;
    return true;
}

bool DosRead(DosFile& file, void* buffer, uint32_t count) {
    uint32_t done = 0;
    // Stricter than the call it uses, which also succeeds when the file ends early.
    return DosRead(file, buffer, count, done) && done == count;
}

bool DosWrite(DosFile& file, const void* buffer, uint32_t count) {
    uint32_t done = 0;
    return DosWrite(file, buffer, count, done) && done == count;
}

bool DosSeek(DosFile& file, uint32_t position) {
    if (!DosIsOpen(file)) return false;
    if (DosFaultHere(DosOperation::Seek)) return false;
    file.position = -1;
    if (!HostSeek(file.descriptor, position)) return false;
    file.position = position;
    return true;
}

bool DosPosition(const DosFile& file, uint32_t& position) {
    if (!DosIsOpen(file)) return false;
    // For -1 this cast gives a huge number, but the host's answer replaces it before it is used.
    uint64_t where = static_cast<uint64_t>(file.position);
    if (file.position < 0 && !HostPosition(file.descriptor, where)) return false;
    // Fails instead of cutting to 32 bits, where position 0x100000000 would turn into 0.
    if (where > kLargestSize) return false;
    position = static_cast<uint32_t>(where);
    return true;
}

bool DosSize(const DosFile& file, uint32_t& size) {
    uint64_t bytes = 0;
    if (!DosIsOpen(file) || !HostSize(file.descriptor, bytes) || bytes > kLargestSize) return false;
    size = static_cast<uint32_t>(bytes);
    return true;
}

bool DosEof(const DosFile& file) {
    uint32_t position = 0;
    uint32_t size = 0;
    if (!DosPosition(file, position) || !DosSize(file, size)) return true;
    return position >= size;
}

bool DosClose(DosFile& file) {
    if (!DosIsOpen(file)) return false;
    const HostFile closing = file.descriptor;
    // Reset before the host is called, so the file counts as closed even when the close reports
    // failure and cannot be closed twice. An armed fault changes only the result: the host handle
    // is still released.
    file = {};
    const bool failed = DosFaultHere(DosOperation::Close);
    return HostClose(closing) && !failed;
}

bool DosTruncate(DosFile& file, uint32_t size) {
    if (!DosIsOpen(file)) return false;
    if (DosFaultHere(DosOperation::Truncate)) return false;
    // The cached position stays right because the host position does not move. After cutting to
    // 200 with the position at 500, DosEof is true.
    return HostTruncate(file.descriptor, size);
}

bool DosFlush(DosFile& file) {
    if (!DosIsOpen(file)) return false;
    if (DosFaultHere(DosOperation::Flush)) return false;
    return HostFlush(file.descriptor);
}

bool DosFlushFolder(std::string_view path) {
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    // Counts as the same kind as DosFlush: in DosWriteChangeNote the first flush is the note's
    // bytes and the second its folder.
    if (DosFaultHere(DosOperation::Flush)) return false;
    return HostFlushFolder(HostFolderOf(hostPath));
}
