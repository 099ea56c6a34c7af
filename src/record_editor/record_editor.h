// The record editor (command 190) over a series of equal records of the
// working file, and the operations its window runs on the highlighted
// field and the record shown.
#pragma once

#include <string>

#include "record_editor/record_editor_window.h"

// Reads the record size, count and title, then the field lines and the
// record-name line (205, or 206 with the name's length) that follow, and
// opens the editor window on the records from the working file's position
// when at least one field was read. A count taken from the TempValue that
// is 0 shows "There is no record to edit!" instead of the window. 0
// when the script goes on (whatever happened in the window); 1 after a
// script error already reported (no open file, its position unreadable, a
// number that does not convert).
int EditRecords(std::string& args);

// A new value for the highlighted field: typed (a value field, or
// forceTyping), given by the field's program, or chosen from its list. It
// must be a number of the field's type within the field's range; otherwise
// "Conversion error or value is out range!" and nothing changes.
void EditValue(bool forceTyping);
// Steps the highlighted field's value down or up by step (1 or 100), again
// every 10 ms while the left button is held; at the range's end it stops
// with "Value is minimum!" or "Value is maximum!". byMouse draws the step
// button pressed while it runs.
void StepValue(bool up, int step, bool byMouse);
// Move to the record before or after the one shown, offering to save a
// changed one first; when that save fails the record stays shown. False
// when the new record cannot be read (the window then closes).
bool PrevRecord();
bool NextRecord();
// Offers to save a changed record and puts the working file at the start
// of the record shown, for the script to go on there. False when the save
// the user asked for failed: the editor stays open on the record.
bool ReturnFromEditor();
// Saves the record shown; the rows show what was written. A failure is
// reported with the button's or the key's wording.
void SaveAction(bool byButton);
// The converter opened on the highlighted field's value to write.
void ConverterAction();

// The operations above, as the window runs them.
const RecordEditorActions& RecordEditorOperations();
