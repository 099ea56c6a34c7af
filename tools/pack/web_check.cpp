// A page cannot start a program: in an editor packed for the web every
// start fails as a missing program does, so each 254 line is told.
#include "pack/script_checks.h"

void CheckWebPrograms(const CompiledScript& script, Findings& findings) {
    for (size_t n = 1; n <= script.Count(); ++n) {
        if (script.Command(n) != 254) continue;
        script.Add(findings, "web-program", n,
                   "254 starts a program, which an editor in a browser cannot: there it fails "
                   "as a missing program does (\"DOS error nr: 2\") and the script ends; do "
                   "the work in the script, or hand out the desktop editor for it");
    }
}
