// The point counter commands: set the counter and add to it.
#pragma once

#include <string>

// Command 175: the point counter becomes the number in args. False after a
// number that cannot be read, reported as a script error; the counter is
// then unchanged.
int CmdInitPoint(std::string& args);
// Command 176: adds the number in args (it may be negative) to the point
// counter, wrapping around in 32 bits. Failure as for command 175.
int CmdIncPoint(std::string& args);
