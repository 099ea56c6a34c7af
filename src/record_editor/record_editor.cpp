#include "record_editor/record_editor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dos/dos_file.h"
#include "language/command_forms.h"
#include "language/line_compiler.h"
#include "lists/selection_list.h"
#include "lists/selection_window.h"
#include "platform/platform.h"
#include "record_editor/record_editor_state.h"
#include "record_editor/record_editor_window.h"
#include "script/line_store.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "ui/converter_window.h"
#include "ui/dialog_input.h"
#include "ui/input_dialog.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/report_boxes.h"
#include "ui/timer.h"
#include "values/number_scan.h"
#include "values/number_text.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "values/value_types.h"
#include "workfile/program_runner.h"

namespace {

constexpr int kAskWidth = 440;
constexpr uint16_t kStepRepeatMs = 10;
constexpr uint32_t kStepHoldMs = 400;
constexpr std::string_view kSaveQuestion = "Save this record to the file?";

// Scans the next field as a signed 32-bit number; false on a conversion
// error.
bool TakeNumber(std::string& fields, int32_t& value) {
    std::string field = TakeField(fields);
    TakeConversionError();
    value = ParseLongInt(field);
    return !TakeConversionError();
}

// A field line (200 to 204, or 220 to 224 with a list label) appended as
// the next field; false on a conversion error.
bool AddField(RecordEditorState& state, uint8_t command, std::string& fields) {
    const bool isList = command >= 220;
    EditorField& field = state.fields[state.fieldCount];
    state.fieldCount += 1;
    field = {};
    field.kind = uint8_t(command - (isList ? 219 : 199));
    // The record is packed: its numbers are set by value, never bound to.
    int32_t offset = 0, minimum = 0, maximum = 0;
    if (!TakeNumber(fields, offset) || !TakeNumber(fields, minimum) || !TakeNumber(fields, maximum))
        return false;
    field.offset = offset;
    field.minimum = minimum;
    field.maximum = maximum;
    if (isList)
        StoreText(field.listLabel, field.listLabelLength, kListLabelLength, TakeField(fields));
    std::string name = TakeField(fields);
    if (name.empty()) name = "Element nr " + NumberText(state.fieldCount);
    StoreText(field.name, field.nameLength, kFieldNameLength, name);
    return true;
}

// The field and record-name lines after the command line; currentLine is
// left on the last one. False on a conversion error.
bool ReadFieldLines(RecordEditorState& state) {
    uint16_t& line = scriptState.currentLine;
    const uint16_t lastLine = lineStore.lineCount;
    while (line < lastLine && state.fieldCount < kMostEditorFields) {
        line += 1;
        std::string rest = GetLine(line);
        if (IsCommentOrError(rest)) {
            TakeField(rest);
            ShowStatusLine(rest);
            continue;
        }
        std::string first = TakeField(rest);
        const uint8_t command = ParseCommandNumber(first);
        if ((command >= 200 && command <= 204) || (command >= 220 && command <= 224)) {
            if (!AddField(state, command, rest)) return false;
        } else if (command == 205 || command == 206) {
            // 205 reads a name of 40 bytes, 206 one of the length it gives.
            int32_t nameOffset = 0, nameBytes = int32_t(kRecordNameLength);
            if (!TakeNumber(rest, nameOffset)) return false;
            if (command == 206 && !TakeNumber(rest, nameBytes)) return false;
            state.nameOffset = nameOffset;
            state.nameBytes =
                uint8_t(std::clamp<int32_t>(nameBytes, 0, int32_t(kRecordNameLength)));
        } else {
            // The interpreter runs this line next.
            line -= 1;
            break;
        }
    }
    return true;
}

// The text as a number of the field's kind, as typed.
bool ScanFieldNumber(int kind, const std::string& text, int32_t& value) {
    TakeConversionError();
    const bool fits = ParseFitting(kind, text, value);
    TakeConversionError();
    return fits;
}

// Runs the field's program with the value in the TempValue of the field's
// kind; the program's answer as text, or empty when it gave none. The five
// numeric TempValue fields are the same afterwards as before.
std::string RunFieldProgram(const EditorField& field, int32_t value) {
    const TypedSlots saved = TempSlots();
    TypedSlots slots = {};
    SetSlotValue(field.kind, slots, value);
    SetTempSlots(slots);
    std::string answer;
    const uint8_t result = RunProgram(RecordEditorFlags().runParameters);
    if (TypeWidth(result) > 0) answer = NumberText(SlotValue(result, TempSlots()));
    SetTempSlots(saved);
    return answer;
}

// The list's item at the value, chosen in the selection window; empty when
// nothing was chosen.
std::string ChooseFromList(int32_t value) {
    SelectionList* list = CurrentSelectionList();
    if (!list) return {};
    list->currentItem = uint16_t(FindItemIndex(value));
    list->viewRow = 1;
    TypedSlots chosen = {};
    if (!ChooseItem(chosen)) return {};
    return NumberText(SlotValue(list->itemType, chosen));
}

// The record count of the command line: a number, or the TempValue's word
// part as a count of records ("<TEMP>") or of bytes ("<TEMP/SIZE>"), so
// that a table read from the file sizes the editor. False on a conversion
// error.
bool TakeRecordCount(std::string& args, uint16_t recordSize, int32_t& count, bool& fromValue) {
    const std::string field = TrimSpaces(TakeField(args));
    fromValue = field == kTempArgument || field == kTempBytesArgument;
    if (field == kTempArgument) {
        count = scriptState.tempWord;
    } else if (field == kTempBytesArgument) {
        count = recordSize == 0 ? 0 : scriptState.tempWord / recordSize;
    } else {
        std::string number = field;
        return TakeNumber(number, count);
    }
    return true;
}

bool SeekToRecord() {
    const int32_t offset = CurrentRecordEditor()->baseOffset;
    return offset >= 0 && DosSeek(scriptState.workingFile, uint32_t(offset));
}

// Offers to save a changed record before another one is shown; false when
// the user wanted it saved and that failed (the error box has told): the
// record and its edits stay shown, to try again or to leave it with No.
bool OfferSave() {
    if (!RecordEditorFlags().changed || !AskYesNo(kSaveQuestion)) return true;
    SaveAction(false);
    return !RecordEditorFlags().changed;
}

// Closing the window with a changed record asks as leaving it does. A save
// that fails keeps the editor open, so that the edits are not lost unseen.
bool OfferSaveBeforeClose() {
    if (!RecordEditorFlags().changed || !AskYesNo(kSaveQuestion)) return true;
    if (SaveRecord()) return true;
    ShowError("Can't save to the file " + ShortFileName());
    return false;
}

// The other record is loaded: field 1 highlighted in row 1.
bool ShowLoadedRecord() {
    if (!SeekToRecord() || !LoadRecord()) return false;
    RecordEditorState* state = CurrentRecordEditor();
    state->currentField = 1;
    state->fieldRow = 1;
    RedrawRecord();
    return true;
}

}  // namespace

int EditRecords(std::string& args) {
    RecordEditorState* state = CurrentRecordEditor();
    if (!state) return 0;
    if (!DosIsOpen(scriptState.workingFile)) {
        ReportScriptError("not open any file");
        return 1;
    }
    uint32_t position = 0;
    if (!DosPosition(scriptState.workingFile, position)) {
        ReportScriptError("read error from " + scriptState.fileName);
        return 1;
    }
    std::memset(static_cast<void*>(state), 0, sizeof(RecordEditorState));
    state->baseOffset = int32_t(position);
    int32_t size = 0, count = 0;
    bool countFromValue = false;
    if (!TakeNumber(args, size) || !TakeRecordCount(args, uint16_t(size), count, countFromValue)) {
        ReportScriptError("conversion error");
        return 1;
    }
    state->recordSize = uint16_t(size);
    state->recordCount = uint16_t(count);
    std::string title = TakeField(args);
    if (title.empty()) title = kDefaultEditorTitle;
    StoreText(state->title, state->titleLength, kEditorTitleLength, title);
    state->currentField = 1;
    state->fieldRow = 1;
    if (!ReadFieldLines(*state)) {
        ReportScriptError("conversion error");
        return 1;
    }
    state->recordNumber = 0;
    if (state->fieldCount == 0) return 0;
    // A count read as 0 is a table without records, not one without limit.
    if (countFromValue && state->recordCount == 0) {
        ShowError("There is no record to edit!");
        return 0;
    }
    // Each field's list search moves currentLine; the script goes on after
    // the field lines.
    const uint16_t lastFieldLine = scriptState.currentLine;
    const CloseGuard outerGuard = HostSetCloseGuard(OfferSaveBeforeClose);
    RunRecordEditorWindow(RecordEditorOperations());
    HostSetCloseGuard(outerGuard);
    scriptState.currentLine = lastFieldLine;
    return 0;
}

void EditValue(bool forceTyping) {
    EditorField& field = HighlightedField();
    const int32_t value = ValueToWrite(field);
    std::string text;
    if (field.listLabelLength == 0 || forceTyping) {
        const std::string title = "Give in " + FieldName(field) + " [" + NumberText(field.minimum) +
                                  ".." + NumberText(field.maximum) + "]";
        AskText(text, kAskWidth, title, NumberText(value));
    } else if (RecordEditorFlags().runFunction) {
        text = RunFieldProgram(field, value);
    } else {
        text = ChooseFromList(value);
    }
    if (text.empty()) return;
    int32_t number = 0;
    if (!ScanFieldNumber(field.kind, text, number) || number < field.minimum ||
        number > field.maximum) {
        ReportConversionError();
        return;
    }
    SetSlotValue(field.kind, field.valueToWrite, number);
    RecordEditorFlags().changed = true;
    RedrawHighlightedValue();
}

void StepValue(bool up, int step, bool byMouse) {
    EditorField& field = HighlightedField();
    // The range as the field's type can hold it, so that a step never
    // wraps the value round within its bytes.
    const int64_t lowest =
        std::clamp<int64_t>(field.minimum, TypeLowest(field.kind), TypeHighest(field.kind));
    const int64_t highest =
        std::clamp<int64_t>(field.maximum, TypeLowest(field.kind), TypeHighest(field.kind));
    bool drawnPressed = false;
    bool firstStep = byMouse;
    const uint32_t firstStepAt = HostNowMs();
    bool held = false;
    do {
        int64_t value = ValueToWrite(field);
        bool atLimit = value == (up ? highest : lowest);
        if (!atLimit) {
            if (byMouse && !drawnPressed) {
                DrawStepButton(up, step, true);
                drawnPressed = true;
            }
            RecordEditorFlags().changed = true;
            if (!up && value >= lowest + step) {
                value -= step;
            } else if (up && value <= highest - step) {
                value += step;
            } else {
                value = up ? highest : lowest;
                atLimit = true;
            }
            SetSlotValue(field.kind, field.valueToWrite, int32_t(value));
            RedrawHighlightedValue();
        }
        if (atLimit) {
            DrawStepButton(up, step, false);
            ShowError(up ? "Value is maximum!" : "Value is minimum!");
            WaitInputIdle();
            return;
        }
        // A held button repeats only once it has been held for a pause by
        // the clock, however long each look takes, so that a click, however
        // long the desktop holds it, steps once.
        if (firstStep) {
            for (;;) {
                held = LeftButtonDown();
                const uint32_t heldMs = HostNowMs() - firstStepAt;
                if (!held || heldMs >= kStepHoldMs) break;
                WaitMs(uint16_t(std::min<uint32_t>(kStepRepeatMs, kStepHoldMs - heldMs)));
            }
            firstStep = false;
        } else {
            WaitMs(kStepRepeatMs);
            held = LeftButtonDown();
        }
    } while (held);
    DrawStepButton(up, step, false);
}

bool PrevRecord() {
    RecordEditorState* state = CurrentRecordEditor();
    if (state->recordNumber == 0) {
        ShowError("This record is first in the file!");
        return true;
    }
    if (!OfferSave()) return true;
    state->baseOffset -= state->recordSize;
    state->recordNumber -= 1;
    return ShowLoadedRecord();
}

bool NextRecord() {
    RecordEditorState* state = CurrentRecordEditor();
    // On 16 bits, so that a count of 0 sets no limit.
    if (state->recordNumber >= uint16_t(state->recordCount - 1)) {
        ShowError("This is last record!");
        return true;
    }
    if (!OfferSave()) return true;
    uint32_t size = 0;
    if (!DosSize(scriptState.workingFile, size)) return false;
    if (int64_t{size} - state->recordSize < state->baseOffset) {
        ShowError("This record is last in the file!");
        return true;
    }
    state->baseOffset += state->recordSize;
    state->recordNumber += 1;
    return ShowLoadedRecord();
}

bool ReturnFromEditor() {
    if (!OfferSave()) return false;
    SeekToRecord();
    return true;
}

void SaveAction(bool byButton) {
    if (SaveRecord()) {
        RedrawFieldRows();
        return;
    }
    ShowError((byButton ? "Can't save to file " : "Can't save to the file ") + ShortFileName());
}

void ConverterAction() {
    OpenConverter(ValueToWrite(HighlightedField()));
}

const RecordEditorActions& RecordEditorOperations() {
    static constexpr RecordEditorActions kOperations = {
        EditValue, StepValue, PrevRecord, NextRecord, ReturnFromEditor, SaveAction, ConverterAction,
    };
    return kOperations;
}
