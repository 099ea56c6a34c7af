// Files by handle, on DOS paths (see dos_path.h). Every operation gives
// plain success or failure; no caller tells one host error from another.
//
// A read-only file cannot be opened for writing, replaced by a create or
// erased, as under DOS: on POSIX the attribute is the owner's write
// permission and holds also for root; on Windows it is the file's own
// attribute. On Windows files are opened sharing reading and erasing with
// other programs, and writing too while they are open for reading only; a
// file another program holds without sharing fails to open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Attribute bits of files and directory entries.
constexpr uint8_t kDosReadOnly = 0x01;
constexpr uint8_t kDosHidden = 0x02;
constexpr uint8_t kDosSystem = 0x04;
constexpr uint8_t kDosVolume = 0x08;
constexpr uint8_t kDosDirectory = 0x10;
constexpr uint8_t kDosArchive = 0x20;

enum class DosAccess : uint8_t { ReadOnly, ReadWrite };

// An open file; descriptor is the host's file (host/host_file.h: the file
// descriptor on POSIX, the HANDLE on Windows), -1 while closed. hostPath is
// the host name it was opened or created under, and openedDevice and
// openedIndex which host file it was then (both 0 when the host could not
// tell), so that one look at the name tells whether it still leads there.
// position is the host file's position as the services below last left it,
// -1 when they do not know it: every move of it goes through them, so that
// a write at the position need not ask the host where it is.
struct DosFile {
    intptr_t descriptor = -1;
    std::string hostPath;
    uint64_t openedDevice = 0;
    uint64_t openedIndex = 0;
    int64_t position = -1;
};

// A file's modification time: the packed date and time, and the host time
// it was read from, so that a copy can carry its source's time exactly.
struct DosFileTime {
    uint32_t packed = 0;
    bool hostKnown = false;
    int64_t hostSeconds = 0;
    int64_t hostNanoseconds = 0;
};

inline bool DosIsOpen(const DosFile& file) {
    return file.descriptor >= 0;
}

// How an open ended: InUse when another program holds the file.
enum class DosOpened : uint8_t { Opened, InUse, Failed };

// Opens an existing regular file at position 0, never waiting: a
// directory, a device, a pipe or a socket does not open. A file open for
// reading and writing is held until it is closed: another runner does not
// open it for writing too, nor on Windows any other program (host_file.h).
DosOpened DosTryOpen(std::string_view path, DosAccess access, DosFile& file);
bool DosOpen(std::string_view path, DosAccess access, DosFile& file);
// Makes an empty regular file open for reading and writing and held as an
// open one is, replacing one of that name unless it is read-only or held.
DosOpened DosTryCreate(std::string_view path, DosFile& file);
bool DosCreate(std::string_view path, DosFile& file);

// Makes a new empty file open for reading and writing; fails when anything
// of that name is there already, a link included.
bool DosCreateNew(std::string_view path, DosFile& file);

// Reads up to count bytes; done gets how many were read (fewer at the end).
bool DosRead(DosFile& file, void* buffer, uint32_t count, uint32_t& done);
// Reads exactly count bytes; fewer is a failure (the buffer may be partly
// filled).
bool DosRead(DosFile& file, void* buffer, uint32_t count);
// Reads up to count bytes at a place in one call, the position kept; done
// gets how many were read, fewer only where the file ends.
bool DosReadAt(DosFile& file, uint32_t place, void* buffer, uint32_t count, uint32_t& done);
bool DosWrite(DosFile& file, const void* buffer, uint32_t count, uint32_t& done);
// Writes exactly count bytes; fewer is a failure.
bool DosWrite(DosFile& file, const void* buffer, uint32_t count);

// Moves to an absolute byte position; positions past the end are accepted.
bool DosSeek(DosFile& file, uint32_t position);
bool DosPosition(const DosFile& file, uint32_t& position);
// The size in bytes; the position stays. Fails for files of 4 GiB and more.
bool DosSize(const DosFile& file, uint32_t& size);
// True when the position is at or past the size, and when either cannot be
// read, so that reading loops end.
bool DosEof(const DosFile& file);
// Closes the file and marks it closed; closing a closed file fails.
bool DosClose(DosFile& file);

// Cuts or extends the file to size bytes; the position stays.
bool DosTruncate(DosFile& file, uint32_t size);
// Puts the file's bytes on the disk (fsync, FlushFileBuffers); true for a
// file the host cannot flush.
bool DosFlush(DosFile& file);
// Puts the directory entries of the folder that holds path on the disk, so
// that a rename or a create in it lasts. Windows keeps a folder's entries
// with the file system's own log: there it only checks that the folder is
// there.
bool DosFlushFolder(std::string_view path);

// Removes a file (not a directory); a read-only file is not removed.
bool DosErase(std::string_view path);

// Gives the file from the name to, replacing a file of that name in one
// step. A file of the runner's own (own_temporary.h) given a name of
// another kind loses its mark with it; false when that fails.
bool DosRename(std::string_view from, std::string_view to);
// Gives the file from the name to only when nothing bears that name yet,
// as DosRename does otherwise.
bool DosRenameNew(std::string_view from, std::string_view to);

bool DosGetFileTime(const DosFile& file, DosFileTime& time);
// Sets the modification time: the host time when it is known, else the
// packed one. Set it after the last write.
bool DosSetFileTime(const DosFile& file, const DosFileTime& time);

// POSIX: read-only follows the owner's write permission; hidden, system and
// the other bits have no host form and are accepted and ignored. Windows:
// read-only, hidden and system are the file's own attributes; the archive
// bit is left to the host.
bool DosGetAttributes(std::string_view path, uint8_t& attributes);
bool DosSetAttributes(std::string_view path, uint8_t attributes);
