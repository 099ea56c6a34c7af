#include "workfile/backup_copy.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/dos_volume.h"
#include "dos/name_check.h"
#include "dos/own_temporary.h"
#include "dos/probe_writable.h"
#include "platform/heap.h"
#include "platform/platform.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/window.h"
#include "values/text_fields.h"

namespace {

// The copy takes one block of the program's memory from the heap, but its
// bytes go through a window of many blocks, so that a large file takes few
// reads and writes; after each window the bar moves, the window on the
// desktop is kept up to date and a stop signal is looked for.
constexpr uint32_t kCopyBlock = 16384;
constexpr uint32_t kCopyWindow = 16 * kCopyBlock;

// The failure of a copy cut short by a stop signal; the run ends before it
// could be shown.
constexpr const char* kStopped = "stopped";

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

// The bar's width for copied bytes out of size, to the nearest pixel.
int BarWidth(uint32_t copied, uint32_t size) {
    return static_cast<int>((uint64_t{copied} * 200 + size) / (uint64_t{size} * 2));
}

// Copies the working file; nullptr when the copy is made, else the text of
// the failure.
const char* CopyWorkingFile() {
    if (!ProbeWritable()) return "write error";

    // Size, time and bytes all come through the handle that is open, so the
    // copy is of the file the commands work on, whatever bears its name now.
    // A file of 4 GiB or more has no size the commands can work with.
    DosFile& working = scriptState.workingFile;
    uint32_t size = 0;
    if (!DosSize(working, size)) return "file too big";
    // The copy has to fit on the backup's volume before it starts, so that a
    // full disk never gets half a copy; an older backup goes only once the
    // copy is whole, so its room does not count.
    const std::string backupName = WorkingBackupName(scriptState.fileName, working.hostPath);
    uint64_t room = 0;
    if (DosFreeSpace(backupName, room) && room < size) return "file too big";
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

    DosRemoveOwnLeftovers(backupName);
    BackupFile backup;
    if (!DosCreateOwnTemporary(backupName, backup.file, backup.passingName))
        return "creating backup file error";

    // Page-aligned, which the kernel copies into fastest.
    alignas(4096) static std::array<uint8_t, kCopyWindow> window;
    for (uint32_t copied = 0; copied < size;) {
        if (StopSignalWaiting()) return kStopped;
        const uint32_t wanted = std::min(kCopyWindow, size - copied);
        if (!DosRead(working, window.data(), wanted)) return "read error";
        if (!DosWrite(backup.file, window.data(), wanted)) return "write error";
        copied += wanted;
        FillBox(kBarX, kBarY, BarWidth(copied, size), kBarHeight, kBarColour);
        HostRefreshWindow();
    }
    if (StopSignalWaiting()) return kStopped;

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

std::string WorkingBackupName(const std::string& workingName, const std::string& hostPath) {
    const bool shownOnly = workingName.find('?') != std::string::npos;
    return BackupFileName(shownOnly && !hostPath.empty() ? hostPath : workingName);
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
    // A stop signal that came during the copy ends the run here, before the
    // change, with a half copy already gone.
    TakeUpStopSignal();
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
