// The host's files: the few primitives each host gives (posix/, win32/),
// on host paths in the program's form (see host_path.h). Each one succeeds
// or fails and nothing more; the rules over them (read-only, the runner's
// own temporary files, the name check, the fault seam) are the DOS
// services' and written once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An open host file: the file descriptor on POSIX, the HANDLE on Windows;
// kNoHostFile stands for none.
using HostFile = intptr_t;
constexpr HostFile kNoHostFile = -1;

enum class HostAccess : uint8_t { Read, ReadWrite };

// How an open ended: InUse when another program holds the file (below).
enum class HostOpened : uint8_t { Opened, InUse, Failed };

// Opens an existing regular file at position 0, never waiting: anything
// else (a directory, a device, a pipe, a socket) fails. A file opened for
// reading and writing is held while it is open, so that no second writer
// opens it: on POSIX by a lock taken without waiting (flock; a file system
// without locks opens it unheld), on Windows by sharing it for reading
// and erasing only, so that a program that has it open for writing
// refuses us as we refuse it. A file opened for reading only is shared
// with everyone. On Windows no device (CON, NUL) opens as a file.
HostOpened HostOpen(const std::string& path, HostAccess access, HostFile& file);
// Makes an empty regular file open for reading and writing and held, as
// HostOpen holds it, replacing a file of that name (on Windows a hidden
// or system one too, which the host would refuse); a file another program
// holds keeps its bytes.
HostOpened HostCreate(const std::string& path, HostFile& file);
// Makes a new empty file open for reading and writing, never through a
// link: Taken when anything bears the name already. An own file is one of
// the runner's own temporary files: it can be erased while it is open
// (HostEraseOpen), and it is made with a mark that other programs do not
// give a file, so that a leftover can be proved the runner's: on POSIX
// the sticky bit, which means nothing on a regular file, on Windows the
// hidden and system attributes.
enum class HostMade : uint8_t { Made, Taken, Failed };
enum class HostNewFile : uint8_t { Plain, Own };
HostMade HostCreateNew(const std::string& path, HostNewFile kind, HostFile& file);
// True while the file carries the mark own files are made with.
bool HostOwnMarked(HostFile file);
// Takes that mark from the file a name leads to, so that it shows as any
// other file does; on Windows a read-only file keeps it, as its hidden
// and system attributes are then ones its maker set (the swap file's).
bool HostUnmark(const std::string& path);
// Opens an existing regular file for reading, never through a link, so
// that it can be locked and erased while it is open. On Windows it fails
// while any program has the file open for writing.
bool HostOpenToErase(const std::string& path, HostFile& file);
// Takes the file's lock without waiting: flock on POSIX, on Windows one
// byte far past any data, so that the lock never stands in the way of a
// read or a write. False when another holds it.
bool HostLock(HostFile file);

// One read or write of at most count bytes at the file's position, which
// may do fewer; false on a host error.
bool HostRead(HostFile file, uint8_t* bytes, uint32_t count, uint32_t& got);
bool HostWrite(HostFile file, const uint8_t* bytes, uint32_t count, uint32_t& put);
// One read of at most count bytes at the place given, which leaves the
// file's position where it was.
bool HostReadAt(HostFile file, uint64_t place, uint8_t* bytes, uint32_t count, uint32_t& got);
// The same for several threads reading one file at once: the file's
// position is not kept (on Windows it is left where a read ended).
bool HostReadAtConcurrently(HostFile file, uint64_t offset, uint8_t* bytes, uint32_t count,
                            uint32_t& got);
// The size of the reads with which a long run of them costs least: on
// POSIX a small one, whose buffer has few pages to fault in and stays in
// the processor's cache, on Windows a larger one, as each read costs much
// more there (under wine above all).
extern const uint32_t kHostLongRead;
bool HostSeek(HostFile file, uint64_t position);
bool HostPosition(HostFile file, uint64_t& position);
bool HostSize(HostFile file, uint64_t& size);
// Cuts or extends the file; the position stays.
bool HostTruncate(HostFile file, uint64_t size);
// Puts the file's bytes on the disk; true for a file the host has nothing
// to flush for.
bool HostFlush(HostFile file);
bool HostClose(HostFile file);
// Puts a folder's entries on the disk. Windows keeps them with the file
// system's own log: there it only checks that the folder is there.
bool HostFlushFolder(const std::string& folder);

// Which host file a file is: the device and inode (on Windows the volume's
// serial number and the file's index), with its count of names and
// whether it is being erased (Windows erases a file when its last handle
// closes). The device is 0 where the host cannot tell it: wine gives no
// volume for a handle whose file was renamed since it was opened.
struct HostFileId {
    uint64_t device = 0;
    uint64_t index = 0;
    uint32_t links = 0;
    bool erasing = false;
};
bool HostIdentity(HostFile file, HostFileId& id);
// The identity of what a name leads to, through links.
bool HostNamedIdentity(const std::string& path, HostFileId& id);

// The host's attributes of a file. A regular file is a plain one (POSIX:
// no directory, link, device or pipe; Windows: anything but a folder).
// Read-only is the owner's missing write permission on POSIX; hidden and
// system are Windows's own and never set on POSIX.
struct HostAttributes {
    bool directory = false;
    bool regular = false;
    bool readOnly = false;
    bool hidden = false;
    bool system = false;
};
// Of what a name leads to, through links (on Windows of the name itself).
bool HostGetAttributes(const std::string& path, HostAttributes& attributes);
// Of the name itself, a link not followed.
bool HostEntryAttributes(const std::string& path, HostAttributes& attributes);
bool HostFileAttributes(HostFile file, HostAttributes& attributes);
// Sets read-only (on POSIX the write permissions, given back as new files
// get them), hidden and system (Windows only); the rest stays.
bool HostSetAttributes(const std::string& path, const HostAttributes& attributes);

// A modification time: seconds from 1970 and the nanoseconds past them.
struct HostTime {
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
};
bool HostGetWriteTime(HostFile file, HostTime& time);
bool HostSetWriteTime(HostFile file, const HostTime& time);

// A folder entry by its host path, through a link where it leads anywhere:
// its attributes (on POSIX a name that begins with "." is hidden, as the
// host's users take it), time and size.
struct HostEntry {
    HostAttributes attributes;
    HostTime written;
    uint64_t size = 0;
};
bool HostEntryInfo(const std::string& path, HostEntry& entry);

// Removes a name that is no directory.
bool HostRemove(const std::string& path);
// Erases a file open as erasable by its name, read-only or not.
bool HostEraseOpen(HostFile file, const std::string& path);
// Gives the file from the name to; with replace a file of that name is
// replaced in one step, without it the rename fails when the name is taken.
bool HostRename(const std::string& from, const std::string& to, bool replace);

// Whether files can be made in folder, leaving none: on POSIX the host is
// asked whether the folder takes new files (a folder that has no room
// left passes), on Windows a file under name is made that goes when its
// handle closes. Unsupported when the host cannot tell.
enum class HostNameless : uint8_t { Made, Taken, Refused, Unsupported };
HostNameless HostTryNameless(const std::string& folder, const std::string& name);

// Fills bytes with the host's noise for fresh names; false when it has
// none to give.
bool HostNoise(uint8_t* bytes, size_t count);
