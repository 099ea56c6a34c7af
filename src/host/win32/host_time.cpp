#include "host/host_time.h"

bool HostLocalTime(time_t hostTime, struct tm& local) {
    return localtime_s(&local, &hostTime) == 0;
}
