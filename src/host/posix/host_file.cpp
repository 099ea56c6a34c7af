#include "host/host_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/posix/regular_open.h"

namespace {

constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
// New files get read and write for all, less the umask.
constexpr mode_t kNewFileMode = S_IRUSR | S_IRGRP | S_IROTH | kAnyWrite;
// What marks a file as one of the runner's own.
constexpr mode_t kOwnMark = S_ISVTX;

int DescriptorOf(HostFile file) {
    return static_cast<int>(file);
}

HostAttributes AttributesOf(const struct stat& info) {
    HostAttributes attributes;
    attributes.directory = S_ISDIR(info.st_mode);
    attributes.regular = S_ISREG(info.st_mode);
    attributes.readOnly = (info.st_mode & S_IWUSR) == 0;
    return attributes;
}

// Keeps a regular file opened without waiting, held when it is for
// writing, and lets later reads and writes wait again.
HostOpened Settle(int descriptor, bool hold, HostFile& file) {
    HostOpened result = HostOpened::Opened;
    if (hold && flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // Another error is a file system without locks: the file opens
        // unheld there.
        result = HostOpened::InUse;
    } else if (!WaitingAgain(descriptor)) {
        result = HostOpened::Failed;
    }
    if (result == HostOpened::Opened) {
        file = descriptor;
    } else {
        close(descriptor);
    }
    return result;
}

// A terminal opened here never becomes the runner's.
constexpr int kOpenFlags = O_NOCTTY;

}  // namespace

HostOpened HostOpen(const std::string& path, HostAccess access, HostFile& file) {
    const bool write = access == HostAccess::ReadWrite;
    const int descriptor =
        OpenRegularWithoutWaiting(path.c_str(), (write ? O_RDWR : O_RDONLY) | kOpenFlags);
    if (descriptor < 0) return HostOpened::Failed;
    return Settle(descriptor, write, file);
}

// Cut only once it is held: a file another runner holds keeps its bytes.
HostOpened HostCreate(const std::string& path, HostFile& file) {
    const int descriptor =
        OpenRegularWithoutWaiting(path.c_str(), O_RDWR | O_CREAT | kOpenFlags, kNewFileMode);
    if (descriptor < 0) return HostOpened::Failed;
    HostFile made = kNoHostFile;
    const HostOpened result = Settle(descriptor, true, made);
    if (result != HostOpened::Opened) return result;
    if (ftruncate(descriptor, 0) != 0) {
        close(descriptor);
        return HostOpened::Failed;
    }
    file = made;
    return result;
}

// Any new file can be erased while it is open on POSIX. The mark is made
// with the file, so that no moment shows an own file without it; writes
// leave the sticky bit as it is.
HostMade HostCreateNew(const std::string& path, HostNewFile kind, HostFile& file) {
    const mode_t mode = kNewFileMode | (kind == HostNewFile::Own ? kOwnMark : 0);
    const int descriptor =
        open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor < 0) return errno == EEXIST ? HostMade::Taken : HostMade::Failed;
    file = descriptor;
    return HostMade::Made;
}

bool HostOwnMarked(HostFile file) {
    struct stat info = {};
    return fstat(DescriptorOf(file), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & kOwnMark) != 0;
}

bool HostUnmark(const std::string& path) {
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & kOwnMark) == 0)
        return true;
    return chmod(path.c_str(), info.st_mode & 07777 & ~kOwnMark) == 0;
}

bool HostOpenToErase(const std::string& path, HostFile& file) {
    const int descriptor = OpenRegularWithoutWaiting(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (descriptor < 0) return false;
    file = descriptor;
    return true;
}

bool HostLock(HostFile file) {
    return flock(DescriptorOf(file), LOCK_EX | LOCK_NB) == 0;
}

bool HostRead(HostFile file, uint8_t* bytes, uint32_t count, uint32_t& got) {
    for (;;) {
        const ssize_t done = read(DescriptorOf(file), bytes, count);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return false;
        got = static_cast<uint32_t>(done);
        return true;
    }
}

const uint32_t kHostLongRead = 64u << 10;

bool HostReadAtConcurrently(HostFile file, uint64_t offset, uint8_t* bytes, uint32_t count,
                            uint32_t& got) {
    for (;;) {
        const ssize_t done = pread(DescriptorOf(file), bytes, count, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return false;
        got = static_cast<uint32_t>(done);
        return true;
    }
}

bool HostWrite(HostFile file, const uint8_t* bytes, uint32_t count, uint32_t& put) {
    for (;;) {
        const ssize_t done = write(DescriptorOf(file), bytes, count);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return false;
        put = static_cast<uint32_t>(done);
        return true;
    }
}

// A positional read leaves the position alone here.
bool HostReadAt(HostFile file, uint64_t place, uint8_t* bytes, uint32_t count, uint32_t& got) {
    return HostReadAtConcurrently(file, place, bytes, count, got);
}

bool HostSeek(HostFile file, uint64_t position) {
    return lseek(DescriptorOf(file), static_cast<off_t>(position), SEEK_SET) >= 0;
}

bool HostPosition(HostFile file, uint64_t& position) {
    const off_t where = lseek(DescriptorOf(file), 0, SEEK_CUR);
    if (where < 0) return false;
    position = static_cast<uint64_t>(where);
    return true;
}

bool HostSize(HostFile file, uint64_t& size) {
    struct stat info = {};
    if (fstat(DescriptorOf(file), &info) != 0 || info.st_size < 0) return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool HostTruncate(HostFile file, uint64_t size) {
    return ftruncate(DescriptorOf(file), static_cast<off_t>(size)) == 0;
}

bool HostFlush(HostFile file) {
    // A file on a host that cannot flush it (EINVAL) has nothing to put
    // on a disk.
    return fsync(DescriptorOf(file)) == 0 || errno == EINVAL;
}

bool HostClose(HostFile file) {
    return close(DescriptorOf(file)) == 0;
}

bool HostFlushFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool flushed = fsync(descriptor) == 0;
    close(descriptor);
    return flushed;
}

bool HostIdentity(HostFile file, HostFileId& id) {
    struct stat info = {};
    if (fstat(DescriptorOf(file), &info) != 0) return false;
    id = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
          static_cast<uint32_t>(info.st_nlink), false};
    return true;
}

bool HostNamedIdentity(const std::string& path, HostFileId& id) {
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0) return false;
    id = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
          static_cast<uint32_t>(info.st_nlink), false};
    return true;
}

bool HostGetAttributes(const std::string& path, HostAttributes& attributes) {
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0) return false;
    attributes = AttributesOf(info);
    return true;
}

bool HostEntryAttributes(const std::string& path, HostAttributes& attributes) {
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0) return false;
    attributes = AttributesOf(info);
    return true;
}

bool HostFileAttributes(HostFile file, HostAttributes& attributes) {
    struct stat info = {};
    if (fstat(DescriptorOf(file), &info) != 0) return false;
    attributes = AttributesOf(info);
    return true;
}

bool HostSetAttributes(const std::string& path, const HostAttributes& attributes) {
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0) return false;
    mode_t mode = info.st_mode & 07777;
    if (attributes.readOnly) {
        mode &= ~kAnyWrite;
    } else if ((info.st_mode & S_IWUSR) == 0) {
        // Write back for the owner, and for the others as new files get it.
        const mode_t mask = umask(0);
        umask(mask);
        mode |= S_IWUSR | (kAnyWrite & ~mask);
    }
    return chmod(path.c_str(), mode) == 0;
}

bool HostGetWriteTime(HostFile file, HostTime& time) {
    struct stat info = {};
    if (fstat(DescriptorOf(file), &info) != 0) return false;
    time = {info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    return true;
}

bool HostSetWriteTime(HostFile file, const HostTime& time) {
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(time.seconds);
    times[1].tv_nsec = static_cast<long>(time.nanoseconds);
    return futimens(DescriptorOf(file), times) == 0;
}

bool HostEntryInfo(const std::string& path, HostEntry& entry) {
    // A link that leads nowhere is listed as itself.
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) return false;
    entry.attributes = AttributesOf(info);
    entry.attributes.hidden = path[path.rfind('/') + 1] == '.';
    entry.written = {info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    entry.size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    return true;
}

bool HostRemove(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

bool HostEraseOpen(HostFile, const std::string& path) {
    return unlink(path.c_str()) == 0;
}

bool HostRename(const std::string& from, const std::string& to, bool replace) {
    if (replace) return rename(from.c_str(), to.c_str()) == 0;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the exclusive rename: a new link fails as well
    // when the name is taken.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    unlink(from.c_str());
    return true;
}

// The host is asked whether the folder takes new files, as a create there
// would be checked (write and search for the effective ids, a read-only
// mount, an immutable folder): no file is made, so none is left, and no
// journal is written for a file that goes at once.
HostNameless HostTryNameless(const std::string& folder, const std::string&) {
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        return HostNameless::Made;
    return HostNameless::Refused;
}

bool HostNoise(uint8_t* bytes, size_t count) {
    return getrandom(bytes, count, GRND_NONBLOCK) == ssize_t(count);
}
