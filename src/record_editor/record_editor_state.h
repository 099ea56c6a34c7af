// The record editor's data: the records and fields of one command 190, laid
// out in the interpreter's 25815-byte block, with reading and writing a
// record of the working file and the texts the window shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "values/typed_value.h"

constexpr uint8_t kMostEditorFields = 255;
constexpr size_t kEditorTitleLength = 255;
constexpr size_t kRecordNameLength = 40;
constexpr size_t kListLabelLength = 40;
constexpr size_t kFieldNameLength = 25;

constexpr std::string_view kDefaultEditorTitle = "Array Editor";

#pragma pack(push, 1)
struct EditorField {
    uint8_t kind;  // value type 1 to 5
    uint8_t listLabelLength;
    char listLabel[kListLabelLength];  // empty for a value field
    int32_t offset;                    // inside the record
    int32_t minimum;
    int32_t maximum;
    uint8_t nameLength;
    char name[kFieldNameLength];
    TypedSlots loadedValue;   // as last read from or written to the file
    TypedSlots valueToWrite;  // shown under "To Write"; what a save writes
};

struct RecordEditorState {
    int32_t baseOffset;  // file offset of the record shown
    uint16_t recordSize;
    uint16_t recordNumber;  // 0-based
    uint16_t recordCount;   // 0 sets no limit
    uint8_t titleLength;
    char title[kEditorTitleLength];
    uint8_t fieldCount;
    uint8_t currentField;  // 1-based, the highlighted field
    uint8_t fieldRow;      // 1 to 10, the view row of the highlighted field
    uint8_t recordNameLength;
    char recordName[kRecordNameLength];
    int32_t nameOffset;
    uint8_t nameBytes;  // read at nameOffset for the name; 0 without a name line
    EditorField fields[kMostEditorFields];  // fields[0] is field 1
};
#pragma pack(pop)

static_assert(sizeof(EditorField) == 100, "a field is 100 bytes");
static_assert(sizeof(RecordEditorState) == 25815, "the state fills its block exactly");

// What lives only while the window is open.
struct EditorFlags {
    bool changed;               // a value to write changed since load or save
    bool runFunction;           // the highlighted list field runs a program
    std::string runParameters;  // the fields of that program's line
};

// The run's editor state in the interpreter's block; nullptr while no
// script runs.
RecordEditorState* CurrentRecordEditor();
EditorFlags& RecordEditorFlags();

// Field i (1-based) of the current editor.
EditorField& EditorFieldAt(int index);
EditorField& HighlightedField();

// The length-prefixed texts of the record.
std::string StoredText(const char* text, uint8_t length, size_t room);
void StoreText(char* text, uint8_t& length, size_t room, std::string_view value);
std::string EditorTitle();
std::string FieldName(const EditorField& field);
std::string FieldListLabel(const EditorField& field);

// A field's numbers, its slot of its kind widened to 32 bits.
int32_t ValueToWrite(const EditorField& field);
int32_t LoadedValue(const EditorField& field);

// Reads the record at baseOffset into every field's loaded value and value
// to write, and the record's name; clears changed. False when a position or
// a read fails.
bool LoadRecord();
// Writes every field's value to write at baseOffset, after the backup copy
// when none was made yet for the file; clears changed. False when the
// current directory is not writable, a position or a write fails, or the
// open file no longer bears the file's name; the file is then left as it
// was and the values to write stay.
bool SaveRecord();

// "Record nr " and the 1-based record number, or the record's name when the
// command gave one and the record holds a non-empty name.
std::string RecordCaption();
// The working file's name shortened to 20 characters for messages.
std::string ShortFileName();
// Decimal text of a field value.
std::string FieldValueText(int32_t value);
// The info line's text for the highlighted field: the run hint of a field
// with a program, the item text of a list field's value, else nothing.
std::string FieldInfoText();
