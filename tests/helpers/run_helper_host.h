// What the stand-in program does differently on each host.
#pragma once

// Writes the host paths of the parent's open files, one a line (an empty
// file where the host cannot tell).
void WriteParentFiles(const char* path);
// Leaves the answer file read-only.
void MakeReadOnly(const char* path);
// Ends the program by the signal (on Windows as Ctrl+C ends a program,
// with the code STATUS_CONTROL_C_EXIT).
void EndBySignal(int number);
