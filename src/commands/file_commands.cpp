#include "commands/file_commands.h"

#include <cstdint>

#include "dos/dos_file.h"
#include "dos/own_temporary.h"
#include "script/script_state.h"
#include "ui/file_selector.h"
#include "ui/input_dialog.h"
#include "ui/message_box.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "workfile/backup_copy.h"
#include "workfile/working_file.h"

namespace {

constexpr int kAskWidth = 340;
constexpr size_t kNameLimit = 255;

// Field 1 of commands 10 and 12: the name itself, or "<?>" and the prompt
// to ask it with (defaultPrompt when the prompt is empty). Cancelling the
// question gives an empty name.
std::string TakeFileName(std::string& args, std::string_view defaultPrompt) {
    std::string name = TrimSpaces(TakeField(args));
    if (name != kAskMarker) return name;
    std::string prompt = TrimSpaces(TakeField(args));
    if (prompt.empty()) prompt = defaultPrompt;
    std::string answer;
    AskTextBlank(answer, kAskWidth, prompt);
    if (answer.size() > kNameLimit) answer.resize(kNameLimit);
    return answer;
}

}  // namespace

int CmdOpenFile(std::string& args) {
    scriptState.backupDone = false;
    if (!CloseWorkingFile()) return 0;
    return OpenWorkingFile(TakeFileName(args, "Type a file name")) ? 1 : 0;
}

int CmdSelectFile(std::string& args) {
    scriptState.backupDone = false;
    scriptState.fileName = TrimSpaces(TakeField(args));
    const std::string chosen = FileSelector(scriptState.fileName);
    if (chosen.empty()) return 1;
    return OpenWorkingFile(chosen) ? 0 : 2;
}

int CmdCreateFile(std::string& args) {
    scriptState.backupDone = true;
    if (!CloseWorkingFile()) return 0;
    if (!TakeNewName(TakeFileName(args, "Type a file name to create"))) return 0;
    // A change a cut-off run left half made is put back before the file is
    // replaced, so that its note never lands on the new file later.
    DosRemoveOwnLeftovers(scriptState.fileName);
    DosFile& file = scriptState.workingFile;
    const DosOpened existing = DosTryOpen(scriptState.fileName, DosAccess::ReadWrite, file);
    if (existing == DosOpened::InUse) {
        // Held by another program: neither asked about nor replaced.
        CheckOpened(existing);
        return 0;
    }
    if (existing == DosOpened::Opened) {
        // Refused: the existing file stays open; the script ends anyway.
        if (!AskYesNo("File " + scriptState.fileName + " already exists!|Overwrite?")) return 0;
        if (!DosClose(file)) return 0;
    }
    if (!CheckOpened(DosTryCreate(scriptState.fileName, file))) return 0;
    // What the run makes here is no original to back up later.
    SettleWorkingFile();
    return 1;
}

int CmdFileSize(std::string&) {
    uint32_t size = 0;
    if (!DosSize(scriptState.workingFile, size)) return 0;
    if (size > static_cast<uint32_t>(INT32_MAX)) return 0;
    scriptState.tempLongInt = static_cast<int32_t>(size);
    return 1;
}
