// What the write and fill commands share: their result codes with the
// texts they are reported with, and the start of a change.
#pragma once

#include <cstdint>
#include <string_view>

enum class WriteCode : uint8_t {
    Done = 0,
    NotOpen = 1,          // "not opened any file" has been reported already
    NeedValue = 2,        // "need value to write"
    ConversionError = 3,  // "conversion error"
    ReadError = 4,        // "read error"
    WriteError = 5,       // "write error"
    UserBreak = 6,        // "user break"
};

// The text a code is reported with; empty for Done and NotOpen.
std::string_view WriteCodeText(WriteCode code);
// Reports a code that has a text as a script error; returns the code as
// the handler's result.
int ReportWriteCode(WriteCode code);

// The working file must be open (else the not-open report, NotOpen). Then
// the step before the first change (BackUpBeforeChange, quietly: a failed
// backup only shows in the status area); ReadError when the position
// cannot be taken or restored.
WriteCode PrepareWrite();
