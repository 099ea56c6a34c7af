// Reading the item lines that follow a list header in the script.
#pragma once

// Reads the item lines (command 149 + type) after the current script line
// into the selection list, which the caller has reset. Comment lines and
// lines that failed to compile are written to the status area for a menu
// and passed over silently for a record editor field (forField). Stops at
// the first other line, after the last script line or at 768 items, and
// leaves currentLine on the last line consumed: a menu steps back from the
// line that ended the list so that it runs next, a field stays on it.
// False after a conversion error in an item's value, already reported: a
// script error for a menu, an error box for a field.
bool CollectScriptItems(int type, bool forField);
