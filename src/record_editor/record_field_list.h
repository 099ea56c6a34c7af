// The list of a record editor field: found through the field's label in
// the script, read from the script's item lines or a list file, or a
// program that gives the value.
#pragma once

// Prepares the list of the highlighted field, each time it gets the
// highlight. A field without a list label does nothing. The label line may
// be followed by a list header with its items, a list-file line or a
// program line (then runFunction is set and the list stays as it was). A
// label that is missing, a line of another kind, a bad item value, a
// failing list file or an empty list make the field a value field for the
// rest of the command. Moves currentLine; command 190 sets it back.
void LoadFieldList();
