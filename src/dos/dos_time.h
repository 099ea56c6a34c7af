// The packed date and time of directory entries: the date in the high word
// (years from 1980, month, day), the time in the low word (hours, minutes,
// seconds in steps of two).
#pragma once

#include <cstdint>
#include <ctime>

struct DosDateTime {
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
};

uint32_t DosPackTime(const DosDateTime& time);
DosDateTime DosUnpackTime(uint32_t packed);
// A host time in local time, packed; times outside 1980 to 2107 are held at
// the nearest end of that range.
uint32_t DosPackHostTime(time_t hostTime);
// The host time a packed value stands for, in local time.
time_t DosHostTimeFromPacked(uint32_t packed);
