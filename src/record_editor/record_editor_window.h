// The record editor's modal window: a row per field with its name, loaded
// value and value to write, step buttons, a ten-row view with its track,
// an info line and the Prev, Next, Conv, Save and Return buttons.
#pragma once

// Where the window opens, and its size.
constexpr int kEditorX = 42;
constexpr int kEditorY = 107;
constexpr int kEditorW = 555;
constexpr int kEditorH = 265;

// What the window's keys, mouse zones and buttons run: the editor's
// operations, given by the command that opens the window.
struct RecordEditorActions {
    void (*editValue)(bool forceTyping);
    void (*stepValue)(bool up, int step, bool byMouse);
    bool (*prevRecord)();  // false: the record could not be read
    bool (*nextRecord)();
    bool (*returnFromEditor)();  // false: the editor stays open
    void (*saveAction)(bool byButton);
    void (*converterAction)();
};

// Loads the first record and runs the window until the user leaves it or a
// record cannot be read. A first record that cannot be read ("Can't load
// from the file ") or too little memory for the screen under the window
// ("Not memory to initialize data!") keeps the window from opening. The
// screen under the window is as before afterwards.
void RunRecordEditorWindow(const RecordEditorActions& actions);

// Drawing for the editor's operations, on the window where it stands now.
// The value to write of the highlighted row, and the info line.
void RedrawHighlightedValue();
// All rows.
void RedrawFieldRows();
// All rows and the record caption, after another record was loaded.
void RedrawRecord();
// The step button of the direction and step (1 or 100) on the highlighted
// row, pressed or raised.
void DrawStepButton(bool up, int step, bool pressed);

// The window's top-left corner now (it moves when dragged).
int RecordEditorLeft();
int RecordEditorTop();
