#include "record_editor/record_editor.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_fault.h"
#include "dos/dos_file.h"
#include "dos_fixture.h"
#include "events.h"
#include "host/host_file.h"
#include "lists/selection_list.h"
#include "platform/backend.h"
#include "platform/heap.h"
#include "record_editor/record_editor_state.h"
#include "record_editor/record_editor_window.h"
#include "script/line_store.h"
#include "script/script_state.h"
#include "script_fixture.h"
#include "shot_reader.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/ten_row_view.h"
#include "values/text_fields.h"
#include "workfile/working_file.h"

namespace {

constexpr int X = kEditorX, Y = kEditorY, W = kEditorW, H = kEditorH;

// Keys and moves leave 20 ms; a click is a press of 5 ms, one step of a
// step button.
constexpr EventPace kPace = {.afterKey = 20, .afterMove = 20, .hold = 5, .afterClick = 100};

// Replaces the one-digit text of an input dialog.
std::string Typed(std::string_view text) {
    return "await input\n" + Key("Backspace", kPace) + "type " + std::string(text) + "\n" +
           Key("Enter", kPace);
}
std::string Answered(std::string_view box) {
    return "await box " + std::string(box) + "\n" + Key("Enter", kPace);
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The colour numbers of a screenshot, -1 where a pixel has none.
}  // namespace

class RecordEditorTest : public ScriptTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        scriptState.selectionList = HeapBlock(kSelectionListBytes);
        scriptState.recordEditorState = HeapBlock(kRecordEditorBytes);
        scriptState.makeBackup = 1;
        Enter("records");
        Pattern(0, 0, 639, 479);
        background = ScreenPixels();
    }
    void TearDown() override {
        EXPECT_EQ(PressedButtonId(), 0);
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
        Leave();
        ScriptTest::TearDown();
    }
    // The working file, opened as command 10 opens it.
    void OpenFile(const std::vector<uint8_t>& bytes) {
        path = root + "/CREW.DAT";
        // A held file takes no bytes from another writer.
        ASSERT_TRUE(CloseWorkingFile());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(OpenWorkingFile(path));
    }
    // Runs the command 190 on line 1 of the loaded script with the events.
    int Run(const std::string& events) {
        Events(events);
        scriptState.currentLine = 1;
        std::string args = GetLine(1);
        TakeField(args);
        const int result = EditRecords(args);
        EXPECT_TRUE(HeadlessEventsDone());
        return result;
    }
    static RecordEditorState& State() { return *CurrentRecordEditor(); }
    // A field set up by hand, for the operations run without the window.
    static EditorField& AddField(int kind, int32_t offset, int32_t minimum, int32_t maximum) {
        RecordEditorState& state = State();
        EditorField& field = state.fields[state.fieldCount++];
        field = {};
        field.kind = uint8_t(kind);
        field.offset = offset;
        field.minimum = minimum;
        field.maximum = maximum;
        StoreText(field.name, field.nameLength, kFieldNameLength, "Value");
        state.currentField = 1;
        state.fieldRow = 1;
        return field;
    }
    static std::vector<std::string> Traced(std::string_view prefix) {
        std::vector<std::string> out;
        for (const std::string& line : traced())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    std::string path;
    std::vector<uint8_t> background;
};

TEST_F(RecordEditorTest, FieldLinesAreReadUpToTheFirstOtherLine) {
    OpenFile(std::vector<uint8_t>(128, 0));
    Load({"190 64 2 Units", "200 $00 -5 9 Level", "201 $02", ";between the fields",
          "224 $08 0 10 ALabelOfMoreThanFortyCharactersWrittenInOneWord A name of more than "
          "twenty-five characters",
          "205 $0C", "170 After", "200 $10 0 1 Not read"});
    ASSERT_TRUE(DosSeek(scriptState.workingFile, 64));
    EXPECT_EQ(Run("await records Units: record 1\n" + Key("Esc", kPace)), 0);

    const RecordEditorState& state = State();
    EXPECT_EQ(+state.baseOffset, 64);
    EXPECT_EQ(state.recordSize, 64);
    EXPECT_EQ(state.recordCount, 2);
    EXPECT_EQ(EditorTitle(), "Units");
    ASSERT_EQ(state.fieldCount, 3);
    struct Expected {
        int kind;
        int32_t offset, minimum, maximum;
        std::string name, label;
    } expected[] = {
        {1, 0, -5, 9, "Level", ""},
        {2, 2, 0, 65535, "No Name Element", ""},
        {5, 8, 0, 10, "A name of more than twenty", "ALabelOfMoreThanFortyCharactersWrittenInO"},
    };
    for (int i = 0; i < 3; ++i) {
        const EditorField& field = state.fields[i];
        const Expected& e = expected[i];
        EXPECT_EQ(field.kind, e.kind) << i;
        EXPECT_EQ(+field.offset, e.offset) << i;
        EXPECT_EQ(+field.minimum, e.minimum) << i;
        EXPECT_EQ(+field.maximum, e.maximum) << i;
        EXPECT_EQ(FieldName(field), e.name.substr(0, 25)) << i;
        EXPECT_EQ(FieldListLabel(field), e.label.substr(0, 40)) << i;
    }
    EXPECT_EQ(state.nameBytes, 40);
    EXPECT_EQ(+state.nameOffset, 12);
    // The interpreter goes on with the line after the record-name line; the
    // comment went to the status area. Back from the editor, the file stands
    // at the record shown.
    EXPECT_EQ(scriptState.currentLine, 6);
    EXPECT_EQ(Traced("status: "), std::vector<std::string>{"status: ;between the fields"});
    uint32_t position = 0;
    EXPECT_TRUE(DosPosition(scriptState.workingFile, position));
    EXPECT_EQ(position, 64u);
    // The label was not found when field 3 was never highlighted: no message.
    EXPECT_TRUE(Traced("box ").empty());
}

// A table read from the file sizes the editor: "<TEMP>" counts records and
// "<TEMP/SIZE>" bytes in the word part, and 206 reads a name of its own
// length.
TEST_F(RecordEditorTest, CountsAndNamesComeFromTheFile) {
    std::vector<uint8_t> bytes;
    for (const char* name : {"ONEXXX", "TWO\0\0\0", "THREEX"}) {
        bytes.insert(bytes.end(), {1, 2, 3, 4});
        bytes.insert(bytes.end(), name, name + 6);
    }
    bytes.insert(bytes.end(), 16, 0xEE);  // the next table
    OpenFile(bytes);
    const struct {
        const char* line;
        uint16_t wordPart;
        uint16_t count;
    } cases[] = {
        {"190 10 <TEMP> Things", 3, 3},
        {"190 10 <TEMP/SIZE> Things", 29, 2},  // a part record is none
        {"190 10 <TEMP/SIZE> Things", 30, 3},
    };
    for (const auto& c : cases) {
        Load({c.line, "200 0 0 255 First", "206 4 3", "172"});
        ASSERT_TRUE(DosSeek(scriptState.workingFile, 0));
        scriptState.tempWord = c.wordPart;
        traced().clear();
        std::string events = "await records Things: record 1\n";
        for (int record = 2; record <= c.count; ++record)
            events +=
                Key("n", kPace) + "await records Things: record " + std::to_string(record) + "\n";
        events += Key("n", kPace) + Answered("Error") + Key("Esc", kPace);
        EXPECT_EQ(Run(events), 0) << c.line;
        EXPECT_EQ(State().recordCount, c.count) << c.line;
        EXPECT_EQ(State().nameBytes, 3) << c.line;
        EXPECT_EQ(Traced("box "), std::vector<std::string>{"box Error: This is last record!"})
            << c.line;
        EXPECT_EQ(RecordCaption(), c.count == 3 ? "THR" : "TWO") << c.line;
        EXPECT_EQ(scriptState.currentLine, 3) << c.line;
    }
    // A count of 0 read from the file is a table without records.
    for (const char* line : {"190 10 <TEMP> Things", "190 10 <TEMP/SIZE> Things"}) {
        Load({line, "200 0 0 255 First", "172"});
        scriptState.tempWord = 9;
        if (std::string(line).find("SIZE") == std::string::npos) scriptState.tempWord = 0;
        traced().clear();
        EXPECT_EQ(Run(Answered("Error")), 0) << line;
        EXPECT_EQ(Traced("box "),
                  std::vector<std::string>{"box Error: There is no record to edit!"})
            << line;
        EXPECT_TRUE(Traced("records ").empty()) << line;
        EXPECT_EQ(scriptState.currentLine, 2) << line;
    }
}

TEST_F(RecordEditorTest, WithoutFieldsNoWindowOpens) {
    OpenFile({1, 2, 3});
    Load({"190 1 1", "172"});
    EXPECT_EQ(Run(""), 0);
    EXPECT_EQ(EditorTitle(), "Not Subject");
    EXPECT_EQ(scriptState.currentLine, 1);
    EXPECT_TRUE(Traced("window: ").empty());
}

TEST_F(RecordEditorTest, TheFieldsStopAtTwoHundredFiftyFive) {
    OpenFile(std::vector<uint8_t>(300, 0));
    std::vector<std::string> lines = {"190 1 1 Many"};
    for (int i = 0; i < 256; ++i)
        lines.push_back("200 " + std::to_string(i) + " 0 255 F" + std::to_string(i));
    Clear();
    for (std::string& line : lines)
        AddScriptLine(line);
    EXPECT_EQ(Run("await records Many\n" + Key("Esc", kPace)), 0);
    EXPECT_EQ(State().fieldCount, 255);
    EXPECT_EQ(scriptState.currentLine, 256);
}

TEST_F(RecordEditorTest, ScriptErrorsEndTheScript) {
    Load({"190 1 1 Closed", "200 0 0 1 A"});
    EXPECT_EQ(Run("await box Error\n" + Key("Enter", kPace)), 1);
    EXPECT_EQ(Traced("status: ").at(0), "status: Error in line:1\\x1A not open any file");

    // A record-name line whose number does not convert, stored as compiled.
    OpenFile({0, 0});
    Load({"190 1 1 Bad", "200 0 0 1 A"});
    ASSERT_TRUE(InsertAfterCurrent("205\xFFx\xFF"));
    lineStore.lineCount += 1;
    traced().clear();
    EXPECT_EQ(Run("await box Error\n" + Key("Enter", kPace)), 1);
    EXPECT_EQ(Traced("status: ").at(0), "status: Error in line:3\\x1A conversion error");
}

TEST_F(RecordEditorTest, RecordsAreReadAndWrittenLittleEndianByTheFieldsTypes) {
    OpenFile({0x00, 0xFE, 0x34, 0x12, 0xFF, 0xFE, 0xFF, 0x01, 0x02, 0x03, 0x84, 'N', 'a', 'm', 'e',
              0, 'x', 'y'});
    // The name is read as 40 bytes: the record needs room for them.
    std::vector<uint8_t> bytes = FileBytes(path);
    bytes.resize(64, 0xAA);
    OpenFile(bytes);
    RecordEditorState& state = State();
    AddField(1, 1, 0, 255);
    AddField(2, 2, 0, 65535);
    AddField(3, 4, -128, 127);
    AddField(4, 5, -32768, 32767);
    AddField(5, 7, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    state.nameBytes = 40;
    state.nameOffset = 11;
    ASSERT_TRUE(LoadRecord());
    EXPECT_EQ(LoadedValue(state.fields[0]), 0xFE);
    EXPECT_EQ(LoadedValue(state.fields[1]), 0x1234);
    EXPECT_EQ(LoadedValue(state.fields[2]), -1);
    EXPECT_EQ(LoadedValue(state.fields[3]), -2);
    EXPECT_EQ(LoadedValue(state.fields[4]), int32_t(0x84030201u));
    EXPECT_EQ(ValueToWrite(state.fields[4]), int32_t(0x84030201u));
    EXPECT_EQ(RecordCaption(), "Name");

    SetSlotValue(1, state.fields[0].valueToWrite, 7);
    SetSlotValue(2, state.fields[1].valueToWrite, 0xBEEF);
    SetSlotValue(5, state.fields[4].valueToWrite, -2);
    // A later field at the same offset wins.
    AddField(1, 1, 0, 255);
    SetSlotValue(1, state.fields[5].valueToWrite, 9);
    RecordEditorFlags().changed = true;
    ASSERT_TRUE(SaveRecord());
    EXPECT_FALSE(RecordEditorFlags().changed);
    bytes = FileBytes(path);
    EXPECT_EQ(bytes[1], 9);
    EXPECT_EQ(bytes[2], 0xEF);
    EXPECT_EQ(bytes[3], 0xBE);
    EXPECT_EQ(bytes[4], 0xFF);  // written back unchanged
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 7, bytes.begin() + 11),
              (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(LoadedValue(state.fields[4]), -2);
}

TEST_F(RecordEditorTest, ABackupIsMadeBeforeTheFirstSaveOnly) {
    OpenFile({1, 2, 3, 4});
    AddField(1, 0, 0, 255);
    ASSERT_TRUE(DosSeek(scriptState.workingFile, 2));
    ASSERT_TRUE(LoadRecord());
    ASSERT_TRUE(DosSeek(scriptState.workingFile, 3));
    SetSlotValue(1, State().fields[0].valueToWrite, 5);
    ASSERT_TRUE(SaveRecord());
    EXPECT_EQ(FileBytes(root + "/CREW.BAK"), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(FileBytes(path), (std::vector<uint8_t>{5, 2, 3, 4}));
    EXPECT_TRUE(scriptState.backupDone);
    SetSlotValue(1, State().fields[0].valueToWrite, 6);
    ASSERT_TRUE(SaveRecord());
    EXPECT_EQ(FileBytes(root + "/CREW.BAK"), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(FileBytes(path), (std::vector<uint8_t>{6, 2, 3, 4}));
}

TEST_F(RecordEditorTest, ARecordBeyondTheFileCannotBeLoaded) {
    OpenFile({1, 2});
    AddField(2, 1, 0, 65535);
    EXPECT_FALSE(LoadRecord());
    AddField(1, -1, 0, 255);
    State().fields[0].offset = -1;
    EXPECT_FALSE(LoadRecord());
    // Before the start is not the last byte of the 32-bit range, even in a
    // (sparse) file that has one.
    // Through the run's own handle: the file is held.
    ASSERT_TRUE(HostTruncate(scriptState.workingFile.descriptor, (uint64_t{1} << 32) + 16));
    EXPECT_FALSE(LoadRecord());
    ASSERT_TRUE(HostTruncate(scriptState.workingFile.descriptor, 2));
    // The window does not open.
    Events(Answered("Error: Can't load from the file"));
    RunRecordEditorWindow(RecordEditorOperations());
    EXPECT_TRUE(HeadlessEventsDone());
    EXPECT_TRUE(Traced("records ").empty());
}

TEST_F(RecordEditorTest, TypedValuesMustFitTheTypeAndTheRange) {
    struct Case {
        int kind;
        int32_t minimum, maximum;
        std::string typed;
        int32_t expected;  // the value to write afterwards; 0 when refused
        bool refused;
    } cases[] = {
        {1, 0, 255, "255", 255, false},
        {1, 0, 255, "$FF", 255, false},
        {1, 0, 1000, "300", 0, true},  // no byte, not the 44 of its low bits
        {1, 0, 255, "-1", 0, true},
        {1, 0, 100, "101", 0, true},
        {3, -128, 127, "-128", -128, false},
        {3, -128, 127, "127", 127, false},
        {3, -128, 127, "$FF", -1, false},  // hex no wider than the type: its bits
        {3, -128, 127, "$100", 0, true},
        {3, 0, 127, "$FF", 0, true},  // -1 lies below the field's range
        {2, 0, 65535, "65536", 0, true},
        {4, -10, 10, "abc", 0, true},
        {5, std::numeric_limits<int32_t>::min(), 0, "-2147483648",
         std::numeric_limits<int32_t>::min(), false},
    };
    OpenFile(std::vector<uint8_t>(8, 0));
    for (const Case& c : cases) {
        State().fieldCount = 0;
        EditorField& field = AddField(c.kind, 0, c.minimum, c.maximum);
        RecordEditorFlags().changed = false;
        Events(Typed(c.typed) + (c.refused ? Answered("Error: Conversion error") : ""));
        EditValue(false);
        EXPECT_TRUE(HeadlessEventsDone()) << c.typed;
        EXPECT_EQ(ValueToWrite(field), c.expected) << c.typed;
        EXPECT_EQ(RecordEditorFlags().changed, !c.refused) << c.typed;
    }
    // A cleared answer changes nothing and says nothing.
    traced().clear();
    std::string clearing = "await input\n";
    for (int i = 0; i < 11; ++i)
        clearing += Key("Backspace", kPace);
    Events(clearing + Key("Enter", kPace));
    EditValue(true);
    EXPECT_TRUE(Traced("box ").empty());
    EXPECT_EQ(ValueToWrite(State().fields[0]), std::numeric_limits<int32_t>::min());
    // The dialog names the field and its range.
    EXPECT_EQ(Traced("input ").back(), "input Give in Value [-2147483648..0]: -2147483648");
}

TEST_F(RecordEditorTest, StepsStopAtTheEndsOfTheRangeAndOfTheType) {
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    struct Case {
        int kind;
        int32_t minimum, maximum, start;
        bool up;
        int step;
        int32_t expected;
        const char* message;
    } cases[] = {
        {2, 0, 500, 120, true, 1, 121, nullptr},
        {2, 0, 500, 120, false, 100, 20, nullptr},
        {1, 0, 100, 50, true, 100, 100, "Value is maximum!"},
        {3, -128, 127, -128, false, 1, -128, "Value is minimum!"},
        {3, -128, 127, 126, true, 1, 127, nullptr},         // a short integer holds 127
        {1, 10, 20, 5, false, 1, 10, "Value is minimum!"},  // below the range
        {1, 10, 20, 5, true, 1, 6, nullptr},
        {1, 10, 20, 11, false, 1, 10, nullptr},  // reaching an end is no message yet
        {1, 10, 20, 19, true, 1, 20, nullptr},
        {1, 0, 1000, 255, true, 1, 255, "Value is maximum!"},  // a byte holds no 256
        {2, 0, 65535, 65534, true, 1, 65535, nullptr},         // a word's highest
        {2, 0, 65535, 65535, true, 1, 65535, "Value is maximum!"},
        {2, 0, 70000, 65435, true, 100, 65535, nullptr},
        {2, 0, 70000, 65436, true, 100, 65535, "Value is maximum!"},  // a word holds no 65536
        {2, 0, 65535, 65535, false, 100, 65435, nullptr},
        {4, -32768, 32767, 32667, true, 100, 32767, nullptr},
        {5, 0, kMost, kMost - 50, true, 100, kMost, "Value is maximum!"},
    };
    OpenFile(std::vector<uint8_t>(8, 0));
    for (const Case& c : cases) {
        State().fieldCount = 0;
        EditorField& field = AddField(c.kind, 0, c.minimum, c.maximum);
        SetSlotValue(c.kind, field.valueToWrite, c.start);
        traced().clear();
        // An error box is answered whether or not one is due, so that one
        // out of place fails the case rather than waiting.
        Events(Answered("Error"));
        StepValue(c.up, c.step, false);
        EXPECT_EQ(HeadlessEventsDone(), c.message != nullptr) << c.start;
        EXPECT_EQ(ValueToWrite(field), c.expected) << c.start;
        const std::vector<std::string> boxes = Traced("box ");
        EXPECT_EQ(boxes.size(), c.message ? 1u : 0u) << c.start;
        if (c.message && !boxes.empty()) {
            EXPECT_NE(boxes[0].find(c.message), std::string::npos) << c.start;
        }
    }
}

// A step button held with the mouse steps once, then again only when it is
// still held once the pause of 400 ms since that step is over, and from
// then on every 10 ms; let go, it steps no more. Each look at the button moves the headless clock
// on by a millisecond: the look that ends the pause sees what came up to 401 ms, and each repeat
// comes 11 ms after the one before.
TEST_F(RecordEditorTest, AHeldStepButtonRepeatsOnlyWhenHeldThroughThePause) {
    const struct {
        int holdMs;
        int steps;
    } cases[] = {{5, 1}, {401, 1}, {402, 2}, {412, 2}, {413, 3}};
    OpenFile(std::vector<uint8_t>(8, 0));
    const std::string shot = ::testing::TempDir() + "/step_held.png";
    for (const auto& c : cases) {
        State().fieldCount = 0;
        EditorField& field = AddField(2, 0, 0, 60000);
        SetSlotValue(2, field.valueToWrite, 100);
        // The pixels where the +1 button drawn pressed differs from it drawn up.
        DrawStepButton(true, 1, false);
        const auto up = ScreenPixels();
        DrawStepButton(true, 1, true);
        const auto pressed = ScreenPixels();
        DrawStepButton(true, 1, false);
        FeedMouseButtons(1);
        // Held, the button shows pressed; let go, raised again.
        Events("wait 3\nshot " + shot + "\nwait " + std::to_string(c.holdMs - 3) + "\nrelease\n");
        const uint32_t start = HostNowMs();
        StepValue(true, 1, true);
        EXPECT_TRUE(HeadlessEventsDone()) << c.holdMs;
        EXPECT_EQ(ValueToWrite(field), 100 + c.steps) << c.holdMs;
        // Let go, the button steps no more than one repeat later, in the
        // pause too.
        EXPECT_LE(HostNowMs() - start, uint32_t(c.holdMs) + 11) << c.holdMs;
        const std::vector<int> held = ShotColours(shot);
        ASSERT_EQ(held.size(), pressed.size());
        size_t buttonPixels = 0, shownPressed = 0;
        for (size_t i = 0; i < up.size(); ++i) {
            if (up[i] == pressed[i]) continue;
            ++buttonPixels;
            shownPressed += held[i] == pressed[i];
        }
        EXPECT_GT(buttonPixels, 0u);
        EXPECT_EQ(shownPressed, buttonPixels) << c.holdMs;
        // Drawing it raised changes nothing.
        const auto after = ScreenPixels();
        DrawStepButton(true, 1, false);
        EXPECT_EQ(ScreenPixels(), after) << c.holdMs;
    }
}

// Held into the end of the range, the button is raised before the message.
TEST_F(RecordEditorTest, AStepButtonHeldToTheEndIsRaisedForTheMessage) {
    OpenFile(std::vector<uint8_t>(8, 0));
    EditorField& field = AddField(2, 0, 0, 101);
    SetSlotValue(2, field.valueToWrite, 100);
    FeedMouseButtons(1);
    Events("wait 450\nrelease\n" + Answered("Error: Value is maximum!"));
    StepValue(true, 1, true);
    EXPECT_TRUE(HeadlessEventsDone());
    EXPECT_EQ(ValueToWrite(field), 101);
    const auto after = ScreenPixels();
    DrawStepButton(true, 1, false);
    EXPECT_EQ(ScreenPixels(), after);
}

class RecordWindowTest : public RecordEditorTest {
  protected:
    // Three records of 16 bytes: a byte, a word and a short integer, and a
    // list field, with record counts as the case needs.
    void Crew(int count, int records = 3, int extraBytes = 0) {
        std::vector<uint8_t> bytes;
        for (int r = 0; r < records; ++r) {
            std::vector<uint8_t> record = {uint8_t(10 * (r + 1)), uint8_t(r), 1, 0xFF, 1};
            record.resize(16, 0);
            bytes.insert(bytes.end(), record.begin(), record.end());
        }
        bytes.resize(bytes.size() + size_t(extraBytes), 0);
        OpenFile(bytes);
        Load({"190 16 " + std::to_string(count) + " Crew", "200 0 0 100 Health",
              "201 1 0 500 Experience", "202 3 -5 5 Mood", "220 4 0 3 RANKS Rank", "172",
              "173 Ranks", "130 2 Ranks", "150 0 Private", "150 1 Corporal", "150 3 Captain"});
    }
};

TEST_F(RecordWindowTest, TheWindowIsDrawnByItsLayoutAndPutsTheScreenBack) {
    Crew(3);
    const std::string shot = ::testing::TempDir() + "/records_window.png";
    EXPECT_EQ(Run("await records Crew: record 1\n" + Screenshot(shot, kPace) + Key("Esc", kPace)),
              0);
    EXPECT_EQ(ScreenPixels(), background);
    std::vector<int> seen = ShotColours(shot);
    ASSERT_EQ(seen.size(), 640u * 480u);
    auto at = [&](int x, int y) { return seen[(Y + y) * 640 + X + x]; };
    struct Place {
        int x, y, colour;
        const char* what;
    } places[] = {
        {13, 48, 8, "name bar of row 1, highlighted"},
        {217, 62, 8, "its last pixel"},
        {228, 48, 8, "loaded bar of row 1"},
        {322, 62, 8, "its last pixel"},
        {378, 48, 8, "to-write bar of row 1"},
        {472, 62, 8, "its last pixel"},
        {13, 63, 7, "row 2, plain"},
        {10, 45, 15, "name column's raised frame"},
        {11, 46, 8, "and its sunken frame"},
        {225, 45, 15, "loaded column's frame"},
        {375, 45, 15, "to-write column's frame"},
        {330, 49, 15, "-100 button of row 1"},
        {355, 63, 15, "-1 button of row 2"},
        {480, 175, 15, "+1 button of row 10"},
        {505, 49, 15, "+100 button of row 1"},
        {W - 25, 45, 15, "up arrow"},
        {W - 25, 62, 15, "track frame"},
        {W - 25, H - 89, 15, "down arrow"},
        {95, H - 70, 15, "info line's raised frame"},
        {96, H - 69, 8, "and its sunken frame"},
        {W / 2, 6, 3, "caption box"},
        {W - 11, 20, 3, "its far corner"},
    };
    for (const Place& p : places)
        EXPECT_EQ(at(p.x, p.y), p.colour) << p.what;
    // The caption ends at W - 10.
    int lastWhite = 0;
    for (int x = W / 2; x < W; ++x)
        for (int y = 6; y < 21; ++y)
            if (at(x, y) == 15) lastWhite = std::max(lastWhite, x);
    const int captionWidth = TextWidth("Record nr 1");
    EXPECT_LT(lastWhite, W - 10);
    EXPECT_GE(lastWhite, W - 10 - captionWidth / 4);
    // The five buttons at H - 45, in their black outlines.
    for (int x : {15, 120, W / 2 - 45, W - 210, W - 105})
        EXPECT_EQ(at(x + 45, H - 46), 0) << "button at " << x;
}

TEST_F(RecordWindowTest, ScrollingLooksLikeDrawingTheRowsAnew) {
    // Twelve fields: ten times Down scrolls once.
    std::vector<std::string_view> lines;
    std::vector<std::string> texts = {"190 16 1 Rows"};
    for (int i = 0; i < 12; ++i)
        texts.push_back("200 " + std::to_string(i) + " 0 255 Field " + std::to_string(i + 1));
    Clear();
    for (std::string line : texts)
        AddScriptLine(line);
    std::vector<uint8_t> bytes(16);
    for (int i = 0; i < 16; ++i)
        bytes[i] = uint8_t(i * 7);
    OpenFile(bytes);
    const std::string dir = ::testing::TempDir();
    std::string events = "await records Rows\n";
    for (int i = 0; i < 10; ++i)
        events += Key("Down", kPace);
    EXPECT_EQ(Run(events + Screenshot(dir + "/records_scrolled.png", kPace) + Key("Up", kPace) +
                  Key("Down", kPace) + Key("Esc", kPace)),
              0);
    std::vector<int> scrolled = ShotColours(dir + "/records_scrolled.png");

    // The same rows drawn from scratch: fields 2 to 11, field 11 highlighted.
    Pattern(0, 0, 639, 479);
    FillBox(X + 12, Y + 47, 207, 142, 7);
    FillBox(X + 227, Y + 47, 97, 142, 7);
    FillBox(X + 377, Y + 47, 97, 142, 7);
    auto cells = [](int x, int y, int colour, const std::string& text) {
        for (size_t j = 1; j <= text.size(); ++j)
            DrawText(x + 8 * int(j), y, colour, text.substr(j - 1, 1));
    };
    for (int r = 1; r <= 10; ++r) {
        const int field = r + 1;
        const bool highlighted = r == 10;
        const int colour = highlighted ? 8 : 7, ink = highlighted ? 15 : 0;
        const int y = Y + 14 * r + 34;
        FillBox(X + 13, y, 205, 15, colour);
        FillBox(X + 228, y, 95, 15, colour);
        FillBox(X + 378, y, 95, 15, colour);
        cells(X + 7, y - 3, ink, "Field " + std::to_string(field));
        const std::string value = std::to_string(bytes[field - 1]);
        const int shift = 8 * (11 - int(value.size()));
        cells(X + 222 + shift, y - 3, ink, value);
        cells(X + 372 + shift, y - 3, ink, value);
    }
    DrawScrollTrack(X + W - 24, Y + 63, 110, 12, 11);
    int wrong = 0;
    for (int y = Y + 47; y <= Y + 188; ++y)
        for (int x = X + 12; x <= X + W - 12; ++x) {
            const bool inColumns =
                (x <= X + 218) || (x >= X + 227 && x <= X + 323) ||
                (x >= X + 377 && x <= X + 473) ||
                (x >= X + W - 24 && x <= X + W - 12 && y >= Y + 63 && y < Y + 63 + 110);
            if (inColumns && scrolled[y * 640 + x] != GetPixel(x, y) && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
        }
}

TEST_F(RecordWindowTest, RecordsMoveWithinTheCountAndTheFile) {
    struct Case {
        int count, records, extraBytes;
        std::string keys;  // N next, P prev
        std::string box;   // after the last key
        int lastRecord;
        bool readError;
    } cases[] = {
        {3, 3, 0, "P", "This record is first in the file!", 1, false},
        {2, 3, 0, "NN", "This is last record!", 2, false},
        // A count of 0 sets no limit: the third record of a file that ends
        // inside it is shown, and it is the last.
        {0, 2, 8, "NNN", "This record is last in the file!", 3, false},
        // Three records and a count of five: the fourth starts at the end of
        // the file and cannot be read.
        {5, 3, 0, "NNN", "Can't read from the file: ", 4, true},
        {3, 3, 0, "NNP", "", 2, false},
    };
    for (const Case& c : cases) {
        Crew(c.count, c.records, c.extraBytes);
        traced().clear();
        std::string events = "await records Crew\n";
        for (char k : c.keys)
            events += Key(std::string(1, k), kPace);
        if (!c.box.empty()) events += Answered("Error: " + c.box);
        if (!c.readError) events += Key("Esc", kPace);
        EXPECT_EQ(Run(events), 0) << c.keys;
        EXPECT_EQ(State().recordNumber + 1, c.lastRecord) << c.keys;
        EXPECT_EQ(Traced("answer: ").back(), c.readError ? "answer: read error" : "answer: return")
            << c.keys;
        EXPECT_EQ(ScreenPixels(), background) << c.keys;
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
    }
}

TEST_F(RecordWindowTest, AChangedRecordIsOfferedForSavingWhenLeft) {
    struct Case {
        std::string leave;  // the key that leaves the record
        bool yes;
        uint8_t written;
    } cases[] = {{"n", true, 11}, {"n", false, 10}, {"Esc", true, 11}, {"r", false, 10}};
    for (const Case& c : cases) {
        Crew(3);
        std::string events = "await records Crew\n" + Key("Right", kPace) + Key(c.leave, kPace) +
                             "await box Question: Save this record to the file?\n" +
                             Key(c.yes ? "y" : "n", kPace);
        if (c.leave == "n") events += "await records Crew: record 2\n" + Key("Esc", kPace);
        EXPECT_EQ(Run(events), 0) << c.leave;
        EXPECT_EQ(FileBytes(path).at(0), c.written) << c.leave << c.yes;
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
        scriptState.backupDone = false;
    }
}

// A save asked for on leaving a record that fails keeps the record shown
// with its edits: the user can save again, or leave it with No.
TEST_F(RecordWindowTest, AFailedSaveOnLeavingKeepsTheRecordAndItsEdits) {
    struct Case {
        std::string before;  // keys before the edit
        std::string leave;
        int record;     // shown throughout, from 1
        size_t offset;  // of the edited byte in the file
    } cases[] = {{"", "n", 1, 0}, {"n", "p", 2, 16}, {"", "Esc", 1, 0}};
    for (const Case& c : cases) {
        Crew(3);
        const uint8_t old = FileBytes(path).at(c.offset);
        scriptState.backupDone = true;
        traced().clear();
        std::string events = "await records Crew\n";
        for (char k : c.before)
            events += Key(std::string(1, k));
        // The first write of the save fails, as on a full disk.
        events += Key("Right") + Key(c.leave) +
                  "await box Question: Save this record to the file?\n" + Key("y") +
                  Answered("Error: Can't save to the file ") + Key("s") + Key("Esc");
        Events(events);
        DosFailNth(DosOperation::Write, 1, DosFault::NoSpace);
        scriptState.currentLine = 1;
        std::string args = GetLine(1);
        TakeField(args);
        EXPECT_EQ(EditRecords(args), 0) << c.leave;
        EXPECT_TRUE(HeadlessEventsDone()) << c.leave;
        DosClearFaults();
        EXPECT_EQ(State().recordNumber + 1, c.record) << c.leave;
        EXPECT_EQ(Traced("records Crew: record ").back(),
                  "records Crew: record " + std::to_string(c.record))
            << c.leave;
        // The second save, by S, wrote the kept edit.
        EXPECT_EQ(FileBytes(path).at(c.offset), old + 1) << c.leave;
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
    }
}

TEST_F(RecordWindowTest, ListFieldsChooseFromTheirListOrTakeANumber) {
    Crew(3);
    // Field 4 is the list field: Enter shows the list at the field's value,
    // Ctrl+Enter asks for a number, which need not be in the list.
    EXPECT_EQ(Run("await records Crew\n" + Key("End", kPace) + Key("Enter", kPace) +
                  "await list Ranks\n" + Key("Down", kPace) + Key("Enter", kPace) +
                  Key("Ctrl+Enter", kPace) + Typed("2") + Key("s", kPace) + Key("Esc", kPace)),
              0);
    EXPECT_EQ(Traced("answer: ").at(0), "answer: Captain");
    EXPECT_EQ(FileBytes(path).at(4), 2);
}

TEST_F(RecordWindowTest, AListThatCannotBeHadMakesAValueField) {
    struct Case {
        std::vector<std::string> after;  // the lines after the fields
        std::string message;
    } cases[] = {
        {{"172", "173 Other"}, "Label: RANKS not found!"},
        {{"172", "173 Ranks", "170 Not a list"}, "Can't create data in line: 8"},
        {{"172", "173 Ranks", "130 1 Ranks"}, ""},  // empty: no message
    };
    for (const Case& c : cases) {
        Crew(3);
        Clear();
        std::vector<std::string> lines = {"190 16 3 Crew", "200 0 0 100 Health",
                                          "201 1 0 500 Experience", "202 3 -5 5 Mood",
                                          "220 4 0 3 RANKS Rank"};
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        for (std::string& line : lines)
            AddScriptLine(line);
        traced().clear();
        // The message comes once; afterwards Enter asks for a number.
        std::string events = "await records Crew\n" + Key("End", kPace);
        if (!c.message.empty()) events += Answered("Error: " + c.message);
        events += Key("Up", kPace) + Key("Down", kPace) + Key("Enter", kPace) +
                  "await input Give in Rank\n" + Key("Esc", kPace) + Key("Esc", kPace);
        EXPECT_EQ(Run(events), 0) << c.message;
        EXPECT_EQ(Traced("box ").size(), c.message.empty() ? 0u : 1u) << c.message;
        EXPECT_EQ(State().fields[3].listLabelLength, 0) << c.message;
        EXPECT_EQ(scriptState.currentLine, 5) << c.message;
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
    }
}

TEST_F(RecordWindowTest, StepButtonsActOnTheHighlightedRowOnly) {
    Crew(3);
    const int rowTwo = Y + 47 + 14 + 7;
    // +1 on row 2 moves the highlight there; again, it steps Experience from
    // 256 to 257; -100 three times stops at the minimum; +100 gives 100. The
    // Save button writes the record.
    EXPECT_EQ(
        Run("await records Crew\n" + Click(X + 488, rowTwo, kPace) + Click(X + 488, rowTwo, kPace) +
            Click(X + 338, rowTwo, kPace) + Click(X + 338, rowTwo, kPace) +
            Click(X + 338, rowTwo, kPace) + Answered("Error: Value is minimum!") +
            Click(X + 513, rowTwo, kPace) + Moved(X + W - 165, Y + H - 30, kPace) +
            "press\nwait 20\n" + "release\nwait 50\n" + Key("Esc", kPace)),
        0);
    std::vector<uint8_t> bytes = FileBytes(path);
    EXPECT_EQ(bytes.at(1) | bytes.at(2) << 8, 100);
    EXPECT_EQ(bytes.at(0), 10);
}

TEST_F(RecordWindowTest, TheWheelMovesTheHighlightAndAHeldStepRepeatsOnlyAfterAPause) {
    Crew(3);
    const auto rowY = [](int r) { return Y + 47 + 14 * (r - 1) + 7; };
    const auto hold = [&](int r, int ms) {
        return Moved(X + 488, rowY(r)) + "press\nwait " + std::to_string(ms) +
               "\nrelease\nwait 100\n";
    };
    // Two notches down highlight Mood (-1): a press of 300 ms on +1 steps it
    // once. Up to Experience (256): a press of a second steps once, rests
    // 400 ms, then steps every 10 ms or so.
    EXPECT_EQ(Run("await records Crew\nwheel down 2\nwait 10\n" + hold(3, 300) + Key("Up") +
                  hold(2, 1000) + Key("s") + Key("Esc")),
              0);
    std::vector<uint8_t> bytes = FileBytes(path);
    EXPECT_EQ(bytes.at(3), 0);
    const int experience = bytes.at(1) | bytes.at(2) << 8;
    EXPECT_GT(experience, 256 + 40);
    EXPECT_LT(experience, 256 + 62);
}

TEST_F(RecordWindowTest, WithoutMemoryForTheTwoHalvesNoWindowOpens) {
    Crew(3);
    const uint32_t taken = kDefaultHeapBudget - HeapTotalFree();
    const uint16_t half = AreaSize(X, Y, X + W, Y + H / 2 + 1);
    HeapSetBudget(taken + 2u * half - 1);
    EXPECT_EQ(Run(Answered("Error: Not memory to initialize data!")), 0);
    HeapSetBudget(kDefaultHeapBudget);
    EXPECT_TRUE(Traced("records ").empty());
    EXPECT_EQ(HeapTotalFree(), kDefaultHeapBudget - taken);
    EXPECT_EQ(ScreenPixels(), background);
}

TEST_F(RecordWindowTest, AFieldsProgramGetsTheValueAndLeavesTheTempValueAsItWas) {
    const char* savedTemp = getenv("TEMP");
    const std::string oldTemp = savedTemp ? savedTemp : "";
    setenv("TEMP", root.c_str(), 1);
    setenv("RUN_HELPER_ARGS", (root + "/args.txt").c_str(), 1);
    setenv("RUN_HELPER_ANSWER", "1 42", 1);
    OpenFile({10, 0});
    Load({"190 2 1 Crew", "220 0 0 100 Calc Health", "172", "173 calc",
          // Absolute with its drive on Windows, where a path from / lies on
          // the current drive.
          "254 " + std::filesystem::absolute(HALVANE_RUN_HELPER).generic_string() + " <TB>"});
    scriptState.tempByte = 7;
    scriptState.tempWord = 7000;
    scriptState.tempLongInt = -7;
    EXPECT_EQ(Run("await records Crew\n" + Key("Enter", kPace) + Key("Esc", kPace) +
                  "await box Question\n" + Key("n", kPace)),
              0);
    EXPECT_EQ(ValueToWrite(State().fields[0]), 42);
    EXPECT_EQ(FieldInfoText(), "Press ENTER to run function...");
    std::ifstream args(root + "/args.txt");
    std::string first, second;
    std::getline(args, first);
    std::getline(args, second);
    EXPECT_EQ(second, "10");
    EXPECT_EQ(scriptState.tempByte, 7);
    EXPECT_EQ(scriptState.tempWord, 7000);
    EXPECT_EQ(scriptState.tempLongInt, -7);
    unsetenv("RUN_HELPER_ARGS");
    unsetenv("RUN_HELPER_ANSWER");
    if (savedTemp)
        setenv("TEMP", oldTemp.c_str(), 1);
    else
        unsetenv("TEMP");
}

TEST_F(RecordWindowTest, ThePointerShowsWhereAClickActs) {
    Crew(3);
    struct Place {
        int x, y;
        uint8_t shape;
    } places[] = {
        {X + 420, Y + 55, PointerFinger},   // a To Write cell
        {X + 100, Y + 160, PointerFinger},  // a name cell
        {X + 270, Y + 70, PointerFinger},   // a loaded cell
        {X + 338, Y + 100, PointerFinger},  // a step button
        {X + 350, Y + 100, PointerHand},    // between two step buttons
        {X + W - 18, Y + 52, PointerHand},  // the up arrow on the first field
        {X + W - 18, Y + H - 82, PointerFinger}, {X + 200, Y + 12, PointerMove},  // the title bar
        {X + 60, Y + 30, PointerHand},
    };
    // The shape left loaded is that of the last pass over the place, before
    // the one that reads Esc.
    Crew(3);
    for (const Place& p : places) {
        EXPECT_EQ(
            Run("await records Crew\n" + Moved(p.x, p.y, kPace) + "wait 30\n" + Key("Esc", kPace)),
            0);
        EXPECT_EQ(PointerShapeLoaded(), p.shape) << p.x - X << "," << p.y - Y;
    }
}

TEST_F(RecordWindowTest, ClicksOnTheToWriteCellEditTheHighlightedRow) {
    Crew(3);
    auto cell = [](int row) { return Y + 47 + 14 * (row - 1) + 7; };
    // Row 2 takes the highlight, then a left click asks for its number; on
    // the list field a right click asks for a number, a left one shows the
    // list. C opens the converter on the value.
    EXPECT_EQ(
        Run("await records Crew\n" + Moved(X + 420, cell(2), kPace) + "click " +
            std::to_string(X + 420) + " " + std::to_string(cell(2)) + "\nwait 100\n" + "click " +
            std::to_string(X + 420) + " " + std::to_string(cell(2)) + "\n" +
            "await input Give in Experience\n" + Key("Esc", kPace) + Key("End", kPace) +
            Moved(X + 420, cell(4), kPace) + "click " + std::to_string(X + 420) + " " +
            std::to_string(cell(4)) + " right\nawait input Give in Rank\n" + Key("Esc", kPace) +
            "click " + std::to_string(X + 420) + " " + std::to_string(cell(4)) +
            "\nawait list Ranks\n" + Key("Enter", kPace) + Key("c", kPace) + "await converter\n" +
            Key("Esc", kPace) + Key("Esc", kPace) + "await box Question\n" + Key("n", kPace)),
        0);
    EXPECT_EQ(Traced("converter: ").at(0), "converter: Dec 1");
    EXPECT_EQ(ScreenPixels(), background);
}

TEST_F(RecordWindowTest, ADraggedWindowPutsBackTheScreenAtItsNewPlace) {
    Crew(3);
    EXPECT_EQ(Run("await records Crew\n" + Moved(X + 200, Y + 12, kPace) + "press\nwait 30\n" +
                  Moved(20, 30, kPace) + "release\nawait window: Crew\n" + Key("Down", kPace) +
                  Key("Esc", kPace)),
              0);
    EXPECT_EQ(RecordEditorLeft(), 20);
    EXPECT_EQ(RecordEditorTop(), 30);
    EXPECT_EQ(Traced("window: ").size(), 2u);
    EXPECT_EQ(ScreenPixels(), background);
}

TEST_F(RecordWindowTest, AListFieldCanTakeItsListFromAListFile) {
    std::ofstream(root + "/RANKS.LST", std::ios::binary)
        << "; ranks\r\n173 Grades\r\n130 2 Grades\r\n150 1 "
           "Corporal\r\n150 2 Sergeant\r\n";
    OpenFile({0, 2});
    Load({"190 2 1 Crew", "220 1 0 3 Ranks Rank", "172", "173 Ranks",
          "155 " + root + "/RANKS.LST Grades"});
    // The list is read when the field gets the highlight, and shown at the
    // item of the field's value.
    EXPECT_EQ(Run("await records Crew\n" + Key("Enter", kPace) + "await list Grades: 2 items\n" +
                  Key("Up", kPace) + Key("Enter", kPace) + Key("Esc", kPace) +
                  "await box Question\n" + Key("n", kPace)),
              0);
    EXPECT_EQ(Traced("answer: ").at(0), "answer: Corporal");
    EXPECT_EQ(ValueToWrite(State().fields[0]), 1);
}

// A record saved whole or not at all, gathered into one change when its
// fields lie close (here across a page's end) and noted as one place when
// they lie far apart (here a field 3 MB past the end of the file): saved,
// every field is written and the file grows with zeros; a save whose last
// write is cut in half by a full disk leaves the old bytes and size.
TEST_F(RecordEditorTest, ASavedRecordIsWholeOrNotAtAllHoweverFarApartItsFields) {
    for (int32_t last : {5000, 3000000}) {
        std::vector<uint8_t> old(6000);
        for (size_t i = 0; i < old.size(); ++i)
            old[i] = uint8_t(i * 7);
        std::vector<uint8_t> saved = old;
        saved[0] = 1;
        saved[3] = 2;
        if (saved.size() < size_t(last) + 2) saved.resize(size_t(last) + 2, 0);
        saved[size_t(last)] = 0x34;
        saved[size_t(last) + 1] = 0x12;
        uint32_t writes = 0;
        for (bool failing : {false, true}) {
            OpenFile(old);
            State().fieldCount = 0;
            AddField(1, 0, 0, 255);
            AddField(1, 3, 0, 255);
            AddField(2, last, 0, 65535);
            SetSlotValue(1, State().fields[0].valueToWrite, 1);
            SetSlotValue(1, State().fields[1].valueToWrite, 2);
            SetSlotValue(2, State().fields[2].valueToWrite, 0x1234);
            scriptState.backupDone = true;
            DosClearFaults();
            if (failing) DosFailNth(DosOperation::Write, writes, DosFault::NoSpace);
            EXPECT_EQ(SaveRecord(), !failing) << last;
            writes = DosOperationCount(DosOperation::Write);
            DosClearFaults();
            EXPECT_EQ(FileBytes(path), failing ? old : saved) << last << " " << failing;
        }
    }
}
