/*
 * Derives a command's value type from its row, or 0 without one.
 */
#include "language/command_forms.h"

int CommandValueType(uint8_t command) {
    const CommandFormRow* row = FindCommandForm(command);
    return row ? RowValueType(*row, command) : 0;
}
