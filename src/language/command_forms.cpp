#include "language/command_forms.h"

#include <array>
#include <cstddef>

const CommandFormRow* FindCommandForm(uint8_t command) {
    // The row of every command number, looked up once: every loaded line
    // asks for its own.
    static const std::array<const CommandFormRow*, 256> byNumber = [] {
        std::array<const CommandFormRow*, 256> rows = {};
        for (const CommandFormRow& row : kCommandForms)
            for (int n = row.first; n <= row.last; ++n)
                if (!rows[std::size_t(n)]) rows[std::size_t(n)] = &row;
        return rows;
    }();
    return byNumber[command];
}

int CommandValueType(uint8_t command) {
    const CommandFormRow* row = FindCommandForm(command);
    return row ? RowValueType(*row, command) : 0;
}
