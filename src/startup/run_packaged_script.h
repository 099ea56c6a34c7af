// The run step: find, check and load the script package, then run it.
#pragma once

#include <string>

// exePath is the file that carries the package (the program's own file).
void RunPackagedScript(const std::string& exePath);
