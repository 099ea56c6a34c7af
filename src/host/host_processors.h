// How many processors the program may run on.
#pragma once

// The processors this process may run on (its affinity, as taskset sets
// it), at least 1; the host's count when the affinity cannot be read.
unsigned HostProcessorsToRunOn();
