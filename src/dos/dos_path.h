// DOS paths on the host: drives, current directories and the matching of
// names without regard to letter case.
//
// A DOS path may begin with a drive letter and ":"; "\" and "/" both
// separate directories. The setting HALVANE_DRIVES maps letters to host
// directories ("C=/;D=/mnt/games", on Windows "D=E:\games"); without it,
// on POSIX C: is the host's root directory and the only drive, on Windows
// every drive the host has is its own letter at its own root. A host path
// is not taken through a drive (TEMP values and the program's own path
// arrive that way): on POSIX one that begins with "/", on Windows a drive,
// ":" and "/" ("C:/Users/ann"; "C:\GAMES" is a DOS path). Its names are
// matched like any other.
//
// Names are the host's, kept whole: no DOS length limit cuts them. On POSIX
// they are bytes and only the letters a to z and A to Z are taken as the
// same; on Windows the host's UTF-16 names are UTF-8 here, matched without
// regard to case by the host itself, and a DOS path's names, the script's
// code page 852, reach the host as the characters they stand for.
#pragma once

#include <string>
#include <string_view>

// The listings kept for the matching (HostFolderNames, DosPathsDropListings).
#include "dos/dos_folder_listings.h"

// Reads HALVANE_DRIVES and the host's current directory. Runs by itself on
// first use; calling it again starts afresh (tests).
void DosPathsStartup();

// The host path of a DOS path. Each name is matched against the host
// directory: the exact name when it exists, otherwise the one that differs
// only in letter case (the first in byte order when several do), otherwise
// the name as written (on Windows in the host's characters), so a new file
// can be made under it. False when the
// drive is not mapped, ".." climbs above a drive's root, or the path holds
// a zero byte (which names no file).
bool ResolveDosPath(std::string_view dosPath, std::string& hostPath);

// The DOS form of a host path ("C:\home\ann"), through the drive whose root
// holds it; a host path that no drive holds comes back as it is.
std::string HostToDosPath(std::string_view hostPath);
// A host path as the host's own users write it, for showing: as it is on
// POSIX, with backslashes on Windows ("C:\Games\EDITOR.EXE"); each name in
// the program's code page, as listings show it.
std::string HostShownPath(std::string_view hostPath);

// The current directory of a drive (0 = current drive, 1 = A:, 3 = C:) in
// DOS form, always ending in "\" ("C:\", "C:\home\ann\games\"); host letter
// case kept. Empty for a drive that is not mapped.
std::string DosCurrentDirectory(int drive = 0);
// The letter of the current drive, 'A' to 'Z'.
char DosCurrentDrive();

// Changes the current directory of the path's drive and selects that drive.
// "D:" alone only selects the drive, which fails when its root is not a
// reachable directory. A host path selects the drive that holds it.
bool DosChangeDirectory(std::string_view path);

// Whether a host directory is the host's root or the root of a drive.
bool DosIsRootDirectory(std::string_view hostPath);

// Splits a path into its directory (up to and including the last "\", "/"
// or drive colon; empty when there is none), the name and the extension
// (from the last dot of the last part, with the dot). A leading dot belongs
// to the name, so a host name like ".profile" has no extension; "." and ".."
// are names.
void DosSplitPath(std::string_view path, std::string& directory, std::string& name,
                  std::string& extension);
