#include "pack/list_check.h"

#include <algorithm>
#include <filesystem>

#include "host/pack_file.h"
#include "pack/script_source.h"
#include "values/codepage.h"
#include "values/number_scan.h"
#include "values/text_fields.h"
#include "values/value_types.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kLongestLine = 255;
constexpr size_t kMostItems = 768;
constexpr uint8_t kLabelCommand = 173;
constexpr char kCtrlZ = 26;

struct ListLine {
    size_t number = 0;
    uint8_t command = 0;
    std::string word;
    std::string rest;
};

// The next line at or after from that is neither blank nor a comment;
// false at the end of the file.
bool NextLine(const ListFileText& file, size_t& from, ListLine& out) {
    for (; from <= file.lines.size(); ++from) {
        std::string line = file.lines[from - 1];
        if (line.empty() || line[0] == ';') continue;
        out.number = from++;
        out.command = ParseCommandNumber(line);
        std::string rest = TrimSpaces(line);
        out.word = TakeWord(rest);
        out.rest = TrimSpaces(rest);
        return true;
    }
    return false;
}

// A value must be the whole first word, as the runner takes it.
bool WholeWordIsNumber(int type, std::string word) {
    TakeConversionError();
    ParseTyped(type, word);
    return !TakeConversionError() && word.empty();
}

bool IsCount(std::string word) {
    if (word.empty()) return false;
    TakeConversionError();
    ParseLongInt(word);
    return !TakeConversionError() && word.empty();
}

std::string At(const ListFileText& file, size_t line) {
    return file.name + " line " + std::to_string(line);
}

}  // namespace

ListFileText CutListFile(std::string name, std::string_view bytes) {
    ListFileText file;
    file.name = std::move(name);
    std::string converted;
    if (IsUtf8BeyondAscii(bytes)) {
        file.utf8 = true;
        size_t line = 1;
        for (size_t pos = 0; pos < bytes.size();) {
            const size_t at = pos;
            uint32_t codePoint = 0;
            DecodeUtf8(bytes, pos, codePoint);
            if (codePoint == '\n') ++line;
            if (codePoint >= 0x80 && file.utf8Sample.empty())
                file.utf8Sample = std::string(bytes.substr(at, pos - at));
            const int byte = UnicodeToCodePage(codePoint);
            if (byte < 0 && file.lostLine == 0) file.lostLine = line;
            converted.push_back(byte < 0 ? '?' : char(byte));
        }
        bytes = converted;
    }
    std::string line;
    bool open = false;  // a line has begun
    for (size_t pos = 0; pos < bytes.size(); ++pos) {
        const char c = bytes[pos];
        if (c == kCtrlZ) break;
        open = true;
        if (c == '\n' || (c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n')) {
            if (c == '\r') ++pos;
            file.lines.push_back(line);
            line.clear();
            open = false;
            continue;
        }
        if (line.size() < kLongestLine) line += c;
    }
    if (open) file.lines.push_back(line);
    return file;
}

ListCheckCount CheckList(const ListFileText& file, std::string_view label, std::ostream& out) {
    ListCheckCount count;
    const std::string wanted = UpperText(label);
    auto error = [&](const std::string& where, const std::string& words) {
        out << "error: " << where << ": " << words << "\n";
        ++count.errors;
    };
    size_t next = 1;
    ListLine line;
    bool found = false;
    while (NextLine(file, next, line)) {
        if (line.command == kLabelCommand && UpperText(line.word) == wanted) {
            found = true;
            break;
        }
    }
    if (!found) {
        error(file.name, "no 173 line gives the label " + wanted +
                             "; the runner stops with \"Label: " + wanted +
                             " not found in the file\"");
        return count;
    }
    const size_t labelLine = line.number;
    if (!NextLine(file, next, line)) {
        error(At(file, labelLine), "the file ends after the label " + wanted +
                                       "; the list is empty and ends the script");
        return count;
    }
    if (line.command < 130 || line.command > 134) {
        error(At(file, line.number), "the line after the label " + wanted +
                                         " is no list header (130 to 134); the runner stops "
                                         "with \"Can't create data in the file\"");
        return count;
    }
    const size_t headerLine = line.number;
    const int type = line.command - 129;
    const std::string countWord = line.word, title = line.rest;
    size_t items = 0;
    while (NextLine(file, next, line) && line.command == 149 + type) {
        if (items == kMostItems) {
            out << "warning: " << At(file, line.number) << ": the list " << wanted
                << " has more than 768 items; the runner reads the first 768\n";
            ++count.warnings;
            break;
        }
        ++items;
        if (!WholeWordIsNumber(type, line.word)) {
            error(At(file, line.number), "the value '" + CodePageToUtf8(line.word) +
                                             "' does not scan as a " + TypeName(type) +
                                             "; the runner stops with \"Conversion error in the "
                                             "file\"");
            return count;
        }
    }
    if (items == 0) {
        error(At(file, headerLine),
              "the list " + wanted + " has no items; an empty list ends the script");
    } else if (!IsCount(countWord)) {
        out << "warning: " << At(file, headerLine) << ": the header has no item count; its first "
            << "word '" << CodePageToUtf8(countWord) << "' is taken as one and the title is '"
            << CodePageToUtf8(title) << "'\n";
        ++count.warnings;
    } else if (std::string word = countWord; size_t(ParseLongInt(word)) != items) {
        out << "warning: " << At(file, headerLine) << ": the header counts " << countWord
            << " items, the list has " << items << "\n";
        ++count.warnings;
    }
    return count;
}

std::string FindBeside(const std::string& directory, std::string_view dosName) {
    if (dosName.empty() || dosName[0] == '\\' || dosName[0] == '/') return {};
    if (dosName.size() >= 2 && dosName[1] == ':') return {};
    // A bare "." adds nothing to the names found.
    fs::path at = HostPath(directory == "." ? "" : directory);
    auto folder = [&]() { return at.empty() ? fs::path(".") : at; };
    std::string part;
    auto step = [&]() {
        if (part.empty() || part == ".") return true;
        if (part == "..") {
            at = at / "..";
            return true;
        }
        std::error_code failed;
        if (fs::exists(at / HostPath(part), failed)) {
            at = at / HostPath(part);
            return true;
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder(), failed)) {
            const std::string name = HostName(entry.path().filename());
            if (UpperText(name) == UpperText(part)) names.push_back(name);
        }
        if (names.empty()) return false;
        at = at / HostPath(*std::min_element(names.begin(), names.end()));
        return true;
    };
    for (char c : dosName) {
        if (c == '\\' || c == '/') {
            if (!step()) return {};
            part.clear();
        } else {
            part += c;
        }
    }
    if (!step()) return {};
    std::error_code failed;
    return fs::is_regular_file(at, failed) ? HostName(at) : std::string();
}

bool ConvertListFile(std::string_view source, std::string& text, std::string& error) {
    return PrepareScript(source, text, error);
}
