#include "script/labels.h"

#include <algorithm>
#include <vector>

#include "script/line_store.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "values/text_fields.h"
#include "values/value_types.h"

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Labels are told apart without regard to ASCII letter case, as UpperText
// makes them.
uint32_t LabelHash(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ uint8_t(Upper(c))) * 16777619u;
    return hash;
}

bool LabelsMatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// The label of line n when its first field is "173" (the rest as TakeField
// leaves it: a line without a separator is its own field and its own
// rest); false for any other line.
bool LabelOfLine(uint32_t n, std::string_view& label) {
    const std::string_view line = LineText(n);
    if (!IsLabelLine(line)) return false;
    label = line.size() == 3 ? line : line.substr(4);
    return true;
}

// The label lines a loader noted, and the store they belong to.
struct {
    std::vector<uint16_t> lineNumbers;
    uint32_t changes;
    uint16_t lineCount;
    bool noted;
} notedLabels = {};

// The labels of the stored lines: a table of line numbers (0 for a free
// slot) placed by the hash of their label, the first line of each label.
// Built on the first search after the lines changed; small, so that
// building it touches little fresh memory.
struct LabelIndex {
    bool built;
    uint32_t changes;
    uint16_t lineCount;
    std::vector<uint16_t> labelLines;  // every label line, in order
    std::vector<uint16_t> slots;       // a power of two, at most half used
};

void BuildLabelIndex(LabelIndex& index) {
    index.labelLines.clear();
    std::string_view label;
    if (notedLabels.noted && notedLabels.changes == lineStore.changes &&
        notedLabels.lineCount == lineStore.lineCount) {
        index.labelLines.swap(notedLabels.lineNumbers);
    } else {
        // Lines beyond those stored are empty, and have no label.
        const size_t last = std::min<size_t>(lineStore.lineCount, lineStore.index.size());
        for (uint32_t n = 1; n <= last; ++n)
            if (LabelOfLine(n, label)) index.labelLines.push_back(uint16_t(n));
    }
    size_t size = 16;
    while (size < 2 * index.labelLines.size())
        size *= 2;
    index.slots.assign(size, 0);
    // Each label takes the first free slot from its hash's place on; a
    // label already there keeps its first line, so that many lines of one
    // label make no long run of slots.
    std::string_view other;
    for (const uint16_t n : index.labelLines) {
        LabelOfLine(n, label);
        size_t at = LabelHash(label) & (size - 1);
        while (index.slots[at] != 0 &&
               !(LabelOfLine(index.slots[at], other) && LabelsMatch(other, label)))
            at = (at + 1) & (size - 1);
        if (index.slots[at] == 0) index.slots[at] = n;
    }
    index.built = true;
    index.changes = lineStore.changes;
    index.lineCount = lineStore.lineCount;
}

}  // namespace

bool IsLabelLine(std::string_view line) {
    return line.size() >= 3 && line[0] == '1' && line[1] == '7' && line[2] == '3' &&
           (line.size() == 3 || line[3] == char(kFieldSeparator));
}

void NoteLabelLines(std::vector<uint16_t> lineNumbers) {
    notedLabels = {std::move(lineNumbers), lineStore.changes, lineStore.lineCount, true};
}

uint16_t FindLabel(std::string_view label) {
    static LabelIndex index = {};
    if (!index.built || index.changes != lineStore.changes ||
        index.lineCount != lineStore.lineCount) {
        BuildLabelIndex(index);
    }
    const size_t mask = index.slots.size() - 1;
    std::string_view other;
    for (size_t at = LabelHash(label) & mask; index.slots[at] != 0; at = (at + 1) & mask) {
        if (LabelOfLine(index.slots[at], other) && LabelsMatch(other, label))
            return index.slots[at];
    }
    return 0;
}
