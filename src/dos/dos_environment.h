// Environment lookup. Names are compared in upper case.
//
// "TEMP" names the directory of the temporary files. Its value is used as a
// host path (on Windows in the program's form, "C:/Users/ann/Temp") and no
// DOS length limit cuts it. When it is not set or empty,
// the host's temporary directory (TMPDIR, else /tmp; on Windows the one
// GetTempPathW names) stands in, in DOS form,
// and started programs get TEMP set to that directory, so the runner and
// its programs agree on where the swap files lie. A program that answers
// gets a folder of its own inside it instead (program_temp.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The value of a variable, or empty text; values other than TEMP are cut to
// 255 characters.
std::string DosGetEnv(std::string_view name);
// The environment ("NAME=value") a started program gets: the runner's own,
// with TEMP set to temp, a host path given in the host's own form (and TMP
// too when the runner has it), or when none is given and TEMP is not set
// or empty to the host's temporary directory.
std::vector<std::string> ChildEnvironment(std::string_view temp = {});
