// The groups of checks that CheckScript runs over a compiled script, one
// file each.
#pragma once

#include <string>

#include "pack/check_report.h"
#include "pack/compiled_script.h"

// Jumps and calls to labels no line defines, labels defined twice, menu
// actions that run on into the next, an empty last line the run reaches
// (flow_check.cpp).
void CheckFlow(const CompiledScript& script, Findings& findings);
// Lists in the script (menus and the lists of list fields) and, with a
// directory, the lists that 155 lines read from list files beside the
// script (list_lines_check.cpp).
void CheckLists(const CompiledScript& script, const std::string& directory, Findings& findings);
// Fields and record names that lie past their record (record_check.cpp).
void CheckRecords(const CompiledScript& script, Findings& findings);
// Numbers the runner reads otherwise than they look, and arguments that
// fail every time they run (number_check.cpp).
void CheckNumbers(const CompiledScript& script, Findings& findings);
// Each use of an extension (extension_check.cpp).
void CheckExtensions(const CompiledScript& script, Findings& findings);
// Each command 254, which an editor in a browser cannot run
// (web_check.cpp).
void CheckWebPrograms(const CompiledScript& script, Findings& findings);
