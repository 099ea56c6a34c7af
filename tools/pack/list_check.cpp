/*
 * Turns the bytes of a list file into numbered lines, judges one labelled list in them, and finds
 * such a file beside a script. CutListFile makes the ListFileText that CheckList and
 * CheckListCharacters read without changing it. CheckList walks the lines once with a cursor that
 * NextLine moves: label, header, items, then the count against what was found. The number parsers
 * report failure through a shared conversion flag, so a parse is bracketed by TakeConversionError
 * calls, one to drop a leftover and one to learn the result. Where the runner would stop with a
 * message, CheckList reports that and returns.
 */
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

// In bytes after conversion to the code page; CutListFile drops what goes beyond it.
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
    // The cursor is a line number from 1, hence the - 1 on the index. A line is skipped when it
    // has no characters at all or has ; in its first column; a line of spaces is returned.
    for (; from <= file.lines.size(); ++from) {
        std::string line = file.lines[from - 1];
        if (line.empty() || line[0] == ';') continue;
        // The cursor moves past the line before the return, so the next call goes on after it.
        // CheckList relies on this to read the label, the header and the items with one variable.
        out.number = from++;
        // This takes the number off the front of line, which leaves the text for the word and the
        // rest: "130 3 Colours" gives command 130, word "3" and rest "Colours".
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
    // Without this call an error left by an earlier parse would be blamed on this word.
    TakeConversionError();
    ParseTyped(type, word);
    // The parser takes what it reads off word, a copy of the caller's, so anything left over, as
    // in "12x", means that the word is not wholly a number.
    return !TakeConversionError() && word.empty();
}

// The header's count is parsed as a long integer whatever the type of the list. An absent word is
// refused first.
bool IsCount(std::string word) {
    if (word.empty()) return false;
    TakeConversionError();
    ParseLongInt(word);
    return !TakeConversionError() && word.empty();
}

std::string Shown(std::string_view text) {
    return CodePageToUtf8(text);
}

// Letters to change, add or drop to make one name the other, ignoring the
// case of a to z.
size_t Distance(const std::string& a, const std::string& b) {
    const std::string x = UpperText(a), y = UpperText(b);
    // One row of the edit distance table is enough: after round i, row[j] is the distance from the
    // first i letters of x to the first j of y. For "AB" and "B" the row goes from 0 1 to 1 1 and
    // then 2 1, so the distance is 1.
    std::vector<size_t> row(y.size() + 1);
    for (size_t j = 0; j <= y.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= x.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= y.size(); ++j) {
            // The old row[j] is the diagonal value for the next column, so it has to be kept
            // before the line below overwrites it.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] != y[j - 1])});
            diagonal = above;
        }
    }
    return row[y.size()];
}

}  // namespace

ListFileText CutListFile(std::string name, std::string path, std::string_view bytes) {
    ListFileText file;
    file.name = std::move(name);
    file.path = std::move(path);
    std::string converted;
    // Text with nothing beyond ASCII is the same in both encodings and skips this pass, as do
    // bytes that are not valid UTF-8, which are taken as code page text.
    if (IsUtf8BeyondAscii(bytes)) {
        file.utf8 = true;
        size_t line = 1;
        // DecodeUtf8 moves pos past the character, so the loop has no step of its own; at keeps
        // where the character began, for the sample.
        for (size_t pos = 0; pos < bytes.size();) {
            const size_t at = pos;
            uint32_t codePoint = 0;
            DecodeUtf8(bytes, pos, codePoint);
            if (codePoint == '\n') ++line;
            if (codePoint >= 0x80 && file.utf8Sample.empty()) {
                file.utf8Sample = std::string(bytes.substr(at, pos - at));
                file.utf8Line = line;
            }
            const int byte = UnicodeToCodePage(codePoint);
            if (byte < 0 && file.lostLine == 0) file.lostLine = line;
            // A character without a code page byte still takes one place, so line lengths and line
            // numbers stay those of the converted file.
            converted.push_back(byte < 0 ? '?' : char(byte));
        }
        // From here bytes looks into converted, which is declared outside the block because it
        // must live until the cutting is done.
        bytes = converted;
    }
    std::string line;
    // Tells a last line without a line end from no line at all: "A" and "A\n" both give one line,
    // "A\n\n" gives two.
    bool open = false;  // a line has begun
    for (size_t pos = 0; pos < bytes.size(); ++pos) {
        const char c = bytes[pos];
        // Tested before open is set, so a Ctrl-Z right after a line end adds no empty line, while
        // text before it on the same line is kept.
        if (c == kCtrlZ) break;
        open = true;
        // A CR that no LF follows is an ordinary character of the line.
        if (c == '\n' || (c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n')) {
            if (c == '\r') ++pos;
            file.lines.push_back(line);
            line.clear();
            open = false;
            continue;
        }
        // The excess is dropped and not carried into a new line, which would shift the numbers of
        // the lines below.
        if (line.size() < kLongestLine) line += c;
    }
    if (open) file.lines.push_back(line);
    return file;
}

void CheckList(const ListFileText& file, std::string_view label, const ScriptPlace& load,
               Findings& findings) {
    const std::string wanted = UpperText(label);
    const std::string name = Shown(file.name);
    // For findings at lines of the list file. The missing label below goes to findings directly,
    // as its place is in the script.
    auto at = [&](std::string_view kind, size_t line, const std::string& text) {
        findings.Add(kind, file.path, line, text);
    };
    size_t next = 1;
    ListLine line;
    bool found = false;
    while (NextLine(file, next, line)) {
        // The first matching label wins; a later line with the same label is not looked at.
        if (line.command == kLabelCommand && UpperText(line.word) == wanted) {
            found = true;
            break;
        }
    }
    if (!found) {
        findings.Add("list-file-label", load.file, load.line,
                     "no 173 line of " + name + " gives the label " + Shown(wanted) +
                         ": the runner stops with \"Label: " + Shown(wanted) +
                         " not found in the file: " + name + "\"; add 173 " + Shown(wanted) +
                         " before its list, or correct the label",
                     load.runnerLine);
        return;
    }
    const size_t labelLine = line.number;
    if (!NextLine(file, next, line)) {
        at("empty-list", labelLine,
           "the file ends after the label " + Shown(wanted) +
               ": the list is empty, which ends the script without a message; write its "
               "header (130 to 134) and items after the label");
        return;
    }
    if (line.command < 130 || line.command > 134) {
        at("list-file-header", line.number,
           "the line after the label " + Shown(wanted) +
               " is no list header (130 to 134): the runner stops with \"Can't create data in "
               "the file: " +
               name + " in line: " + std::to_string(line.number) +
               "\"; put the header right after the label");
        return;
    }
    const size_t headerLine = line.number;
    // Headers 130 to 134 give types 1 to 5, and items of type t are 149 + t lines. A 132 header is
    // type 3 and takes 152 lines.
    const int type = line.command - 129;
    // Copied now, as the item loop reuses line.
    const std::string countWord = line.word, title = line.rest;
    size_t items = 0;
    bool more = false;
    // The first line with another command ends the list, as does the end of the file; in the
    // latter case line keeps what it held before.
    while (NextLine(file, next, line) && line.command == 149 + type) {
        // Reached when one more item of the right type follows the 768th, so a list of exactly 768
        // is not reported. line is then that extra item.
        if (items == kMostItems) {
            more = true;
            break;
        }
        ++items;
        if (!WholeWordIsNumber(type, line.word)) {
            at("list-file-value", line.number,
               "the value '" + Shown(line.word) + "' does not scan as a " + TypeName(type) +
                   ": the runner stops with \"Conversion error in the file: " + name +
                   " in line: " + std::to_string(line.number) +
                   "\"; write the value first, in decimal or in hex after $");
            return;
        }
        int32_t value = 0;
        // The word is known to be a number here, so a failure means that it is out of range. The
        // runner goes on after such a value, and so does the loop.
        if (!ParseFitting(type, line.word, value)) {
            TakeConversionError();
            // ParseTyped takes characters off its argument, and line.word has to stay whole for
            // the message.
            std::string word = line.word;
            at("number-fit", line.number,
               "the value " + Shown(line.word) + " does not fit a " + TypeName(type) + " (" +
                   std::string(MinText(type)) + " to " + std::string(MaxText(type)) +
                   "): the runner takes it as " + std::to_string(ParseTyped(type, word)) +
                   "; write a value within the type");
        }
    }
    TakeConversionError();
    if (more) {
        at("list-too-long", line.number,
           "the list " + Shown(wanted) +
               " has more than 768 items: the runner reads the first "
               "768; split it under two labels");
    }
    if (items == 0) {
        // When the file ends right after the header, line still holds the header, so a greater
        // number shows that a further line was read.
        const bool otherType =
            line.number > headerLine && line.command >= 150 && line.command <= 154;
        at("empty-list", headerLine,
           "the list " + Shown(wanted) + " has no items" +
               (otherType
                    ? " (its item lines are " + std::to_string(line.command) + " lines, which a " +
                          std::to_string(129 + type) + " header does not take)"
                    : std::string()) +
               ": an empty list ends the script, and a list field takes typed values only; "
               "write its items as " +
               std::to_string(149 + type) + " lines after the header");
    } else if (!IsCount(countWord)) {
        at("list-count", headerLine,
           "the header has no item count: its first word '" + Shown(countWord) +
               "' is taken as one and the title is '" + Shown(title) +
               "'; write the count first: " + std::to_string(129 + type) + " " +
               std::to_string(items) + " " + Shown(countWord + (title.empty() ? "" : " ") + title));
    } else if (std::string word = countWord; size_t(ParseLongInt(word)) != items) {
        at("list-count", headerLine,
           "the header counts " + countWord + " items, the list has " + std::to_string(items) +
               ": an item may have been lost; otherwise correct the count");
    }
}

void CheckListCharacters(const ListFileText& file, Findings& findings) {
    // One finding per file is enough, and the lost character goes first: the advice to convert the
    // file would fail on it.
    if (file.utf8 && file.lostLine != 0) {
        findings.Add("list-utf8", file.path, file.lostLine,
                     "the file reads as UTF-8, but this line holds a character that code page "
                     "852, the runner's character set, lacks; write it with the letters of "
                     "that code page");
    } else if (file.utf8) {
        findings.Add("list-utf8", file.path, file.utf8Line,
                     "the file is written in UTF-8, but the runner reads list files in code "
                     "page 852 and would show '" +
                         file.utf8Sample + "' as '" + CodePageToUtf8(file.utf8Sample) +
                         "'; convert it for the player with: halvane-pack list " + file.path +
                         " -o OUTPUT");
    }
}

BesideName FindBeside(const std::string& directory, std::string_view dosName) {
    BesideName result;
    if (dosName.empty() || dosName[0] == '\\' || dosName[0] == '/' ||
        (dosName.size() >= 2 && dosName[1] == ':')) {
        result.rooted = true;
        return result;
    }
    // A bare "." adds nothing to the names found.
    fs::path at = HostPath(directory == "." ? "" : directory);
    // An empty path cannot be listed or tested as a folder, so "." stands in for it there.
    auto folder = [&]() { return at.empty() ? fs::path(".") : at; };
    auto step = [&](const std::string& part) {
        // An empty part comes from two separators in a row and changes nothing.
        if (part.empty() || part == ".") return true;
        if (part == "..") {
            // Appended without a test; the is_directory call further down decides whether the
            // folder exists.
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
        // The order in which a folder lists its entries is unspecified, so taking the smallest
        // name gives the same answer on each run.
        at = at / HostPath(*std::min_element(names.begin(), names.end()));
        return true;
    };
    const size_t cut = dosName.find_last_of("\\/");
    // The separator at the end stays in folderPart, since the loop below takes a step when it
    // meets one. LISTS\ITEMS.LST splits into "LISTS\" and "ITEMS.LST".
    const std::string_view folderPart =
        cut == std::string_view::npos ? std::string_view() : dosName.substr(0, cut + 1);
    const std::string filePart(cut == std::string_view::npos ? dosName : dosName.substr(cut + 1));
    std::string part;
    for (char c : folderPart) {
        if (c == '\\' || c == '/') {
            if (!step(part)) return result;
            part.clear();
        } else {
            part += c;
        }
    }
    std::error_code failed;
    // Kept apart because the step for the file name moves at, and the search for a near name still
    // needs the folder.
    const fs::path inFolder = folder();
    if (!fs::is_directory(inFolder, failed)) return result;
    result.folderFound = true;
    // A folder with the wanted name does not count as the list file.
    if (step(filePart) && fs::is_regular_file(at, failed)) {
        // With "/" on every host, as the findings name it.
        const std::u8string generic = at.generic_u8string();
        result.path.assign(generic.begin(), generic.end());
        return result;
    }
    // A name a slip or two away, as the runner would not find it.
    std::pair<size_t, std::string> nearest = {3, ""};
    for (const auto& entry : fs::directory_iterator(inFolder, failed)) {
        if (!entry.is_regular_file(failed)) continue;
        const std::string name = HostName(entry.path().filename());
        nearest =
            std::min(nearest, std::pair{Distance(name, filePart), std::string(folderPart) + name});
    }
    result.nearName = nearest.second;
    return result;
}

bool ConvertListFile(std::string_view source, std::string& text, std::string& error) {
    // The same conversion as for a script that is packed without --raw, so both follow one set of
    // rules.
    return PrepareScript(source, text, error);
}
