// Command 155: a menu of a list read from a list file.
#pragma once

#include <string>

// The fields are the list file's name and the label. Reads the list, lets
// the user choose and puts the chosen value into the TempValue field of the
// list's type. 0 when the list could not be read (already reported) or is
// empty, which ends the script; 1 otherwise.
int CmdLoadList(std::string& args);
