// Programs in a browser: a page cannot start one, so every start fails as
// a program that is not there does, whatever file the name leads to.
#include "host/host_process.h"

const bool kHostArgumentsAreText = false;
const char kHostNullFile[] = "/dev/null";

// Taken as a program, so that the start is tried and fails as missing.
bool HostIsProgram(const std::string&) {
    return true;
}

HostStarted HostStartProgram(const HostProgramStart&, HostProgram&) {
    return HostStarted::Missing;
}

HostWaited HostWaitProgram(const HostProgram&, int, HostExit& exit) {
    exit = {};
    return HostWaited::Failed;
}

void HostStopProgram(const HostProgram&) {}
void HostReleaseProgram(HostProgram&) {}
void HostIgnoreInterrupts(bool) {}
