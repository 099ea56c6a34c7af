// The running program's own file (where the script package lives).
#pragma once

#include <string>

// The full path of the running program's executable file (on Windows as
// C:/dir/name.exe, in UTF-8).
std::string OwnExecutablePath();
