// The host's environment, in UTF-8, and its temporary directory.
#pragma once

#include <string>
#include <vector>

// A variable's value by its name in upper case (on POSIX the one spelt in
// upper case wins, else the first that matches in upper case; Windows
// compares names without regard to case itself).
bool HostGetEnv(const std::string& upperName, std::string& value);
// The whole environment as "NAME=value" lines.
std::vector<std::string> HostEnvironment();
// The host path of the host's temporary directory: TMPDIR when it holds a
// host path, else /tmp; on Windows GetTempPathW's, without its last "/".
std::string HostTempDirectory();
