// What the test runner does differently on each host (posix/, win32/).
#pragma once

#include <string>

// Returns once the current directory of a program that has ended can be
// removed: under wine an ended program may hold it for some milliseconds
// more. At once on POSIX.
void AwaitDirectoryReleased(const std::string& directory);
