// halvane-pack run: the author's edit-and-try loop.
#pragma once

#include <string>

// Packs the script into a temporary editor, runs it in the current
// directory with the environment as it is, removes the editor again and
// returns the editor's exit code (1 when it could not be made or started).
// An empty runner means the 'halvane' program beside halvane-pack; raw
// takes the script byte for byte, as for pack.
int RunScriptFile(const std::string& script, const std::string& runner, bool noBackup, bool raw);
