#include "workfile/backup_copy.h"

#include <algorithm>
#include <cstdint>

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/name_check.h"
#include "dos/own_temporary.h"
#include "dos/probe_writable.h"
#include "platform/heap.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/window.h"
#include "values/text_fields.h"

namespace {

constexpr uint32_t kLargestBackup = 1048576;
constexpr uint32_t kCopyBlock = 16384;
// The progress counts blocks of one byte less than are copied, so that the
// bar never runs past its end.
constexpr uint32_t kProgressBlock = 16383;

// The progress window and the screen it covers.
constexpr int kLeft = 250, kTop = 215, kRight = 380, kBottom = 265;
constexpr int kBarX = 265, kBarY = 247, kBarHeight = 7, kBarColour = 4;

// The screen under the progress window while it is shown; put back when
// the copy ends, however it ends.
struct KeptArea {
    HeapBlock buffer;
    ~KeptArea() {
        if (buffer) RestoreArea(kLeft, kTop, buffer.data());
    }
};

// The copy is written under a fresh name of its own in the backup's folder
// and takes the backup name only when it is whole and on the disk, so that a
// failed copy leaves an older backup, and every other file, as it was.
struct BackupFile {
    DosFile file;
    std::string passingName;  // host path
    bool kept = false;
    ~BackupFile() {
        if (DosIsOpen(file)) DosClose(file);
        if (!kept && !passingName.empty()) DosErase(passingName);
    }
};

bool IsSettled(const DosFileId& id) {
    for (uint8_t i = 0; i < scriptState.settledCount; ++i)
        if (scriptState.settledFiles[i] == id) return true;
    return false;
}

void DrawProgressWindow() {
    DrawWindow(kLeft, kTop, 129, 50, "Create backup");
    RaisedFrame(262, 245, 105, 10);
    FillBox(kBarX, kBarY, 0, kBarHeight, kBarColour);
}

// Copies the working file; nullptr when the copy is made, else the text of
// the failure.
const char* CopyWorkingFile() {
    if (!ProbeWritable()) return "write error";

    // Size, time and bytes all come through the handle that is open, so the
    // copy is of the file the commands work on, whatever bears its name now.
    DosFile& working = scriptState.workingFile;
    uint32_t size = 0;
    if (!DosSize(working, size) || size > kLargestBackup) return "file too big";
    const uint32_t blocks = size / kProgressBlock + 1;
    if (!DosSeek(working, 0)) return "reset file error";
    DosFileTime time;
    const bool timeRead = DosGetFileTime(working, time);

    if (HeapLargestFree() < kCopyBlock) return "not memory";
    HeapBlock copyBuffer(kCopyBlock);
    if (!copyBuffer) return "not memory";
    const uint16_t areaSize = AreaSize(kLeft, kTop, kRight, kBottom);
    if (areaSize == 0 || HeapLargestFree() < areaSize) return "not memory";
    KeptArea kept;
    kept.buffer = HeapBlock(areaSize);
    if (!kept.buffer) return "not memory";
    SaveArea(kLeft, kTop, kRight, kBottom, kept.buffer.data());

    DrawProgressWindow();

    const std::string backupName = BackupFileName(scriptState.fileName);
    DosRemoveOwnLeftovers(backupName);
    BackupFile backup;
    if (!DosCreateOwnTemporary(backupName, backup.file, backup.passingName))
        return "creating backup file error";

    uint32_t count = 0;
    for (uint32_t copied = 0; copied < size;) {
        const uint32_t wanted = std::min(kCopyBlock, size - copied);
        if (!DosRead(working, copyBuffer.data(), wanted)) return "read error";
        if (!DosWrite(backup.file, copyBuffer.data(), wanted)) return "write error";
        copied += wanted;
        ++count;
        const uint32_t percent = (count * 200 + blocks) / (2 * blocks);  // nearest
        FillBox(kBarX, kBarY, static_cast<int>(percent), kBarHeight, kBarColour);
    }

    if (!timeRead || !DosSetFileTime(backup.file, time)) return "set time file error";
    // A copy whose bytes may not have reached the disk is no copy.
    if (!DosFlush(backup.file)) return "write error";
    if (!DosRename(backup.passingName, backupName)) return "creating backup file error";
    backup.kept = true;
    DosClose(backup.file);
    // The new name lasts only once the folder is on the disk too.
    DosFlushFolder(backupName);
    return nullptr;
}

}  // namespace

std::string BackupFileName(std::string_view workingName) {
    std::string directory, name, extension;
    DosSplitPath(workingName, directory, name, extension);
    const bool isBackup = UpperText(extension) == ".BAK";
    return directory + name + (isBackup ? ".BA~" : ".BAK");
}

void SettleWorkingFile() {
    DosFileId id;
    if (!DosIdentity(scriptState.workingFile, id) || IsSettled(id)) return;
    if (scriptState.settledCount < kSettledFilesSize)
        scriptState.settledFiles[scriptState.settledCount++] = id;
}

void CreateBackup(bool quiet) {
    if (!DosIsOpen(scriptState.workingFile) || scriptState.makeBackup == 0) return;
    HidePointer();
    scriptState.backupDone = true;
    DosFileId id;
    if (DosIdentity(scriptState.workingFile, id) && IsSettled(id)) return;
    SettleWorkingFile();
    const char* failure = CopyWorkingFile();
    if (!failure) return;
    const std::string message = std::string("Can't create backup file: ") + failure;
    if (quiet) {
        ShowStatusLine(message);
    } else {
        ShowError(message);
    }
}

bool BackUpBeforeChange(bool quiet) {
    if (scriptState.backupDone) return true;
    uint32_t position = 0;
    if (!DosPosition(scriptState.workingFile, position)) return false;
    CreateBackup(quiet);
    return DosSeek(scriptState.workingFile, position);
}
