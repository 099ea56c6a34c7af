#include "commands/program_commands.h"

#include "workfile/program_runner.h"

int CmdRunProgram(std::string& args) {
    return RunProgram(args);
}
