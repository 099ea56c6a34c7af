#include "workfile/working_file.h"

#include <cstdint>

#include "dos/dos_file.h"
#include "dos/own_temporary.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "workfile/backup_copy.h"

namespace {

constexpr size_t kNameLimit = 255;

}  // namespace

// Closes the working file when it is open, its bytes put on the disk
// first; false when either fails.
bool CloseWorkingFile() {
    if (!DosIsOpen(scriptState.workingFile)) return true;
    const bool flushed = DosFlush(scriptState.workingFile);
    return DosClose(scriptState.workingFile) && flushed;
}

// The name the command goes on with; false for an empty one, which keeps
// the previous fileName for the report.
bool TakeNewName(std::string_view name) {
    if (name.empty()) return false;
    scriptState.fileName = std::string(name.substr(0, kNameLimit));
    return true;
}

bool OpenWorkingFile(std::string_view name) {
    scriptState.backupDone = false;
    if (!CloseWorkingFile()) return false;
    if (!TakeNewName(name)) return false;
    // What a run cut off beside the file left goes first: a change it left
    // half made is put back from its note (working_change.h).
    DosRemoveOwnLeftovers(scriptState.fileName);
    return CheckOpened(
        DosTryOpen(scriptState.fileName, DosAccess::ReadWrite, scriptState.workingFile));
}

bool CheckOpened(DosOpened opened) {
    if (opened == DosOpened::InUse)
        ShowStatusLine("File " + scriptState.fileName + " is in use by another program");
    return opened == DosOpened::Opened;
}

bool RequireOpenFile() {
    if (DosIsOpen(scriptState.workingFile)) return true;
    ReportScriptError("not opened any file");
    return false;
}
