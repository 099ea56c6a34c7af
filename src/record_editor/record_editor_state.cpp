#include "record_editor/record_editor_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "dos/dos_file.h"
#include "dos/probe_writable.h"
#include "lists/selection_list.h"
#include "script/script_state.h"
#include "ui/font.h"
#include "values/number_text.h"
#include "values/typed_value.h"
#include "values/value_types.h"
#include "workfile/backup_copy.h"
#include "workfile/working_change.h"
#include "workfile/working_position.h"

static_assert(sizeof(RecordEditorState) == kRecordEditorBytes,
              "the state is the interpreter's block");

static struct { EditorFlags flags; } recordEditor = {};

namespace {

bool SeekRecordPlace(int32_t offset) {
    return SeekWorkingTo(int64_t{CurrentRecordEditor()->baseOffset} + offset);
}

bool ReadSlot(int kind, TypedSlots& slots) {
    int32_t value = 0;
    if (!ReadWorkingNumber(kind, value)) return false;
    SetSlotValue(kind, slots, value);
    return true;
}

// A record whose fields lie further apart is not gathered in memory.
constexpr int64_t kGatheredRecord = 1 << 20;

// Fields far apart: the place from the first to the end of the last is
// noted whole (working_change.h) and the fields are written one by one.
bool SaveFieldsApart(uint32_t first, uint32_t end) {
    const RecordEditorState* state = CurrentRecordEditor();
    WorkingChange change;
    if (!BeginWorkingChange(change) || !NoteOldBytes(change, first, end - first)) return false;
    for (int i = 1; i <= state->fieldCount; ++i) {
        const EditorField& field = EditorFieldAt(i);
        const NumberBytes out =
            WriteNumberBytes(field.kind, SlotValue(field.kind, field.valueToWrite));
        if (!SeekRecordPlace(field.offset) ||
            !DosWrite(scriptState.workingFile, out.bytes.data(), out.width)) {
            UndoWorkingChange(change);
            return false;
        }
    }
    return EndWorkingChange(change);
}

}  // namespace

RecordEditorState* CurrentRecordEditor() {
    HeapBlock& block = scriptState.recordEditorState;
    if (!block || block.size() < sizeof(RecordEditorState)) return nullptr;
    // The block is zeroed when taken; the record has no constructor to run.
    return std::launder(reinterpret_cast<RecordEditorState*>(block.data()));
}

EditorFlags& RecordEditorFlags() {
    return recordEditor.flags;
}

EditorField& EditorFieldAt(int index) {
    return CurrentRecordEditor()->fields[std::clamp(index, 1, int(kMostEditorFields)) - 1];
}

EditorField& HighlightedField() {
    return EditorFieldAt(CurrentRecordEditor()->currentField);
}

std::string StoredText(const char* text, uint8_t length, size_t room) {
    return std::string(text, std::min<size_t>(length, room));
}

void StoreText(char* text, uint8_t& length, size_t room, std::string_view value) {
    value = value.substr(0, room);
    std::memcpy(text, value.data(), value.size());
    length = uint8_t(value.size());
}

std::string EditorTitle() {
    const RecordEditorState* state = CurrentRecordEditor();
    return StoredText(state->title, state->titleLength, kEditorTitleLength);
}

std::string FieldName(const EditorField& field) {
    return StoredText(field.name, field.nameLength, kFieldNameLength);
}

std::string FieldListLabel(const EditorField& field) {
    return StoredText(field.listLabel, field.listLabelLength, kListLabelLength);
}

int32_t ValueToWrite(const EditorField& field) {
    return SlotValue(field.kind, field.valueToWrite);
}

int32_t LoadedValue(const EditorField& field) {
    return SlotValue(field.kind, field.loadedValue);
}

bool LoadRecord() {
    RecordEditorState* state = CurrentRecordEditor();
    recordEditor.flags.changed = false;
    for (int i = 1; i <= state->fieldCount; ++i) {
        EditorField& field = EditorFieldAt(i);
        if (!SeekRecordPlace(field.offset)) return false;
        if (!ReadSlot(field.kind, field.loadedValue)) return false;
        field.valueToWrite = field.loadedValue;
    }
    if (state->nameBytes > 0) {
        if (!SeekRecordPlace(state->nameOffset)) return false;
        std::array<char, kRecordNameLength> name = {};
        const size_t bytes = std::min<size_t>(state->nameBytes, name.size());
        if (!DosRead(scriptState.workingFile, name.data(), uint32_t(bytes))) return false;
        const size_t length = std::find(name.begin(), name.begin() + bytes, '\0') - name.begin();
        StoreText(state->recordName, state->recordNameLength, kRecordNameLength,
                  std::string_view(name.data(), length));
    }
    return true;
}

bool SaveRecord() {
    RecordEditorState* state = CurrentRecordEditor();
    if (!ProbeWritable()) return false;
    if (!BackUpBeforeChange(false)) return false;
    // The record goes in one change, old or new: the bytes from the first
    // field to the end of the last, the fields laid over them in field
    // order (of two at one offset the later wins), the bytes between them
    // as they are and zero where the file ends before them.
    int64_t first = INT64_MAX, end = 0, lastEnd = 0;
    for (int i = 1; i <= state->fieldCount; ++i) {
        const EditorField& field = EditorFieldAt(i);
        const int64_t at = int64_t{state->baseOffset} + field.offset;
        if (at < 0 || at > int64_t{std::numeric_limits<uint32_t>::max()}) return false;
        lastEnd = at + TypeWidth(field.kind);
        first = std::min(first, at);
        end = std::max(end, lastEnd);
    }
    if (state->fieldCount > 0 && end - first > kGatheredRecord) {
        if (end > int64_t{std::numeric_limits<uint32_t>::max()} ||
            !SaveFieldsApart(uint32_t(first), uint32_t(end)))
            return false;
    } else if (state->fieldCount > 0) {
        if (end > int64_t{std::numeric_limits<uint32_t>::max()}) return false;
        std::string bytes(size_t(end - first), '\0');
        uint32_t got = 0;
        if (!DosReadAt(scriptState.workingFile, uint32_t(first), bytes.data(),
                       uint32_t(bytes.size()), got))
            return false;
        for (int i = 1; i <= state->fieldCount; ++i) {
            const EditorField& field = EditorFieldAt(i);
            const NumberBytes out =
                WriteNumberBytes(field.kind, SlotValue(field.kind, field.valueToWrite));
            std::copy_n(out.bytes.data(), out.width,
                        bytes.begin() + (int64_t{state->baseOffset} + field.offset - first));
        }
        if (!WriteWorkingPlace(uint32_t(first), bytes.data(), uint32_t(bytes.size()))) return false;
        // The position stands past the last field, as when fields were
        // written one by one.
        SeekWorkingTo(lastEnd);
    }
    for (int i = 1; i <= state->fieldCount; ++i) {
        EditorField& field = EditorFieldAt(i);
        field.loadedValue = field.valueToWrite;
    }
    recordEditor.flags.changed = false;
    return true;
}

std::string RecordCaption() {
    const RecordEditorState* state = CurrentRecordEditor();
    if (state->nameBytes > 0 && state->recordNameLength > 0)
        return StoredText(state->recordName, state->recordNameLength, kRecordNameLength);
    return "Record nr " + NumberText(int32_t{state->recordNumber} + 1);
}

std::string ShortFileName() {
    return ShortenText(scriptState.fileName, 20);
}

std::string FieldValueText(int32_t value) {
    return NumberText(value);
}

std::string FieldInfoText() {
    if (RecordEditorFlags().runFunction) return "Press ENTER to run function...";
    const EditorField& field = HighlightedField();
    if (field.listLabelLength == 0) return {};
    return ItemTextOf(ValueToWrite(field));
}
