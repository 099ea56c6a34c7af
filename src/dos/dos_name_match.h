// The host name a name of a DOS path stands for.
#pragma once

#include <cstdint>
#include <string>

// The host name in hostFolder that name stands for: the exact name, or the
// first in byte order that differs only in the case of a to z, or else the
// first whose code page form (a UTF-8 host name as the program shows it)
// does so. The host is asked for hostName, the name in the host's own
// characters (on POSIX the name itself). Unlisted when the folder cannot be
// read.
enum class NameMatch : uint8_t { Found, Missing, Unlisted };
NameMatch MatchHostName(const std::string& hostFolder, const std::string& name,
                        const std::string& hostName, std::string& match);
