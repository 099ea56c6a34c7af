// In a browser the package is no executable's tail: the page writes it
// into the file system at a fixed place before the runner starts.
#include "host/own_executable.h"

#include "host/web/web_files.h"

std::string OwnExecutablePath() {
    return kWebPackagePath;
}
