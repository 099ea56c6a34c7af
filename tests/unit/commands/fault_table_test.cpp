// Every file operation of a change, made to fail in turn with each error:
// the game file holds its old or its new bytes, never a mix; the backup is
// the older one or exactly the original; no other file is left; and a
// failure is reported with the command's own message, never as success.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos_fault.h"
#include "dos/dos_file.h"
#include "dos_fixture.h"
#include "platform/backend.h"
#include "platform/trace.h"
#include "record_editor/record_editor.h"
#include "record_editor/record_editor_state.h"
#include "script/script_state.h"
#include "values/text_fields.h"
#include "workfile/backup_copy.h"
#include "workfile/working_file.h"
#include "working_file_fixture.h"

namespace fs = std::filesystem;

namespace {

// Well over 1 MiB: the backup copies it in many windows, the last a short
// one, and every one of their reads and writes fails in turn.
constexpr uint32_t kGameSize = 3 * 1048576 + 40000;
const std::string kOlderBackup = "an older backup";

std::string GameBytes() {
    std::string bytes(kGameSize, '\0');
    for (uint32_t i = 0; i < kGameSize; ++i)
        bytes[i] = char((i * 13 + i / 997) & 0xFF);
    return bytes;
}

// The trace observer the fixture found, and one that answers every box
// with Enter as soon as it is ready, whether a failure shows one or not.
TraceObserver chained = nullptr;
void AnswerEveryBox(std::string_view line) {
    if (chained) chained(line);
    if (line.rfind("box ", 0) == 0) FeedKey({13, 0x1C});
}

const std::vector<std::string> kBackupFailures = {
    "write error", "file too big",        "reset file error",           "not memory",
    "read error",  "set time file error", "creating backup file error",
};

bool IsBackupMessage(const std::string& text) {
    const std::string start = "Can't create backup file: ";
    if (text.rfind(start, 0) != 0) return false;
    return std::count(kBackupFailures.begin(), kBackupFailures.end(), text.substr(start.size())) >
           0;
}

struct Scenario {
    const char* name;
    // Readies the change before any fault is armed.
    void (*setup)();
    // Makes the change; true when it reports success.
    bool (*run)();
    // The game file after a successful change.
    std::string (*changed)(const std::string& old);
    // The failure reports the change may give (besides the backup's).
    std::vector<std::string> failures;
};

std::string Patched(const std::string& old, uint32_t at, const std::string& bytes) {
    std::string out = old;
    if (out.size() < at + bytes.size()) out.resize(at + bytes.size(), '\0');
    out.replace(at, bytes.size(), bytes);
    return out;
}

const std::string kWritten = "NEW BYTES OF THE WRITE, 30 CHR";

std::string Filled(const std::string& old) {
    std::string fill;
    for (int i = 0; i < 20000; ++i)
        fill += "\x0B\x0A";
    return Patched(old, kGameSize - 1000, fill);
}

// A record of three fields at 100: a byte at 0, a long integer at 10 and a
// word at 20, each changed by the user.
void ReadyRecord() {
    RecordEditorState& state = *CurrentRecordEditor();
    std::memset(static_cast<void*>(&state), 0, sizeof state);
    state.baseOffset = 100;
    state.recordSize = 64;
    state.recordCount = 1;
    const int kinds[] = {1, 5, 2};
    const int32_t offsets[] = {0, 10, 20};
    for (int i = 0; i < 3; ++i) {
        EditorField& field = state.fields[state.fieldCount++];
        field.kind = uint8_t(kinds[i]);
        field.offset = offsets[i];
        field.minimum = INT32_MIN;
        field.maximum = INT32_MAX;
        StoreText(field.name, field.nameLength, kFieldNameLength, "Value");
    }
    state.currentField = 1;
    state.fieldRow = 1;
    ASSERT_TRUE(LoadRecord());
    SetSlotValue(1, state.fields[0].valueToWrite, 0x11);
    SetSlotValue(5, state.fields[1].valueToWrite, 0x22334455);
    SetSlotValue(2, state.fields[2].valueToWrite, 0x6677);
    RecordEditorFlags().changed = true;
}

bool RunRecordSave() {
    SaveAction(false);
    return !RecordEditorFlags().changed;
}

std::string RecordSaved(const std::string& old) {
    std::string out = Patched(old, 100, "\x11");
    out = Patched(out, 110, "\x55\x44\x33\x22");
    return Patched(out, 120, "\x77\x66");
}

}  // namespace

class FaultTableTest : public WorkingFileScriptTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        WorkingFileScriptTest::SetUp();
        Enter();
        chained = TraceCurrentObserver();
        TraceSetObserver(AnswerEveryBox);
        scriptState.recordEditorState = HeapBlock(kRecordEditorBytes);
    }
    void TearDown() override {
        TraceSetObserver(chained);
        WorkingFileScriptTest::TearDown();
        Leave();
    }
    static void AtWrite() { SeekTo(kGameSize - 10); }
    static bool RunWrite() { return RunLine("95 " + kWritten); }
    static void AtFill() { SeekTo(kGameSize - 1000); }
    static bool RunFill() { return RunLine("241 20000 $0A0B"); }
    // A fresh game file with an older backup, opened with backups on as at
    // the start of a run.
    void Prepare() {
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
        fs::remove_all(root);
        fs::create_directory(root);
        MakeFile("GAME.DAT", GameBytes());
        MakeFile("GAME.BAK", kOlderBackup);
        scriptState.makeBackup = 1;
        scriptState.settledCount = 0;
        ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
        traced().clear();
        DosClearFaults();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The texts of the error boxes, without their "box Error: " mark.
    static std::vector<std::string> ErrorBoxes() {
        std::vector<std::string> out;
        for (const std::string& line : traced())
            if (line.rfind("box Error: ", 0) == 0) out.push_back(line.substr(11));
        return out;
    }
};

TEST_F(FaultTableTest, EveryFailurePointLeavesOldOrNewAndSaysSo) {
    const std::string report = "Error in line:1\\x1A ";
    const Scenario scenarios[] = {
        {"write with backup",
         AtWrite,
         RunWrite,
         [](const std::string& old) { return Patched(old, kGameSize - 10, kWritten); },
         {report + "write error", report + "read error"}},
        {"fill that extends",
         AtFill,
         RunFill,
         Filled,
         {report + "write error", report + "read error"}},
        {"record save",
         ReadyRecord,
         RunRecordSave,
         RecordSaved,
         {"Can't save to the file GAME.DAT"}},
    };
    // The errors each kind of operation meets: a full disk cuts a write
    // short, a place may be denied, and any operation may meet an I/O error.
    auto faultsOf = [](int kind) -> std::vector<DosFault> {
        if (DosOperation(kind) == DosOperation::Write)
            return {DosFault::NoSpace, DosFault::IoError};
        if (DosOperation(kind) == DosOperation::Open || DosOperation(kind) == DosOperation::Rename)
            return {DosFault::AccessDenied, DosFault::NoSpace};
        return {DosFault::IoError};
    };
    const std::string original = GameBytes();
    for (const Scenario& s : scenarios) {
        // A run without faults: the change is made, and counts the points.
        Prepare();
        s.setup();
        DosClearFaults();
        ASSERT_TRUE(s.run()) << s.name;
        ASSERT_EQ(ReadHostFile("GAME.DAT"), s.changed(original)) << s.name;
        ASSERT_EQ(ReadHostFile("GAME.BAK"), original) << s.name;
        uint32_t counts[kDosOperationKinds] = {};
        for (int kind = 0; kind < kDosOperationKinds; ++kind)
            counts[kind] = DosOperationCount(DosOperation(kind));
        int failuresSeen = 0;
        for (int kind = 0; kind < kDosOperationKinds; ++kind) {
            for (uint32_t nth = 1; nth <= counts[kind]; ++nth) {
                for (DosFault fault : faultsOf(kind)) {
                    const std::string where = std::string(s.name) + ": operation " +
                                              std::to_string(kind) + " #" + std::to_string(nth) +
                                              " fault " + std::to_string(int(fault));
                    Prepare();
                    s.setup();
                    DosClearFaults();
                    DosFailNth(DosOperation(kind), nth, fault);
                    const bool done = s.run();
                    DosClearFaults();
                    const std::string game = ReadHostFile("GAME.DAT");
                    EXPECT_EQ(game, done ? s.changed(original) : original) << where;
                    const std::string backup = ReadHostFile("GAME.BAK");
                    EXPECT_TRUE(backup == original || backup == kOlderBackup) << where;
                    EXPECT_EQ(Names(), (std::vector<std::string>{"GAME.BAK", "GAME.DAT"})) << where;
                    // Every message is the backup's or one the change gives,
                    // and a change that failed gave one.
                    std::vector<std::string> messages = StatusLines();
                    for (const std::string& box : ErrorBoxes())
                        if (box != "Can't continue the script! Exit to the program.")
                            messages.push_back(box);
                    bool reported = false;
                    for (const std::string& m : messages) {
                        const bool own = std::count(s.failures.begin(), s.failures.end(), m) > 0;
                        EXPECT_TRUE(own || IsBackupMessage(m)) << where << ": " << m;
                        reported = reported || own;
                    }
                    EXPECT_EQ(reported, !done) << where;
                    if (!done) ++failuresSeen;
                }
            }
        }
        EXPECT_GT(failuresSeen, 0) << s.name;
    }
}
