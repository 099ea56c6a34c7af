// The interpreter's global record: everything one script run works on.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dos/dos_file.h"
#include "dos/name_check.h"
#include "platform/heap.h"
#include "values/typed_value.h"

constexpr uint32_t kSelectionListBytes = 49191;
constexpr uint32_t kRecordEditorBytes = 25815;
constexpr uint8_t kCallStackSize = 10;
// Host files whose backup this run has made or tried; more are not kept.
constexpr uint8_t kSettledFilesSize = 64;

struct CallEntry {
    uint16_t returnLine;     // the line of the call
    int32_t returnPosition;  // the working file's position at the call
};

struct ScriptState {
    DosFile workingFile;
    std::string fileName;  // as typed, given or chosen
    bool backupDone;
    uint8_t makeBackup;
    // The host files this run has backed up, tried to, or created: a second
    // backup of one would copy this run's changes over the original's copy.
    std::array<DosFileId, kSettledFilesSize> settledFiles;
    uint8_t settledCount;
    uint16_t currentLine;
    uint8_t tempByte;
    uint16_t tempWord;
    int8_t tempShortInt;
    int16_t tempInteger;
    int32_t tempLongInt;
    std::string tempString;  // at most 30 characters
    int32_t pointCounter;
    uint8_t callDepth;
    std::array<CallEntry, kCallStackSize> callStack;
    std::string scriptName;
    std::string startDirectory;  // ends in a backslash
    HeapBlock selectionList;
    HeapBlock recordEditorState;
};

extern ScriptState scriptState;

// The TempValue field of number type 1 to 5 widened to 32 bits; type 7 is
// the point counter, any other type the long integer field.
int32_t TempNumber(int type);
// Stores value, cut to the width of number type 1 to 5, in its field.
void SetTempNumber(int type, int32_t value);
// The five number fields of the TempValue as one record of slots, and
// back.
TypedSlots TempSlots();
void SetTempSlots(const TypedSlots& slots);
// Clears the TempValue fields, the point counter and the call depth, as a
// script run starts.
void ClearRunValues();
// Back to the all-zero state of a program start (closes nothing).
void ResetScriptState();
