#include "workfile/working_change.h"

#include <algorithm>

#include "dos/dos_file.h"
#include "dos/name_check.h"
#include "script/script_state.h"

namespace {

// The largest place whose bytes are kept in memory for an undo.
constexpr uint32_t kLargestKept = 16u << 20;

}  // namespace

bool BeginWorkingChange(WorkingChange& change) {
    change = {};
    DosFile& file = scriptState.workingFile;
    if (!DosPosition(file, change.startPosition) || !DosSize(file, change.oldSize)) return false;
    return DosStillNamed(file);
}

bool KeepOldBytes(WorkingChange& change, uint32_t at, uint32_t count) {
    if (at >= change.oldSize || count == 0) return true;
    const uint32_t inside = std::min(count, change.oldSize - at);
    if (inside > kLargestKept) return true;  // too large to keep: not undone
    DosFile& file = scriptState.workingFile;
    uint32_t position = 0;
    if (!DosPosition(file, position)) return false;
    std::string bytes(inside, '\0');
    const bool read = DosSeek(file, at) && DosRead(file, bytes.data(), inside);
    if (!DosSeek(file, position) || !read) return false;
    change.kept.emplace_back(at, std::move(bytes));
    return true;
}

void UndoWorkingChange(const WorkingChange& change) {
    DosFile& file = scriptState.workingFile;
    uint32_t size = 0;
    if (DosSize(file, size) && size > change.oldSize) DosTruncate(file, change.oldSize);
    for (auto place = change.kept.rbegin(); place != change.kept.rend(); ++place) {
        if (DosSeek(file, place->first))
            DosWrite(file, place->second.data(), uint32_t(place->second.size()));
    }
    DosSeek(file, change.startPosition);
}

bool EndWorkingChange(const WorkingChange& change) {
    if (DosStillNamed(scriptState.workingFile)) return true;
    UndoWorkingChange(change);
    return false;
}
