#include "host/pack_run.h"

#include <unistd.h>

#include <cstdlib>

// A fresh directory of our own for the temporary editor.
std::string MakeRunDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/halvane-run-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}
