#include "host/host_processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

unsigned HostProcessorsToRunOn() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(std::max(CPU_COUNT(&set), 1));
    return std::max(std::thread::hardware_concurrency(), 1u);
}
