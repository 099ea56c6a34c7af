// The runner: runs the script package appended to its own executable.
// Command-line arguments change nothing.
#include "startup/main_sequence.h"
#include "startup/package_reader.h"

int main() {
    return RunMainSequence(OwnExecutablePath());
}
