// Runs the compiled script in the main window, line after line.
#pragma once

#include <cstdint>
#include <string>

#include "script/dispatch.h"

// commands: the handler of each command number. argument: 0xFF followed by
// the script's name (the program's own path, shortened); backupSwitch
// becomes makeBackup.
void RunScript(CommandTable commands, std::string argument, uint8_t backupSwitch);
// The main window's title for a script name.
std::string MainWindowTitle(const std::string& scriptName);
// Ends a running script without drawing anything (the window was closed or
// the run was cut off): the working file closed, the swap file removed,
// blocks and lines given back, the directory restored.
void AbandonScript();
