#include "lists/record_editor_state.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

#include "commands/backup_copy.h"
#include "dos/dos_file.h"
#include "dos/probe_writable.h"
#include "script/script_state.h"
#include "ui/font.h"
#include "values/number_text.h"
#include "values/value_types.h"

static_assert(sizeof(RecordEditorState) == kRecordEditorBytes,
              "the state is the interpreter's block");

// Kept outside the packed block because runParameters is a std::string: CmdEditRecords clears the
// block with memset, which would corrupt such an object.
static struct { EditorFlags flags; } recordEditor = {};

namespace {

// The bytes a kind takes in the record: 1, 2, 1, 2 and 4.
uint32_t KindWidth(int kind) {
    switch (ValueType(kind)) {
        case ValueType::Word:
        case ValueType::Integer:
            return 2;
        case ValueType::LongInt:
            return 4;
        default:
            return 1;
    }
}

// Positions are checked in 64 bits, so that an offset before the start of
// the file fails instead of wrapping round to some other place.
bool SeekRecordPlace(int32_t offset) {
    // With baseOffset 10 and offset -20 the target is -10; cast straight to uint32_t it would be
    // 4294967286.
    const int64_t target = int64_t{CurrentRecordEditor()->baseOffset} + offset;
    if (target < 0 || target > int64_t{std::numeric_limits<uint32_t>::max()}) return false;
    return DosSeek(scriptState.workingFile, uint32_t(target));
}

bool ReadSlot(int kind, FieldSlots& slots) {
    std::array<uint8_t, 4> bytes = {};
    const uint32_t width = KindWidth(kind);
    if (!DosRead(scriptState.workingFile, bytes.data(), width)) return false;
    uint32_t value = 0;
    for (uint32_t i = width; i-- > 0;)
        value = value << 8 | bytes[i];
    SetSlotValue(kind, slots, int32_t(value));
    return true;
}

// Numbers in the file are little-endian and exactly as wide as their kind.
bool WriteSlot(int kind, const FieldSlots& slots) {
    std::array<uint8_t, 4> bytes = {};
    const uint32_t width = KindWidth(kind);
    uint32_t value = uint32_t(SlotValue(kind, slots));
    for (uint32_t i = 0; i < width; ++i, value >>= 8)
        bytes[i] = uint8_t(value);
    return DosWrite(scriptState.workingFile, bytes.data(), width);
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
    // An index out of range lands on the nearest end: 0 gives fields[0] and 300 gives fields[254].
    return CurrentRecordEditor()->fields[std::clamp(index, 1, int(kMostEditorFields)) - 1];
}

EditorField& HighlightedField() {
    return EditorFieldAt(CurrentRecordEditor()->currentField);
}

std::string StoredText(const char* text, uint8_t length, size_t room) {
    // The length byte can exceed the array, so a length of 200 with room for 40 reads 40
    // characters.
    return std::string(text, std::min<size_t>(length, room));
}

void StoreText(char* text, uint8_t& length, size_t room, std::string_view value) {
    // Longer text is cut to the room, which must not exceed 255 or the length byte would wrap. No
    // terminator is written, so readers rely on the length.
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

int32_t SlotValue(int kind, const FieldSlots& slots) {
    switch (ValueType(kind)) {
        case ValueType::Byte:
            return slots.byteValue;
        case ValueType::Word:
            return slots.wordValue;
        case ValueType::ShortInt:
            return slots.shortIntValue;
        case ValueType::Integer:
            return slots.integerValue;
        case ValueType::LongInt:
            return slots.longIntValue;
        default:
            return 0;
    }
}

void SetSlotValue(int kind, FieldSlots& slots, int32_t value) {
    switch (ValueType(kind)) {
        case ValueType::Byte:
            slots.byteValue = uint8_t(value);
            break;
        case ValueType::Word:
            slots.wordValue = uint16_t(value);
            break;
        case ValueType::ShortInt:
            slots.shortIntValue = int8_t(value);
            break;
        case ValueType::Integer:
            slots.integerValue = int16_t(value);
            break;
        case ValueType::LongInt:
            slots.longIntValue = value;
            break;
        default:
            break;
    }
}

int32_t KindLowest(int kind) {
    switch (ValueType(kind)) {
        case ValueType::ShortInt:
            return -128;
        case ValueType::Integer:
            return -32768;
        case ValueType::LongInt:
            return std::numeric_limits<int32_t>::min();
        default:
            return 0;
    }
}

int32_t KindHighest(int kind) {
    switch (ValueType(kind)) {
        case ValueType::Word:
            return 65535;
        case ValueType::ShortInt:
            return 127;
        case ValueType::Integer:
            return 32767;
        case ValueType::LongInt:
            return std::numeric_limits<int32_t>::max();
        default:
            return 255;
    }
}

int32_t ValueToWrite(const EditorField& field) {
    return SlotValue(field.kind, field.valueToWrite);
}

int32_t LoadedValue(const EditorField& field) {
    return SlotValue(field.kind, field.loadedValue);
}

bool LoadRecord() {
    RecordEditorState* state = CurrentRecordEditor();
    // Cleared before the reads, so it stays false even when a later field fails and the earlier
    // ones already hold new values.
    recordEditor.flags.changed = false;
    for (int i = 1; i <= state->fieldCount; ++i) {
        EditorField& field = EditorFieldAt(i);
        // Each field is sought separately, because offsets may leave gaps, overlap or come in any
        // order.
        if (!SeekRecordPlace(field.offset)) return false;
        if (!ReadSlot(field.kind, field.loadedValue)) return false;
        field.valueToWrite = field.loadedValue;
    }
    if (state->hasRecordName) {
        if (!SeekRecordPlace(state->nameOffset)) return false;
        std::array<char, kRecordNameLength> name = {};
        if (!DosRead(scriptState.workingFile, name.data(), uint32_t(name.size()))) return false;
        // The name ends at its first zero byte, or fills all 40 characters when there is none.
        const size_t length = std::find(name.begin(), name.end(), '\0') - name.begin();
        StoreText(state->recordName, state->recordNameLength, kRecordNameLength,
                  std::string_view(name.data(), length));
    }
    return true;
}

bool SaveRecord() {
    RecordEditorState* state = CurrentRecordEditor();
    if (!ProbeWritable()) return false;
    if (!scriptState.backupDone) {
        // The copy reopens the working file; its place is kept around it.
        uint32_t position = 0;
        if (!DosPosition(scriptState.workingFile, position)) return false;
        CreateBackup(false);
        if (!DosSeek(scriptState.workingFile, position)) return false;
    }
    for (int i = 1; i <= state->fieldCount; ++i) {
        EditorField& field = EditorFieldAt(i);
        if (!SeekRecordPlace(field.offset)) return false;
        if (!WriteSlot(field.kind, field.valueToWrite)) return false;
        field.loadedValue = field.valueToWrite;
    }
    recordEditor.flags.changed = false;
    return true;
}

std::string RecordCaption() {
    const RecordEditorState* state = CurrentRecordEditor();
    // A name that starts with a zero byte has length 0 and falls back to the number.
    if (state->hasRecordName && state->recordNameLength > 0)
        return StoredText(state->recordName, state->recordNameLength, kRecordNameLength);
    return "Record nr " + NumberText(int32_t{state->recordNumber} + 1);
}

std::string ShortFileName() {
    return ShortenText(scriptState.fileName, 20);
}
