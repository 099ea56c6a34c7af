// Where the package lives: the running program's own file.
#pragma once

#include <string>

// The full path of the running program's executable file.
std::string OwnExecutablePath();
