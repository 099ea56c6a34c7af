#include "dos/dos_process.h"

#include "dos/dos_path.h"
#include "values/text_fields.h"

bool FindProgramFile(std::string_view programPath, std::string& hostPath) {
    if (!ResolveDosPath(programPath, hostPath)) return false;
    if (HostFileExists(hostPath)) return true;
    std::string directory;
    std::string name;
    std::string extension;
    DosSplitPath(programPath, directory, name, extension);
    const std::string upper = UpperText(extension);
    if (upper != ".EXE" && upper != ".COM" && upper != ".BAT") return false;
    return ResolveDosPath(directory + name, hostPath) && HostFileExists(hostPath);
}

std::vector<std::string> CommandTailWords(std::string_view tail) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < tail.size()) {
        while (start < tail.size() && (tail[start] == ' ' || tail[start] == '\t'))
            ++start;
        size_t end = start;
        while (end < tail.size() && tail[end] != ' ' && tail[end] != '\t')
            ++end;
        if (end > start) words.emplace_back(tail.substr(start, end - start));
        start = end;
    }
    return words;
}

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
