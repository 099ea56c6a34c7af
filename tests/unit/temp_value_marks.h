// Marks every TempValue field, so that a command that touches the wrong one
// shows.
#pragma once

#include <cstdint>

#include "script/script_state.h"

inline void MarkTempValue() {
    scriptState.tempByte = 0xA5;
    scriptState.tempWord = 0xA5A5;
    scriptState.tempShortInt = -91;
    scriptState.tempInteger = -23131;
    scriptState.tempLongInt = -1515870811;
    scriptState.tempString = "marked";
}

// The mark of the number field of type 1 to 5.
inline int64_t MarkedNumber(int type) {
    const int64_t marks[] = {0xA5, 0xA5A5, -91, -23131, -1515870811};
    return marks[type - 1];
}
