/*
 * Holds the one global record of a run and moves numbers between its separate temp fields and a
 * TypedSlots value, so that SlotValue and SetSlotValue alone deal with the number types.
 * ClearRunValues empties what a run works out as it goes; ResetScriptState calls it and clears the
 * files, names and blocks too.
 */
#include "script/script_state.h"

ScriptState scriptState = {};

namespace {

// Codes that are not number types 1 to 5 use the long integer field.
int NumberField(int type) {
    return TypeWidth(type) > 0 ? type : static_cast<int>(ValueType::LongInt);
}

}  // namespace

int32_t TempNumber(int type) {
    if (type == static_cast<int>(ValueType::Point)) return scriptState.pointCounter;
    return SlotValue(NumberField(type), TempSlots());
}

void SetTempNumber(int type, int32_t value) {
    // Starts from the present fields, so that the four slots not written go back unchanged.
    TypedSlots slots = TempSlots();
    SetSlotValue(NumberField(type), slots, value);
    SetTempSlots(slots);
}

TypedSlots TempSlots() {
    return {scriptState.tempByte, scriptState.tempWord, scriptState.tempShortInt,
            scriptState.tempInteger, scriptState.tempLongInt};
}

void SetTempSlots(const TypedSlots& slots) {
    scriptState.tempByte = slots.byteValue;
    scriptState.tempWord = slots.wordValue;
    scriptState.tempShortInt = slots.shortIntValue;
    scriptState.tempInteger = slots.integerValue;
    scriptState.tempLongInt = slots.longIntValue;
}

void ClearRunValues() {
    SetTempSlots({});
    scriptState.tempString.clear();
    scriptState.pointCounter = 0;
    // Depth 0 is enough: a return reads only the entry below callDepth, so old entries are not
    // reached.
    scriptState.callDepth = 0;
}

void ResetScriptState() {
    scriptState.selectionList.Release();
    scriptState.recordEditorState.Release();
    scriptState.workingFile = {};
    scriptState.fileName.clear();
    scriptState.backupDone = false;
    scriptState.makeBackup = 0;
    scriptState.settledFiles = {};
    scriptState.settledCount = 0;
    scriptState.currentLine = 0;
    ClearRunValues();
    scriptState.callStack = {};
    scriptState.scriptName.clear();
    scriptState.startDirectory.clear();
}
