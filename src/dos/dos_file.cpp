#include "dos/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "dos/dos_path.h"
#include "dos/dos_time.h"

namespace {

constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr off_t kLargestSize = 0xFFFFFFFF;

bool IsReadOnly(const struct stat& info) {
    return (info.st_mode & S_IWUSR) == 0;
}

}  // namespace

bool DosOpen(std::string_view path, DosAccess access, DosFile& file) {
    file.descriptor = -1;
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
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
    const int descriptor = open(hostPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC,
                                S_IRUSR | S_IRGRP | S_IROTH | kAnyWrite);
    if (descriptor < 0) return false;
    file.descriptor = descriptor;
    return true;
}

bool DosRead(DosFile& file, void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    if (!DosIsOpen(file)) return false;
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (done < count) {
        const ssize_t got = read(file.descriptor, bytes + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        done += static_cast<uint32_t>(got);
    }
    return true;
}

bool DosRead(DosFile& file, void* buffer, uint32_t count) {
    uint32_t done = 0;
    return DosRead(file, buffer, count, done) && done == count;
}

bool DosWrite(DosFile& file, const void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    if (!DosIsOpen(file)) return false;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    while (done < count) {
        const ssize_t put = write(file.descriptor, bytes + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<uint32_t>(put);
    }
    return true;
}

bool DosWrite(DosFile& file, const void* buffer, uint32_t count) {
    uint32_t done = 0;
    return DosWrite(file, buffer, count, done) && done == count;
}

bool DosSeek(DosFile& file, uint32_t position) {
    if (!DosIsOpen(file)) return false;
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

bool DosEof(const DosFile& file) {
    uint32_t position = 0;
    uint32_t size = 0;
    if (!DosPosition(file, position) || !DosSize(file, size)) return true;
    return position >= size;
}

bool DosClose(DosFile& file) {
    if (!DosIsOpen(file)) return false;
    const int descriptor = file.descriptor;
    file.descriptor = -1;
    return close(descriptor) == 0;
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
    return rename(hostFrom.c_str(), hostTo.c_str()) == 0;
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
