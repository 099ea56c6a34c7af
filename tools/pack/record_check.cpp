// The record editor's lines: each field and the record's name must lie
// within the record, and a field's bounds within its type.
#include <algorithm>

#include "pack/script_checks.h"
#include "values/codepage.h"
#include "values/number_scan.h"
#include "values/value_types.h"

namespace {

constexpr int32_t kNameBytes = 40;

int32_t Number(const std::string& field) {
    std::string text = field;
    const int32_t value = ParseLongInt(text);
    TakeConversionError();
    return value;
}

std::string FieldName(const CompiledScript& script, size_t n) {
    const std::string& name = script.Field(n, script.Command(n) >= 220 ? 5 : 4);
    return "'" + CodePageToUtf8(name) + "'";
}

// A field of the record of size bytes: its bytes within the record, its
// bounds within its type.
void CheckField(const CompiledScript& script, size_t n, int32_t size, Findings& findings) {
    const int command = script.Command(n);
    const int kind = command - (command >= 220 ? 219 : 199);
    const std::string type = TypeName(kind);
    const int32_t offset = Number(script.Field(n, 1));
    const int64_t end = int64_t{offset} + TypeWidth(kind);
    const std::string what = "the " + type + " field " + FieldName(script, n);
    if (size > 0 && (offset < 0 || end > size)) {
        script.Add(
            findings, "field-past-record", n,
            what + " at offset " + std::to_string(offset) +
                (offset < 0 ? " lies before the record"
                            : " ends at byte " + std::to_string(end) + ", past the end of the " +
                                  std::to_string(size) + "-byte record") +
                ": the editor shows bytes of another record as its value, and cannot "
                "read the last record; keep the field within the record, or give 190 "
                "the record's whole size");
    }
    const int32_t low = Number(script.Field(n, 2)), high = Number(script.Field(n, 3));
    const std::string range = std::string(MinText(kind)) + " to " + std::string(MaxText(kind));
    for (const auto& [bound, word] : {std::pair{low, "low"}, {high, "high"}}) {
        if (bound >= TypeLowest(kind) && bound <= TypeHighest(kind)) continue;
        script.Add(findings, "number-fit", n,
                   "the " + std::string(word) + " bound " + std::to_string(bound) + " of " + what +
                       " lies outside a " + type + "'s " + range +
                       ": no value of the field reaches it; give a bound within the type, or "
                       "the field line of a wider type");
    }
    if (low > high) {
        script.Add(findings, "bounds-order", n,
                   "the low bound " + std::to_string(low) + " of " + what +
                       " lies above the high bound " + std::to_string(high) +
                       ": no value can be typed or chosen; give the low bound first");
    }
}

// A record-name line: its bytes within the record.
void CheckName(const CompiledScript& script, size_t n, int32_t size, Findings& findings) {
    if (size <= 0) return;
    const bool given = script.Command(n) == 206;
    const int32_t offset = Number(script.Field(n, 1));
    const int32_t bytes =
        given ? std::clamp(Number(script.Field(n, 2)), 0, kNameBytes) : kNameBytes;
    if (offset >= 0 && int64_t{offset} + bytes <= size) return;
    const int32_t room = std::max(size - std::max(offset, 0), 0);
    std::string text =
        given ? "the record name's " + std::to_string(bytes) + " bytes at offset " +
                    std::to_string(offset) + (offset < 0 ? " lie" : " run")
              : "the record-name line reads 40 bytes from offset " + std::to_string(offset) + ",";
    text += offset < 0 ? " before the record"
                       : " past the end of the " + std::to_string(size) + "-byte record";
    text +=
        ": each name runs into the next record, and the last record cannot be read where the "
        "file ends after it; ";
    text += given || offset < 0 ? "keep the name within the record"
                                : "read the name's own bytes with 206 " + std::to_string(offset) +
                                      " " + std::to_string(std::min(room, kNameBytes));
    script.Add(findings, "name-past-record", n, text);
}

}  // namespace

void CheckRecords(const CompiledScript& script, Findings& findings) {
    for (size_t r = 1; r <= script.Count(); ++r) {
        if (script.Command(r) != 190) continue;
        // A count from the TempValue leaves the size a number all the same.
        const int32_t size = Number(script.Field(r, 1));
        for (size_t n = script.NextCommand(r + 1); n <= script.Count();
             n = script.NextCommand(n + 1)) {
            const int command = script.Command(n);
            if ((command >= 200 && command <= 204) || (command >= 220 && command <= 224)) {
                CheckField(script, n, size, findings);
            } else if (command == 205 || command == 206) {
                CheckName(script, n, size, findings);
            } else {
                break;
            }
        }
    }
}
