#include "language/command_forms.h"

const CommandFormRow* FindCommandForm(uint8_t command) {
    for (const CommandFormRow& row : kCommandForms)
        if (command >= row.first && command <= row.last) return &row;
    return nullptr;
}
