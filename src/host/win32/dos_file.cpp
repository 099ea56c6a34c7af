/*
 * Carries out the DOS file calls on Windows handles, turning each DOS path into a host path and
 * then into a wide one before Windows sees it. An open file is a handle kept as a number together
 * with the host path it was opened by; the path lets later calls ask whether the name still leads
 * to the same file. Many operations consult DosFaultHere before they touch the host, so that a
 * failure can be played. The runner's own temporary files are marked as in use by a lock held as
 * long as their handle, and a leftover is known by its lock being free.
 */
#include "dos/dos_file.h"

#include <windows.h>

#include <cerrno>
#include <random>
#include <string>

#include "dos/dos_fault.h"
#include "host/dos_host.h"
#include "dos/dos_path.h"
#include "dos/dos_time.h"
#include "host/win32/host_text.h"

namespace {

// Other programs may read, write, rename and erase a file the runner has
// open, as on POSIX; one that holds a file without sharing makes its open
// fail.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// DOS positions and sizes have 32 bits: DosSize accepts 4294967295 and refuses 4294967296, rather
// than cutting it to 0.
constexpr uint64_t kLargestSize = 0xFFFFFFFF;
// The lock of the runner's own files: one byte far past any data, so that
// it never stands in the way of a read or a write.
constexpr DWORD kLockOffsetHigh = 0x40000000;
// FILETIME counts 100 ns from 1601; time_t seconds from 1970.
constexpr int64_t kEpochTicks = 116444736000000000;
// One tick is 100 ns, hence the factor of 100 between ticks and nanoseconds in the two file time
// calls.
constexpr int64_t kTicksPerSecond = 10000000;
// DosSetAttributes replaces these bits as a group: one that it does not set anew is cleared.
constexpr DWORD kDosBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_ARCHIVE;

// The descriptor -1 that marks a closed file is INVALID_HANDLE_VALUE as a number, so both views
// agree on what closed means.
HANDLE HandleOf(const DosFile& file) {
    return reinterpret_cast<HANDLE>(file.descriptor);
}

// From here on file owns the handle and DosClose must release it. Call this only once every check
// has passed; before that the opener closes the handle itself.
void Keep(DosFile& file, HANDLE handle, const std::string& hostPath) {
    file.descriptor = reinterpret_cast<intptr_t>(handle);
    file.hostPath = hostPath;
}

// A path that cannot be made wide gives the same answer as a missing file, so callers cannot tell
// the two apart.
DWORD AttributesOf(const std::string& hostPath) {
    std::wstring wide;
    if (!HostWidePath(hostPath, wide)) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(wide.c_str());
}

// Windows spells "no attributes" as FILE_ATTRIBUTE_NORMAL, so a caller may clear the last bit and
// pass 0.
bool SetAttributesOf(const std::string& hostPath, DWORD attributes) {
    std::wstring wide;
    if (!HostWidePath(hostPath, wide)) return false;
    return SetFileAttributesW(wide.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes);
}

// DosCreateOwnTemporary and DosProbeCurrentDirectory read GetLastError after a failure here, so no
// call that could overwrite CreateFileW's error may come between.
HANDLE OpenHost(const std::string& hostPath, DWORD access, DWORD disposition, DWORD flags) {
    std::wstring wide;
    if (!HostWidePath(hostPath, wide)) return INVALID_HANDLE_VALUE;
    const HANDLE handle =
        CreateFileW(wide.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
    // A device name (CON, NUL, COM1) opens no file on the disk.
    if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

// Does not wait: a lock held through another handle, even one of this process, gives false at
// once. The lock lasts until the handle is closed. The byte lies at 0x40000000 * 2^32 = 2^62.
bool TakeLockOf(HANDLE handle) {
    OVERLAPPED where = {};
    where.OffsetHigh = kLockOffsetHigh;
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                      &where) != 0;
}

// INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would look
// read-only, and in IsDirectory like a directory.
bool IsReadOnly(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool IsDirectory(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Joins the two halves of the file index into one 64-bit number, which with the volume's serial
// number tells whether two handles lead to one file. On failure id and links stay as they were.
bool IdentityOf(HANDLE handle, DosFileId& id, DWORD* links = nullptr) {
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(handle, &info)) return false;
    id = {info.dwVolumeSerialNumber, uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    if (links) *links = info.nNumberOfLinks;
    return true;
}

// Erases an open file, read-only or not, by its name (the handle shares
// erasing); through the handle where the name will not go. By the name
// first: wine erases a file through a handle under the name it was opened
// by, which a rename since then has taken away.
bool EraseOpen(HANDLE handle, const std::string& hostPath) {
    FILE_BASIC_INFO basic = {};
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
        // Windows does not delete a read-only file, so the attribute must go before either way of
        // erasing is tried.
        basic.FileAttributes &= ~DWORD(FILE_ATTRIBUTE_READONLY);
        // In this structure 0 means "leave the attributes alone", so clearing the last one has to
        // be asked for as FILE_ATTRIBUTE_NORMAL.
        if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        // Zero times are left unchanged by the host; only the attributes are to be set.
        basic.CreationTime.QuadPart = basic.LastAccessTime.QuadPart = 0;
        basic.LastWriteTime.QuadPart = basic.ChangeTime.QuadPart = 0;
        SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
    }
    // The change through the handle may have failed, and its result is not looked at; the name is
    // asked again and cleared there if need be.
    const DWORD attributes = AttributesOf(hostPath);
    if (IsReadOnly(attributes))
        SetAttributesOf(hostPath, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    std::wstring wide;
    if (HostWidePath(hostPath, wide) && DeleteFileW(wide.c_str())) return true;
    // Erasing through the handle needs the DELETE right, which DosTakeLock and
    // DosCreateOwnTemporary ask for when they open.
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

}  // namespace

// The descriptor is set to -1 first, so after any failure file counts as closed. A path that does
// not resolve fails before DosFaultHere is asked.
bool DosOpen(std::string_view path, DosAccess access, DosFile& file) {
    file.descriptor = -1;
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    if (DosFaultHere(DosOperation::Open)) return false;
    const DWORD rights =
        access == DosAccess::ReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    // A directory does not open without backup semantics; a read-only file
    // does not open for writing.
    const HANDLE handle = OpenHost(hostPath, rights, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // Hosts that let an administrator write a read-only file anyway (wine
    // as root) are held to the attribute, as DOS is.
    BY_HANDLE_FILE_INFORMATION info = {};
    // Attributes that cannot be read refuse the open for writing too; an open for reading skips
    // the test.
    if (access == DosAccess::ReadWrite && (!GetFileInformationByHandle(handle, &info) ||
                                           (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))) {
        CloseHandle(handle);
        return false;
    }
    Keep(file, handle, hostPath);
    return true;
}

// An existing file is emptied and loses its hidden and system attributes; a directory or a
// read-only file is refused before the host is asked to create anything.
bool DosCreate(std::string_view path, DosFile& file) {
    file.descriptor = -1;
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    const DWORD attributes = AttributesOf(hostPath);
    if (IsDirectory(attributes) || IsReadOnly(attributes)) return false;
    if (DosFaultHere(DosOperation::Open)) return false;
    // The host refuses to replace a hidden or system file by a plain one.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
        SetAttributesOf(hostPath,
                        attributes & ~DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    const HANDLE handle =
        OpenHost(hostPath, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) return false;
    Keep(file, handle, hostPath);
    return true;
}

bool DosCreateNew(std::string_view path, DosFile& file) {
    file = {};
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    if (DosFaultHere(DosOperation::Open)) return false;
    // CREATE_NEW makes the test for a taken name and the creation one step of the host, so no
    // other program can slip in between. A link standing at the name is not followed to its
    // target.
    const HANDLE handle = OpenHost(hostPath, GENERIC_READ | GENERIC_WRITE, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE) return false;
    Keep(file, handle, hostPath);
    return true;
}

// At the end of the file this succeeds with got 0; on failure got keeps its old value. Reads and
// writes share and move the one file position.
bool HostRead(DosFile& file, uint8_t* bytes, uint32_t count, uint32_t& got) {
    DWORD read = 0;
    if (!ReadFile(HandleOf(file), bytes, count, &read, nullptr)) return false;
    got = read;
    return true;
}

// A successful return may still have put fewer bytes than asked, so the caller has to compare put
// with count.
bool HostWrite(DosFile& file, const uint8_t* bytes, uint32_t count, uint32_t& put) {
    DWORD written = 0;
    if (!WriteFile(HandleOf(file), bytes, count, &written, nullptr)) return false;
    put = written;
    return true;
}

// The unsigned position is widened to 64 bits, so 3000000000 does not turn negative. A position
// past the end is accepted; the file grows only when something is written there.
bool DosSeek(DosFile& file, uint32_t position) {
    if (!DosIsOpen(file)) return false;
    if (DosFaultHere(DosOperation::Seek)) return false;
    LARGE_INTEGER to = {};
    to.QuadPart = position;
    return SetFilePointerEx(HandleOf(file), to, nullptr, FILE_BEGIN) != 0;
}

bool DosPosition(const DosFile& file, uint32_t& position) {
    if (!DosIsOpen(file)) return false;
    LARGE_INTEGER where = {};
    // A move by nothing from the current place reports the position without changing it.
    if (!SetFilePointerEx(HandleOf(file), {}, &where, FILE_CURRENT)) return false;
    if (where.QuadPart < 0 || uint64_t(where.QuadPart) > kLargestSize) return false;
    position = static_cast<uint32_t>(where.QuadPart);
    return true;
}

bool DosSize(const DosFile& file, uint32_t& size) {
    if (!DosIsOpen(file)) return false;
    LARGE_INTEGER bytes = {};
    if (!GetFileSizeEx(HandleOf(file), &bytes) || uint64_t(bytes.QuadPart) > kLargestSize)
        return false;
    size = static_cast<uint32_t>(bytes.QuadPart);
    return true;
}

// The file is marked closed before the handle goes, so a second close returns false instead of
// closing a number that Windows may have given out again.
bool DosClose(DosFile& file) {
    if (!DosIsOpen(file)) return false;
    const HANDLE handle = HandleOf(file);
    file.descriptor = -1;
    file.hostPath.clear();
    // A played fault changes only the answer: the handle is closed all the same, so none leaks.
    const bool failed = DosFaultHere(DosOperation::Close);
    return CloseHandle(handle) && !failed;
}

// Sets the end without moving the file position, which may then lie past it. A size above the
// present one lengthens the file.
bool DosTruncate(DosFile& file, uint32_t size) {
    if (!DosIsOpen(file)) return false;
    if (DosFaultHere(DosOperation::Truncate)) return false;
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(HandleOf(file), FileEndOfFileInfo, &end, sizeof end) != 0;
}

// FlushFileBuffers needs write access, so a handle open for reading is refused; that error and
// "invalid function" count as success, every other one as failure.
bool DosFlush(DosFile& file) {
    if (!DosIsOpen(file)) return false;
    if (DosFaultHere(DosOperation::Flush)) return false;
    if (FlushFileBuffers(HandleOf(file))) return true;
    // A file open for reading only has nothing to put on a disk.
    const DWORD error = GetLastError();
    return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION;
}

// Nothing is flushed here: true means that the path resolved, no fault was played and the folder
// holding it is there.
bool DosFlushFolder(std::string_view path) {
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    if (DosFaultHere(DosOperation::Flush)) return false;
    return IsDirectory(AttributesOf(HostFolderOf(hostPath)));
}

bool DosIdentity(const DosFile& file, DosFileId& id) {
    return DosIsOpen(file) && IdentityOf(HandleOf(file), id);
}

// Compares the open file with whatever its remembered name opens now. If A is opened, renamed to B
// and a new A is made, the two indexes differ and the answer is false.
bool DosStillNamed(const DosFile& file) {
    DosFileId open;
    DWORD links = 0;
    if (!DosIsOpen(file) || !IdentityOf(HandleOf(file), open, &links) || links == 0) return false;
    // A file already marked for deletion may still be open here, but its name is on the way out,
    // so it counts as gone.
    FILE_STANDARD_INFO standard = {};
    if (GetFileInformationByHandleEx(HandleOf(file), FileStandardInfo, &standard,
                                     sizeof standard) &&
        standard.DeletePending)
        return false;
    std::wstring wide;
    if (!HostWidePath(file.hostPath, wide)) return false;
    // Asking for the attributes alone is enough to read the identity. Backup semantics let a
    // directory that took the name open too; its identity then differs.
    const HANDLE named = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    DosFileId id;
    // Wine gives no volume for a handle whose file was renamed since it
    // was opened; the index alone tells the file there.
    const bool same = IdentityOf(named, id) && id.inode == open.inode &&
                      (id.device == open.device || open.device == 0);
    CloseHandle(named);
    return same;
}

// The new file lies in the folder of besidePath, so that a later rename stays on one volume. It
// comes back open and locked, and name is a host path, not a DOS one.
bool DosCreateOwnTemporary(std::string_view besidePath, DosFile& file, std::string& name) {
    file = {};
    std::string hostPath;
    if (!ResolveDosPath(besidePath, hostPath)) return false;
    const std::string folder = HostFolderOf(hostPath);
    for (int attempt = 0; attempt < kOwnTries; ++attempt) {
        if (DosFaultHere(DosOperation::Open)) return false;
        const std::string candidate = HostJoin(folder, OwnTryName(attempt));
        const HANDLE handle = OpenHost(candidate, GENERIC_READ | GENERIC_WRITE | DELETE, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
        // Only a taken name is worth another try; any other error would meet the next name as
        // well.
        if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
        if (handle == INVALID_HANDLE_VALUE) return false;
        if (!TakeLockOf(handle)) {
            // Someone took it between our create and our lock: not ours to keep.
            CloseHandle(handle);
            continue;
        }
        Keep(file, handle, candidate);
        name = candidate;
        return true;
    }
    return false;
}

// A file whose lock is held elsewhere is in use: it stays, and the answer is false. One whose
// attributes cannot be read counts as gone.
bool HostRemoveIfLeftover(const std::string& hostPath) {
    DosFile held;
    if (DosTakeLock(hostPath, held)) {
        // Erased while the lock is still held, so nobody else can take the file between the test
        // and the erasing.
        EraseOpen(HandleOf(held), held.hostPath);
        DosClose(held);
        return true;
    }
    return AttributesOf(hostPath) == INVALID_FILE_ATTRIBUTES;
}

// The name is checked first, since EraseOpen goes by name and would otherwise hit another file
// that has taken it. The file ends up closed whether or not the erasing worked.
bool DosEraseHeld(DosFile& file) {
    const bool erased = DosStillNamed(file) && EraseOpen(HandleOf(file), file.hostPath);
    if (DosIsOpen(file)) DosClose(file);
    return erased;
}

// Opens only what exists. Reading is what LockFileEx needs; DELETE and FILE_WRITE_ATTRIBUTES are
// there for EraseOpen, which works on this handle later.
bool DosTakeLock(std::string_view path, DosFile& file) {
    file = {};
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    const HANDLE handle = OpenHost(hostPath, GENERIC_READ | DELETE | FILE_WRITE_ATTRIBUTES,
                                   OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    // Asked of the open handle and not of the name, so the answer holds for the very file that
    // gets locked, whatever happens to the name meanwhile.
    const bool regular =
        GetFileInformationByHandle(handle, &info) &&
        !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    if (!regular || !TakeLockOf(handle)) {
        CloseHandle(handle);
        return false;
    }
    Keep(file, handle, hostPath);
    return true;
}

// Finds out by creating a file, which covers access rights, a full disk and a read-only medium
// alike. The file vanishes as its handle closes, so nothing is left to erase.
DosProbe DosProbeCurrentDirectory() {
    std::string folder;
    if (!ResolveDosPath(DosCurrentDirectory(), folder)) return DosProbe::NotWritable;
    if (DosFaultHere(DosOperation::Open)) return DosProbe::NotWritable;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const HANDLE handle =
            OpenHost(HostJoin(folder, FreshOwnName()), GENERIC_READ | GENERIC_WRITE | DELETE,
                     CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
            return DosProbe::Writable;
        }
        // A taken name says nothing about writing, so another is tried; after 100 taken names the
        // answer is Unsure.
        if (GetLastError() != ERROR_FILE_EXISTS) return DosProbe::NotWritable;
    }
    return DosProbe::Unsure;
}

bool DosErase(std::string_view path) {
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    // Missing files, directories and read-only files are refused here, before the host is asked to
    // delete.
    const DWORD attributes = AttributesOf(hostPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || IsDirectory(attributes) || IsReadOnly(attributes))
        return false;
    std::wstring wide;
    return HostWidePath(hostPath, wide) && DeleteFileW(wide.c_str());
}

bool DosRename(std::string_view from, std::string_view to) {
    std::string hostFrom, hostTo;
    if (!ResolveDosPath(from, hostFrom) || !ResolveDosPath(to, hostTo)) return false;
    // A target that does not exist passes both tests; an existing plain file is replaced. The move
    // may not copy, so a rename to another volume fails.
    const DWORD attributes = AttributesOf(hostTo);
    if (IsDirectory(attributes) || IsReadOnly(attributes)) return false;
    if (DosFaultHere(DosOperation::Rename)) return false;
    std::wstring wideFrom, wideTo;
    return HostWidePath(hostFrom, wideFrom) && HostWidePath(hostTo, wideTo) &&
           MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING);
}

bool DosRenameNew(std::string_view from, std::string_view to) {
    std::string hostFrom, hostTo;
    if (!ResolveDosPath(from, hostFrom) || !ResolveDosPath(to, hostTo)) return false;
    if (DosFaultHere(DosOperation::Rename)) return false;
    std::wstring wideFrom, wideTo;
    // Without the replace flag the host itself refuses a taken name, in the same step as the move,
    // so no separate look is needed.
    return HostWidePath(hostFrom, wideFrom) && HostWidePath(hostTo, wideTo) &&
           MoveFileExW(wideFrom.c_str(), wideTo.c_str(), 0);
}

bool DosGetFileTime(const DosFile& file, DosFileTime& time) {
    if (!DosIsOpen(file)) return false;
    FILETIME written = {};
    if (!GetFileTime(HandleOf(file), nullptr, nullptr, &written)) return false;
    const int64_t ticks =
        int64_t(uint64_t(written.dwHighDateTime) << 32 | written.dwLowDateTime) - kEpochTicks;
    int64_t seconds = ticks / kTicksPerSecond;
    int64_t rest = ticks % kTicksPerSecond;
    // Division rounds towards zero, but the nanoseconds must not be negative. Half a second before
    // 1970 is -5000000 ticks: 0 seconds, rest -5000000, which becomes -1 second and 500000000 ns.
    if (rest < 0) {
        rest += kTicksPerSecond;
        --seconds;
    }
    // Both forms are filled in: the packed one for DOS, and the host's own so that DosSetFileTime
    // can put the time back to the tick.
    time.packed = DosPackHostTime(static_cast<time_t>(seconds));
    time.hostKnown = true;
    time.hostSeconds = seconds;
    time.hostNanoseconds = rest * 100;
    return true;
}

bool DosSetFileTime(const DosFile& file, const DosFileTime& time) {
    if (!DosIsOpen(file)) return false;
    int64_t seconds = time.hostSeconds;
    int64_t nanoseconds = time.hostNanoseconds;
    // The exact host time wins when it is known; otherwise the packed one is turned back, and
    // fails if it names no time.
    if (!time.hostKnown) {
        const time_t packed = DosHostTimeFromPacked(time.packed);
        if (packed == static_cast<time_t>(-1)) return false;
        seconds = packed;
        nanoseconds = 0;
    }
    // Parts of a tick are dropped: 1 second and 1234 ns give 10000000 + 12 ticks, to which the
    // distance from 1601 to 1970 is added.
    const uint64_t ticks = uint64_t(seconds * kTicksPerSecond + nanoseconds / 100 + kEpochTicks);
    FILETIME written = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // The two null pointers leave the creation and last access times as they are.
    return SetFileTime(HandleOf(file), nullptr, nullptr, &written) != 0;
}

bool DosGetAttributes(std::string_view path, uint8_t& attributes) {
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    const DWORD bits = AttributesOf(hostPath);
    if (bits == INVALID_FILE_ATTRIBUTES) return false;
    // Cleared only after the host has answered, so a failed call leaves the caller's value alone.
    attributes = 0;
    if (bits & FILE_ATTRIBUTE_DIRECTORY) attributes |= kDosDirectory;
    if (bits & FILE_ATTRIBUTE_READONLY) attributes |= kDosReadOnly;
    if (bits & FILE_ATTRIBUTE_HIDDEN) attributes |= kDosHidden;
    if (bits & FILE_ATTRIBUTE_SYSTEM) attributes |= kDosSystem;
    return true;
}

bool DosSetAttributes(std::string_view path, uint8_t attributes) {
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    const DWORD bits = AttributesOf(hostPath);
    if (bits == INVALID_FILE_ATTRIBUTES) return false;
    DWORD wanted = 0;
    if (attributes & kDosReadOnly) wanted |= FILE_ATTRIBUTE_READONLY;
    if (attributes & kDosHidden) wanted |= FILE_ATTRIBUTE_HIDDEN;
    if (attributes & kDosSystem) wanted |= FILE_ATTRIBUTE_SYSTEM;
    // The host's other bits stay as they are; a directory stays one.
    const DWORD kept = bits & ~(kDosBits | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_NORMAL);
    // With neither kept nor wanted bits this passes 0, which SetAttributesOf turns into
    // FILE_ATTRIBUTE_NORMAL.
    return SetAttributesOf(hostPath, kept | wanted);
}

// Takes one draw per byte and keeps its low 8 bits. The random device reports failure by throwing,
// which becomes false here; bytes may then be partly filled and must not be used.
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
