// halvane-pack run: the author's edit-and-try loop.
#pragma once

#include <string>

// Packs the script into a temporary editor, runs it in the current
// directory with the environment as it is, removes the editor again and
// returns the editor's exit code (1 when it could not be made or started).
// An empty runner means DefaultRunner(); raw
// takes the script byte for byte, as for pack.
// The runner beside halvane-pack: halvane, on Windows halvane.exe.
std::string DefaultRunner();

int RunScriptFile(const std::string& script, const std::string& runner, bool noBackup, bool raw);
