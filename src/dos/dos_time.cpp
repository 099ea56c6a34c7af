#include "dos/dos_time.h"

#include "host/host_time.h"

namespace {

constexpr int kFirstYear = 1980;
// The year has seven bits, for 0 to 127 years after 1980.
constexpr int kLastYear = kFirstYear + 127;

}  // namespace

uint32_t DosPackTime(const DosDateTime& time) {
    // 17 May 2024 gives 44 << 9 | 5 << 5 | 17 = 0x58B1.
    const uint32_t date = (static_cast<uint32_t>(time.year - kFirstYear) & 0x7F) << 9 |
                          (static_cast<uint32_t>(time.month) & 0x0F) << 5 |
                          (static_cast<uint32_t>(time.day) & 0x1F);
    // Halving drops an odd second: 13:45:31 packs as 0x6DAF and unpacks as 13:45:30.
    const uint32_t clock = (static_cast<uint32_t>(time.hour) & 0x1F) << 11 |
                           (static_cast<uint32_t>(time.minute) & 0x3F) << 5 |
                           (static_cast<uint32_t>(time.second / 2) & 0x1F);
    return date << 16 | clock;
}

DosDateTime DosUnpackTime(uint32_t packed) {
    const uint32_t date = packed >> 16;
    const uint32_t clock = packed & 0xFFFF;
    DosDateTime time = {};
    time.year = static_cast<uint16_t>(kFirstYear + (date >> 9));
    time.month = static_cast<uint8_t>((date >> 5) & 0x0F);
    time.day = static_cast<uint8_t>(date & 0x1F);
    time.hour = static_cast<uint8_t>(clock >> 11);
    time.minute = static_cast<uint8_t>((clock >> 5) & 0x3F);
    time.second = static_cast<uint8_t>((clock & 0x1F) * 2);
    return time;
}

uint32_t DosPackHostTime(time_t hostTime) {
    struct tm local = {};
    // A failed conversion gives the earliest date, not an error.
    if (!HostLocalTime(hostTime, local)) return DosPackTime({kFirstYear, 1, 1, 0, 0, 0});
    const int year = local.tm_year + 1900;
    if (year < kFirstYear) return DosPackTime({kFirstYear, 1, 1, 0, 0, 0});
    if (year > kLastYear) return DosPackTime({kLastYear, 12, 31, 23, 59, 58});
    return DosPackTime({static_cast<uint16_t>(year), static_cast<uint8_t>(local.tm_mon + 1),
                        static_cast<uint8_t>(local.tm_mday), static_cast<uint8_t>(local.tm_hour),
                        static_cast<uint8_t>(local.tm_min), static_cast<uint8_t>(local.tm_sec)});
}

time_t DosHostTimeFromPacked(uint32_t packed) {
    const DosDateTime time = DosUnpackTime(packed);
    struct tm local = {};
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    // The packed form doesn't record daylight saving time, so mktime is left to work it out.
    local.tm_isdst = -1;
    return mktime(&local);
}
