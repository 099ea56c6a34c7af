// A page runs the editor on one thread: no worker can be started there.
#include "host/host_processors.h"

unsigned HostProcessorsToRunOn() {
    return 1;
}
