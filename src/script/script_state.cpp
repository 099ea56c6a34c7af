#include "script/script_state.h"

ScriptState scriptState = {};

int32_t TempNumber(int type) {
    switch (type) {
        case 1:
            return scriptState.tempByte;
        case 2:
            return scriptState.tempWord;
        case 3:
            return scriptState.tempShortInt;
        case 4:
            return scriptState.tempInteger;
        case 7:
            return scriptState.pointCounter;
        default:
            return scriptState.tempLongInt;
    }
}

void SetTempNumber(int type, int32_t value) {
    switch (type) {
        case 1:
            scriptState.tempByte = static_cast<uint8_t>(value);
            break;
        case 2:
            scriptState.tempWord = static_cast<uint16_t>(value);
            break;
        case 3:
            scriptState.tempShortInt = static_cast<int8_t>(value);
            break;
        case 4:
            scriptState.tempInteger = static_cast<int16_t>(value);
            break;
        default:
            scriptState.tempLongInt = value;
            break;
    }
}

void ClearRunValues() {
    scriptState.tempByte = 0;
    scriptState.tempWord = 0;
    scriptState.tempShortInt = 0;
    scriptState.tempInteger = 0;
    scriptState.tempLongInt = 0;
    scriptState.tempString.clear();
    scriptState.pointCounter = 0;
    scriptState.callDepth = 0;
}

void ResetScriptState() {
    scriptState.selectionList.Release();
    scriptState.recordEditorState.Release();
    scriptState.workingFile = {};
    scriptState.fileName.clear();
    scriptState.backupDone = false;
    scriptState.makeBackup = 0;
    scriptState.currentLine = 0;
    ClearRunValues();
    scriptState.callStack = {};
    scriptState.scriptName.clear();
    scriptState.startDirectory.clear();
}
