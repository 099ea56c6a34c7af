#include "host/windows_command_line.h"

// Backslashes are plain characters except before a quote: there 2n of them
// stand for n, and 2n + 1 for n and a literal quote. So every run of
// backslashes that a quote follows (the closing one too) is doubled.
std::string WindowsArgumentLine(std::string_view program, const std::vector<std::string>& words) {
    // The program's own name is read up to the next quote, with no escapes;
    // a host name never holds a quote.
    std::string line = "\"" + std::string(program) + "\"";
    for (const std::string& word : words) {
        line += ' ';
        if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) {
            line += word;
            continue;
        }
        line += '"';
        size_t backslashes = 0;
        for (const char c : word) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}
