#include "host/host_file.h"

#include <windows.h>

#include <random>

#include "host/win32/host_text.h"

namespace {

// Other programs may read, write, rename and erase a file the runner has
// open, as on POSIX; one that holds a file without sharing makes its open
// fail.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A file opened for writing (HostOpen, HostCreate) has one writer: others
// may read, rename and erase it, and one that has it open for writing
// makes its open fail.
constexpr DWORD kShareButWriting = FILE_SHARE_READ | FILE_SHARE_DELETE;
// What marks a file as one of the runner's own: hidden and system, which
// also keep it out of the player's listings.
constexpr DWORD kOwnMark = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// The lock: one byte far past any data, so that it never stands in the
// way of a read or a write.
constexpr DWORD kLockOffsetHigh = 0x40000000;
// FILETIME counts 100 ns from 1601; time_t seconds from 1970.
constexpr int64_t kEpochTicks = 116444736000000000;
constexpr int64_t kTicksPerSecond = 10000000;
constexpr DWORD kDosBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_ARCHIVE;

HANDLE HandleOf(HostFile file) {
    return reinterpret_cast<HANDLE>(file);
}

HostFile FileOf(HANDLE handle) {
    return reinterpret_cast<HostFile>(handle);
}

DWORD BitsOf(const std::string& path) {
    std::wstring wide;
    if (!HostWidePath(path, wide)) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(wide.c_str());
}

bool SetBitsOf(const std::string& path, DWORD bits) {
    std::wstring wide;
    if (!HostWidePath(path, wide)) return false;
    return SetFileAttributesW(wide.c_str(), bits == 0 ? FILE_ATTRIBUTE_NORMAL : bits);
}

HostAttributes AttributesOf(DWORD bits) {
    HostAttributes attributes;
    attributes.directory = (bits & FILE_ATTRIBUTE_DIRECTORY) != 0;
    attributes.regular = !attributes.directory;
    attributes.readOnly = (bits & FILE_ATTRIBUTE_READONLY) != 0;
    attributes.hidden = (bits & FILE_ATTRIBUTE_HIDDEN) != 0;
    attributes.system = (bits & FILE_ATTRIBUTE_SYSTEM) != 0;
    return attributes;
}

HostTime TimeOf(const FILETIME& written) {
    const int64_t ticks =
        int64_t(uint64_t(written.dwHighDateTime) << 32 | written.dwLowDateTime) - kEpochTicks;
    int64_t seconds = ticks / kTicksPerSecond;
    int64_t rest = ticks % kTicksPerSecond;
    if (rest < 0) {
        rest += kTicksPerSecond;
        --seconds;
    }
    return {seconds, rest * 100};
}

HANDLE OpenHost(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                DWORD flags) {
    std::wstring wide;
    if (!HostWidePath(path, wide)) return INVALID_HANDLE_VALUE;
    const HANDLE handle =
        CreateFileW(wide.c_str(), access, share, nullptr, disposition, flags, nullptr);
    // A device name (CON, NUL, COM1) opens no file on the disk.
    if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

HostOpened OpenedAs(HANDLE handle, HostFile& file) {
    if (handle != INVALID_HANDLE_VALUE) {
        file = FileOf(handle);
        return HostOpened::Opened;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? HostOpened::InUse
                                                                             : HostOpened::Failed;
}

bool IdentityOf(HANDLE handle, HostFileId& id) {
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(handle, &info)) return false;
    id.device = info.dwVolumeSerialNumber;
    id.index = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    id.links = info.nNumberOfLinks;
    id.erasing = false;
    return true;
}

}  // namespace

HostOpened HostOpen(const std::string& path, HostAccess access, HostFile& file) {
    const bool write = access == HostAccess::ReadWrite;
    // A directory does not open without backup semantics.
    return OpenedAs(
        OpenHost(path, write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
                 write ? kShareButWriting : kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL),
        file);
}

HostOpened HostCreate(const std::string& path, HostFile& file) {
    // The host refuses to replace a hidden or system file by a plain one.
    const DWORD bits = BitsOf(path);
    if (bits != INVALID_FILE_ATTRIBUTES && (bits & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
        SetBitsOf(path, bits & ~DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    // A file another program holds is refused before it is cut.
    return OpenedAs(OpenHost(path, GENERIC_READ | GENERIC_WRITE, kShareButWriting, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL),
                    file);
}

HostMade HostCreateNew(const std::string& path, HostNewFile kind, HostFile& file) {
    const bool own = kind == HostNewFile::Own;
    const DWORD rights = GENERIC_READ | GENERIC_WRITE | (own ? DELETE : 0);
    const HANDLE handle =
        OpenHost(path, rights, kShareAll, CREATE_NEW,
                 (own ? kOwnMark : FILE_ATTRIBUTE_NORMAL) | FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS ? HostMade::Taken : HostMade::Failed;
    file = FileOf(handle);
    return HostMade::Made;
}

bool HostOwnMarked(HostFile file) {
    BY_HANDLE_FILE_INFORMATION info = {};
    return GetFileInformationByHandle(HandleOf(file), &info) &&
           (info.dwFileAttributes & (kOwnMark | FILE_ATTRIBUTE_DIRECTORY)) == kOwnMark;
}

bool HostUnmark(const std::string& path) {
    const DWORD bits = BitsOf(path);
    if (bits == INVALID_FILE_ATTRIBUTES || (bits & kOwnMark) != kOwnMark ||
        (bits & FILE_ATTRIBUTE_READONLY))
        return true;
    return SetBitsOf(path, bits & ~kOwnMark);
}

// Shared but for writing: a file that some program has open for writing
// is in use, whoever holds its lock.
bool HostOpenToErase(const std::string& path, HostFile& file) {
    const HANDLE handle = OpenHost(path, GENERIC_READ | DELETE | FILE_WRITE_ATTRIBUTES,
                                   kShareButWriting, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool regular =
        GetFileInformationByHandle(handle, &info) &&
        !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    if (!regular) {
        CloseHandle(handle);
        return false;
    }
    file = FileOf(handle);
    return true;
}

bool HostLock(HostFile file) {
    OVERLAPPED where = {};
    where.OffsetHigh = kLockOffsetHigh;
    return LockFileEx(HandleOf(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                      &where) != 0;
}

bool HostRead(HostFile file, uint8_t* bytes, uint32_t count, uint32_t& got) {
    DWORD read = 0;
    if (!ReadFile(HandleOf(file), bytes, count, &read, nullptr)) return false;
    got = read;
    return true;
}

const uint32_t kHostLongRead = 4u << 20;

bool HostReadAtConcurrently(HostFile file, uint64_t offset, uint8_t* bytes, uint32_t count,
                            uint32_t& got) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    if (!ReadFile(HandleOf(file), bytes, count, &read, &at)) {
        got = 0;
        // Reading at or past the end is no failure: nothing is read.
        return GetLastError() == ERROR_HANDLE_EOF;
    }
    got = read;
    return true;
}

bool HostWrite(HostFile file, const uint8_t* bytes, uint32_t count, uint32_t& put) {
    DWORD written = 0;
    if (!WriteFile(HandleOf(file), bytes, count, &written, nullptr)) return false;
    put = written;
    return true;
}

// A read at a place moves a synchronous handle's position: it is put back.
bool HostReadAt(HostFile file, uint64_t place, uint8_t* bytes, uint32_t count, uint32_t& got) {
    uint64_t position = 0;
    if (!HostPosition(file, position)) return false;
    const bool done = HostReadAtConcurrently(file, place, bytes, count, got);
    return HostSeek(file, position) && done;
}

bool HostSeek(HostFile file, uint64_t position) {
    LARGE_INTEGER to = {};
    to.QuadPart = static_cast<LONGLONG>(position);
    return SetFilePointerEx(HandleOf(file), to, nullptr, FILE_BEGIN) != 0;
}

bool HostPosition(HostFile file, uint64_t& position) {
    LARGE_INTEGER where = {};
    if (!SetFilePointerEx(HandleOf(file), {}, &where, FILE_CURRENT) || where.QuadPart < 0)
        return false;
    position = static_cast<uint64_t>(where.QuadPart);
    return true;
}

bool HostSize(HostFile file, uint64_t& size) {
    LARGE_INTEGER bytes = {};
    if (!GetFileSizeEx(HandleOf(file), &bytes)) return false;
    size = static_cast<uint64_t>(bytes.QuadPart);
    return true;
}

bool HostTruncate(HostFile file, uint64_t size) {
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return SetFileInformationByHandle(HandleOf(file), FileEndOfFileInfo, &end, sizeof end) != 0;
}

bool HostFlush(HostFile file) {
    if (FlushFileBuffers(HandleOf(file))) return true;
    // A file open for reading only has nothing to put on a disk.
    const DWORD error = GetLastError();
    return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION;
}

bool HostClose(HostFile file) {
    return CloseHandle(HandleOf(file)) != 0;
}

bool HostFlushFolder(const std::string& folder) {
    const DWORD bits = BitsOf(folder);
    return bits != INVALID_FILE_ATTRIBUTES && (bits & FILE_ATTRIBUTE_DIRECTORY);
}

bool HostIdentity(HostFile file, HostFileId& id) {
    if (!IdentityOf(HandleOf(file), id)) return false;
    FILE_STANDARD_INFO standard = {};
    id.erasing = GetFileInformationByHandleEx(HandleOf(file), FileStandardInfo, &standard,
                                              sizeof standard) &&
                 standard.DeletePending;
    return true;
}

bool HostNamedIdentity(const std::string& path, HostFileId& id) {
    std::wstring wide;
    if (!HostWidePath(path, wide)) return false;
    const HANDLE named = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    const bool known = IdentityOf(named, id);
    CloseHandle(named);
    return known;
}

bool HostGetAttributes(const std::string& path, HostAttributes& attributes) {
    const DWORD bits = BitsOf(path);
    if (bits == INVALID_FILE_ATTRIBUTES) return false;
    attributes = AttributesOf(bits);
    return true;
}

bool HostEntryAttributes(const std::string& path, HostAttributes& attributes) {
    return HostGetAttributes(path, attributes);
}

bool HostFileAttributes(HostFile file, HostAttributes& attributes) {
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(HandleOf(file), &info)) return false;
    attributes = AttributesOf(info.dwFileAttributes);
    return true;
}

bool HostSetAttributes(const std::string& path, const HostAttributes& attributes) {
    const DWORD bits = BitsOf(path);
    if (bits == INVALID_FILE_ATTRIBUTES) return false;
    DWORD wanted = 0;
    if (attributes.readOnly) wanted |= FILE_ATTRIBUTE_READONLY;
    if (attributes.hidden) wanted |= FILE_ATTRIBUTE_HIDDEN;
    if (attributes.system) wanted |= FILE_ATTRIBUTE_SYSTEM;
    // The host's other bits stay as they are; a directory stays one. The
    // archive bit is left to the host.
    const DWORD kept = bits & ~(kDosBits | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_NORMAL);
    return SetBitsOf(path, kept | wanted);
}

bool HostGetWriteTime(HostFile file, HostTime& time) {
    FILETIME written = {};
    if (!GetFileTime(HandleOf(file), nullptr, nullptr, &written)) return false;
    time = TimeOf(written);
    return true;
}

bool HostSetWriteTime(HostFile file, const HostTime& time) {
    const uint64_t ticks =
        uint64_t(time.seconds * kTicksPerSecond + time.nanoseconds / 100 + kEpochTicks);
    FILETIME written = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    return SetFileTime(HandleOf(file), nullptr, nullptr, &written) != 0;
}

bool HostEntryInfo(const std::string& path, HostEntry& entry) {
    std::wstring wide;
    if (!HostWidePath(path, wide)) return false;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return false;
    entry.attributes = AttributesOf(data.dwFileAttributes);
    entry.written = TimeOf(data.ftLastWriteTime);
    entry.size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    return true;
}

bool HostRemove(const std::string& path) {
    std::wstring wide;
    return HostWidePath(path, wide) && DeleteFileW(wide.c_str());
}

// By the name, read-only or not (the handle shares erasing); through the
// handle where the name will not go. By the name first: wine erases a file
// through a handle under the name it was opened by, which a rename since
// then has taken away.
bool HostEraseOpen(HostFile file, const std::string& path) {
    const HANDLE handle = HandleOf(file);
    FILE_BASIC_INFO basic = {};
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
        basic.FileAttributes &= ~DWORD(FILE_ATTRIBUTE_READONLY);
        if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        basic.CreationTime.QuadPart = basic.LastAccessTime.QuadPart = 0;
        basic.LastWriteTime.QuadPart = basic.ChangeTime.QuadPart = 0;
        SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
    }
    const DWORD bits = BitsOf(path);
    if (bits != INVALID_FILE_ATTRIBUTES && (bits & FILE_ATTRIBUTE_READONLY))
        SetBitsOf(path, bits & ~DWORD(FILE_ATTRIBUTE_READONLY));
    if (HostRemove(path)) return true;
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

bool HostRename(const std::string& from, const std::string& to, bool replace) {
    std::wstring wideFrom, wideTo;
    return HostWidePath(from, wideFrom) && HostWidePath(to, wideTo) &&
           MoveFileExW(wideFrom.c_str(), wideTo.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0);
}

// A file erased when its handle closes, which the host does also for a
// run that is killed.
HostNameless HostTryNameless(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    const HANDLE handle =
        OpenHost(path + name, GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, CREATE_NEW,
                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return HostNameless::Made;
    }
    return GetLastError() == ERROR_FILE_EXISTS ? HostNameless::Taken : HostNameless::Refused;
}

bool HostNoise(uint8_t* bytes, size_t count) {
    try {
        std::random_device noise;
        for (size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<uint8_t>(noise());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
