#include "dos/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "dos/dos_fault.h"
#include "host/dos_host.h"
#include "dos/dos_path.h"
#include "dos/dos_time.h"

namespace {

constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr off_t kLargestSize = 0xFFFFFFFF;

bool IsReadOnly(const struct stat& info) {
    return (info.st_mode & S_IWUSR) == 0;
}

// Opens an existing regular file by its host path, read-only and without
// following a link, and takes its lock without waiting.
bool TakeHostLock(const std::string& hostPath, DosFile& file) {
    file = {};
    const int descriptor = open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat info = {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
        flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return false;
    }
    file.descriptor = descriptor;
    file.hostPath = hostPath;
    return true;
}

}  // namespace

bool DosOpen(std::string_view path, DosAccess access, DosFile& file) {
    file.descriptor = -1;
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    if (DosFaultHere(DosOperation::Open)) return false;
    const int flags = (access == DosAccess::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    const int descriptor = open(hostPath.c_str(), flags);
    if (descriptor < 0) return false;
    struct stat info = {};
    const bool usable = fstat(descriptor, &info) == 0 && !S_ISDIR(info.st_mode) &&
                        !(access == DosAccess::ReadWrite && IsReadOnly(info));
    if (!usable) {
        close(descriptor);
        return false;
    }
    file.descriptor = descriptor;
    file.hostPath = hostPath;
    return true;
}

bool DosCreate(std::string_view path, DosFile& file) {
    file.descriptor = -1;
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    struct stat info = {};
    if (stat(hostPath.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || IsReadOnly(info))) {
        return false;
    }
    if (DosFaultHere(DosOperation::Open)) return false;
    const int descriptor = open(hostPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC,
                                S_IRUSR | S_IRGRP | S_IROTH | kAnyWrite);
    if (descriptor < 0) return false;
    file.descriptor = descriptor;
    file.hostPath = hostPath;
    return true;
}

bool DosCreateNew(std::string_view path, DosFile& file) {
    file = {};
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    if (DosFaultHere(DosOperation::Open)) return false;
    const int descriptor =
        open(hostPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
             S_IRUSR | S_IRGRP | S_IROTH | kAnyWrite);
    if (descriptor < 0) return false;
    file.descriptor = descriptor;
    file.hostPath = hostPath;
    return true;
}

bool HostRead(DosFile& file, uint8_t* bytes, uint32_t count, uint32_t& got) {
    for (;;) {
        const ssize_t read = ::read(static_cast<int>(file.descriptor), bytes, count);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return false;
        got = static_cast<uint32_t>(read);
        return true;
    }
}

bool HostWrite(DosFile& file, const uint8_t* bytes, uint32_t count, uint32_t& put) {
    for (;;) {
        const ssize_t written = ::write(static_cast<int>(file.descriptor), bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        put = static_cast<uint32_t>(written);
        return true;
    }
}

bool DosSeek(DosFile& file, uint32_t position) {
    if (!DosIsOpen(file)) return false;
    if (DosFaultHere(DosOperation::Seek)) return false;
    return lseek(file.descriptor, static_cast<off_t>(position), SEEK_SET) >= 0;
}

bool DosPosition(const DosFile& file, uint32_t& position) {
    if (!DosIsOpen(file)) return false;
    const off_t where = lseek(file.descriptor, 0, SEEK_CUR);
    if (where < 0 || where > kLargestSize) return false;
    position = static_cast<uint32_t>(where);
    return true;
}

bool DosSize(const DosFile& file, uint32_t& size) {
    if (!DosIsOpen(file)) return false;
    struct stat info = {};
    if (fstat(file.descriptor, &info) != 0 || info.st_size > kLargestSize) return false;
    size = static_cast<uint32_t>(info.st_size);
    return true;
}

bool DosClose(DosFile& file) {
    if (!DosIsOpen(file)) return false;
    const int descriptor = file.descriptor;
    file.descriptor = -1;
    file.hostPath.clear();
    const bool failed = DosFaultHere(DosOperation::Close);
    return close(descriptor) == 0 && !failed;
}

bool DosTruncate(DosFile& file, uint32_t size) {
    if (!DosIsOpen(file)) return false;
    if (DosFaultHere(DosOperation::Truncate)) return false;
    return ftruncate(file.descriptor, static_cast<off_t>(size)) == 0;
}

bool DosFlush(DosFile& file) {
    if (!DosIsOpen(file)) return false;
    if (DosFaultHere(DosOperation::Flush)) return false;
    // A file on a host that cannot flush it (EINVAL) has nothing to put
    // on a disk.
    return fsync(file.descriptor) == 0 || errno == EINVAL;
}

bool DosFlushFolder(std::string_view path) {
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    if (DosFaultHere(DosOperation::Flush)) return false;
    const int folder = open(HostFolderOf(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    const bool flushed = fsync(folder) == 0;
    close(folder);
    return flushed;
}

bool DosIdentity(const DosFile& file, DosFileId& id) {
    struct stat info = {};
    if (!DosIsOpen(file) || fstat(file.descriptor, &info) != 0) return false;
    id = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    return true;
}

bool DosStillNamed(const DosFile& file) {
    struct stat open = {};
    struct stat named = {};
    if (!DosIsOpen(file) || fstat(file.descriptor, &open) != 0 || open.st_nlink == 0) return false;
    return stat(file.hostPath.c_str(), &named) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

bool DosCreateOwnTemporary(std::string_view besidePath, DosFile& file, std::string& name) {
    file = {};
    std::string hostPath;
    if (!ResolveDosPath(besidePath, hostPath)) return false;
    const std::string folder = HostFolderOf(hostPath);
    for (int attempt = 0; attempt < kOwnTries; ++attempt) {
        if (DosFaultHere(DosOperation::Open)) return false;
        const std::string candidate = HostJoin(folder, OwnTryName(attempt));
        const int descriptor =
            open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 S_IRUSR | S_IRGRP | S_IROTH | kAnyWrite);
        if (descriptor < 0 && errno == EEXIST) continue;
        if (descriptor < 0) return false;
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            // Someone took it between our create and our lock: not ours to keep.
            close(descriptor);
            continue;
        }
        file.descriptor = descriptor;
        file.hostPath = candidate;
        name = candidate;
        return true;
    }
    return false;
}

bool HostRemoveIfLeftover(const std::string& hostPath) {
    DosFile held;
    if (TakeHostLock(hostPath, held)) {
        unlink(held.hostPath.c_str());
        close(static_cast<int>(held.descriptor));
        return true;
    }
    if (errno == ENOENT) return true;
    struct stat info = {};
    return lstat(hostPath.c_str(), &info) != 0;
}

bool DosEraseHeld(DosFile& file) {
    const bool erased = DosStillNamed(file) && unlink(file.hostPath.c_str()) == 0;
    if (DosIsOpen(file)) DosClose(file);
    return erased;
}

bool DosTakeLock(std::string_view path, DosFile& file) {
    file = {};
    std::string hostPath;
    return ResolveDosPath(path, hostPath) && TakeHostLock(hostPath, file);
}

DosProbe DosProbeCurrentDirectory() {
    std::string folder;
    if (!ResolveDosPath(DosCurrentDirectory(), folder)) return DosProbe::NotWritable;
    if (DosFaultHere(DosOperation::Open)) return DosProbe::NotWritable;
    const int descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor >= 0) {
        close(descriptor);
        return DosProbe::Writable;
    }
    // Hosts and file systems without nameless files say so in one of these.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return DosProbe::Unsure;
    return DosProbe::NotWritable;
}

bool DosErase(std::string_view path) {
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    struct stat info = {};
    if (lstat(hostPath.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    if (S_ISREG(info.st_mode) && IsReadOnly(info)) return false;
    return unlink(hostPath.c_str()) == 0;
}

bool DosRename(std::string_view from, std::string_view to) {
    std::string hostFrom, hostTo;
    if (!ResolveDosPath(from, hostFrom) || !ResolveDosPath(to, hostTo)) return false;
    struct stat info = {};
    if (lstat(hostTo.c_str(), &info) == 0 &&
        (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && IsReadOnly(info))))
        return false;
    if (DosFaultHere(DosOperation::Rename)) return false;
    return rename(hostFrom.c_str(), hostTo.c_str()) == 0;
}

bool DosRenameNew(std::string_view from, std::string_view to) {
    std::string hostFrom, hostTo;
    if (!ResolveDosPath(from, hostFrom) || !ResolveDosPath(to, hostTo)) return false;
    if (DosFaultHere(DosOperation::Rename)) return false;
    if (renameat2(AT_FDCWD, hostFrom.c_str(), AT_FDCWD, hostTo.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the exclusive rename: a new link fails as well
    // when the name is taken.
    if (link(hostFrom.c_str(), hostTo.c_str()) != 0) return false;
    unlink(hostFrom.c_str());
    return true;
}

bool DosGetFileTime(const DosFile& file, DosFileTime& time) {
    if (!DosIsOpen(file)) return false;
    struct stat info = {};
    if (fstat(file.descriptor, &info) != 0) return false;
    time.packed = DosPackHostTime(info.st_mtim.tv_sec);
    time.hostKnown = true;
    time.hostSeconds = info.st_mtim.tv_sec;
    time.hostNanoseconds = info.st_mtim.tv_nsec;
    return true;
}

bool DosSetFileTime(const DosFile& file, const DosFileTime& time) {
    if (!DosIsOpen(file)) return false;
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    if (time.hostKnown) {
        times[1].tv_sec = static_cast<time_t>(time.hostSeconds);
        times[1].tv_nsec = static_cast<long>(time.hostNanoseconds);
    } else {
        const time_t seconds = DosHostTimeFromPacked(time.packed);
        if (seconds == static_cast<time_t>(-1)) return false;
        times[1].tv_sec = seconds;
    }
    return futimens(file.descriptor, times) == 0;
}

bool DosGetAttributes(std::string_view path, uint8_t& attributes) {
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    struct stat info = {};
    if (stat(hostPath.c_str(), &info) != 0) return false;
    attributes = 0;
    if (S_ISDIR(info.st_mode)) attributes |= kDosDirectory;
    if (IsReadOnly(info)) attributes |= kDosReadOnly;
    return true;
}

bool DosSetAttributes(std::string_view path, uint8_t attributes) {
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    struct stat info = {};
    if (stat(hostPath.c_str(), &info) != 0) return false;
    mode_t mode = info.st_mode & 07777;
    if (attributes & kDosReadOnly) {
        mode &= ~kAnyWrite;
    } else if (IsReadOnly(info)) {
        // Write back for the owner, and for the others as new files get it.
        const mode_t mask = umask(0);
        umask(mask);
        mode |= S_IWUSR | (kAnyWrite & ~mask);
    }
    return chmod(hostPath.c_str(), mode) == 0;
}

bool HostNoise(uint8_t* bytes, size_t count) {
    return getrandom(bytes, count, GRND_NONBLOCK) == ssize_t(count);
}
