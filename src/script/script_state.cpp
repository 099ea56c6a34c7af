#include "script/script_state.h"

ScriptState scriptState = {};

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
