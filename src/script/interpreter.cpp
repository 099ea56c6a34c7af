/*
 * Runs a script from its first line to its end and puts back what the run took. RunScript takes
 * the memory blocks, saves the screen under the main window and draws the window, then RunLoop
 * feeds line after line through RunLine to the command table. EndRun restores the screen and goes
 * on to ReleaseRun, while AbandonScript reaches ReleaseRun without drawing. Handlers steer the
 * loop through scriptState.currentLine, and the run struct holds what both ways out need.
 */
#include "script/interpreter.h"

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "language/line_compiler.h"
#include "script/dispatch.h"
#include "script/line_store.h"
#include "script/script_state.h"
#include "script/script_version.h"
#include "script/status_area.h"
#include "script/swap_file.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/report_boxes.h"
#include "ui/screen.h"
#include "ui/window.h"
#include "values/number_scan.h"
#include "values/number_text.h"
#include "values/text_fields.h"

namespace {

constexpr int kMainX = 30, kMainY = 140, kMainW = 580, kMainH = 200;

}  // namespace

static struct {
    // Set only once all blocks are held and cleared by ReleaseRun, so AbandonScript does nothing
    // before a run or after one.
    bool running = false;
    CommandTable commands;
    bool stopRequested = false;
    std::string savedDirectory;
    HeapBlock mainArea;  // the screen under the main window, when not swapped out
    uint32_t mainAreaSize = 0;
} run = {};

std::string MainWindowTitle(const std::string& scriptName) {
    return "Script Halvane [" + scriptName + "]";
}

// One line: comment, error or command. False when the script is to end.
static bool RunLine() {
    std::string args = GetLine(scriptState.currentLine);
    std::string first = TakeField(args);
    if (first == kCommentForm) {
        if (!args.empty() && args[0] == ';') args.erase(0, 1);
        ShowStatusLine(args);
        return true;
    }
    if (first == kErrorForm) {
        ReportScriptError("Not defined function in line: " + NumberText(scriptState.currentLine) +
                          " " + args);
        return false;
    }
    return DispatchCommand(run.commands, ParseCommandNumber(first), args);
}

static void RunLoop() {
    run.stopRequested = false;
    ClearRunValues();
    scriptState.currentLine = 1;  // the loaded script starts at its first line
    while (!run.stopRequested) {
        if (!RunLine()) run.stopRequested = true;
        // Counted in 32 bits: after line 65535 the 16-bit line number would
        // wrap to 0 and the run would go on at a line that does not exist.
        const uint32_t next = uint32_t(scriptState.currentLine) + 1;
        // A waiting key is taken whatever it is, so other keys found here between lines are
        // dropped; only Esc brings the question.
        if (KeyAvailable() && GetKey() == kKeyEsc && AskYesNo("Are you sure exit?"))
            run.stopRequested = true;
        if (next > lineStore.lineCount)
            run.stopRequested = true;
        else
            scriptState.currentLine = uint16_t(next);
    }
}

// Gives back what the run took; the screen is left to the caller.
static void ReleaseRun() {
    scriptState.recordEditorState.Release();
    scriptState.selectionList.Release();
    Clear();
    DosChangeDirectory(run.savedDirectory);
    run.running = false;
}

// The game file's bytes go on the disk before the run ends.
static void CloseWorkingFile() {
    if (!DosIsOpen(scriptState.workingFile)) return;
    DosFlush(scriptState.workingFile);
    DosClose(scriptState.workingFile);
}

static void EndRun() {
    HidePointer();
    CloseWorkingFile();
    // The saved screen is either in the swap file or still in run.mainArea; a swapped one must be
    // read back into the block before it can be drawn.
    if (AreaInSwapFile()) {
        if (SwapInArea(run.mainAreaSize, run.mainArea)) {
            RestoreArea(kMainX, kMainY, run.mainArea.data());
        } else {
            ShowError("Can't load data from the swap file!");
        }
    } else if (run.mainArea) {
        RestoreArea(kMainX, kMainY, run.mainArea.data());
    }
    run.mainArea.Release();
    ReleaseRun();
}

void RunScript(CommandTable commands, std::string argument, uint8_t backupSwitch) {
    HidePointer();
    run.commands = commands;
    scriptState.makeBackup = backupSwitch;
    run.savedDirectory = DosCurrentDirectory();
    TakeField(argument);
    scriptState.scriptName = argument;
    scriptState.startDirectory = DosCurrentDirectory();
    // A root such as "C:\" already ends in a backslash, while "C:\GAME" gets one, so a file name
    // can follow directly.
    if (scriptState.startDirectory.empty() || scriptState.startDirectory.back() != '\\')
        scriptState.startDirectory += '\\';
    HidePointer();
    // Each block is checked against the largest free piece before it is taken, and a failing check
    // gives back the blocks taken before it.
    if (HeapLargestFree() < kSelectionListBytes) {
        Clear();
        ReportNoMemory();
        return;
    }
    scriptState.selectionList = HeapBlock(kSelectionListBytes);
    if (HeapLargestFree() < kRecordEditorBytes) {
        Clear();
        scriptState.selectionList.Release();
        ReportNoMemory();
        return;
    }
    scriptState.recordEditorState = HeapBlock(kRecordEditorBytes);
    // The area is given by its corners, here 30, 140 and 610, 340, not by width and height.
    run.mainAreaSize = AreaSize(kMainX, kMainY, kMainX + kMainW, kMainY + kMainH);
    if (run.mainAreaSize > HeapLargestFree()) {
        scriptState.recordEditorState.Release();
        scriptState.selectionList.Release();
        Clear();
        ReportNoMemory();
        return;
    }
    run.mainArea = HeapBlock(run.mainAreaSize);
    SaveArea(kMainX, kMainY, kMainX + kMainW, kMainY + kMainH, run.mainArea.data());
    run.running = true;
    SwapOutArea(run.mainArea);
    HidePointer();
    DrawWindow(kMainX, kMainY, kMainW, kMainH, MainWindowTitle(scriptState.scriptName));
    DrawStatusArea();
    // A no skips only the loop; EndRun still has to put back the screen and free the blocks.
    if (ScriptVersion() <= 2 ||
        AskYesNo(
            "This script was created in early version of KAV.|Do you want continue this script?"))
        RunLoop();
    EndRun();
}

void AbandonScript() {
    if (!run.running) return;
    CloseWorkingFile();
    DiscardSwapFile();
    run.mainArea.Release();
    ReleaseRun();
}
