// The command table: which handler runs each command number and what its
// result does to the interpreter loop. It sits at the top of the command
// layer, so that it alone names every handler; the start-up hands it to
// the interpreter.
#pragma once

#include "script/dispatch.h"

CommandTable ScriptCommands();
