#include "workfile/working_change.h"

#include <algorithm>

#include "dos/change_note.h"
#include "dos/dos_file.h"
#include "dos/name_check.h"
#include "dos/own_temporary.h"
#include "script/script_state.h"

namespace {

// What the host copies into a file whole: a write inside one page.
constexpr uint32_t kPage = 4096;
// A file may grow to this size and no further: its positions are 32-bit.
constexpr uint64_t kLargestFile = 0xFFFFFFFF;

// The write of a change at place, or at the position when atPosition.
bool WriteChange(bool atPosition, uint32_t place, const void* bytes, uint32_t count) {
    DosFile& file = scriptState.workingFile;
    WorkingChange change;
    if (!BeginWorkingChange(change)) return false;
    if (atPosition) place = change.startPosition;
    if (uint64_t{place} + count > kLargestFile) return false;
    const bool kept = FitsOneWrite(place, count) ? KeepOldBytes(change, place, count)
                                                 : NoteOldBytes(change, place, count);
    if (!kept) return false;
    if ((!atPosition && !DosSeek(file, place)) || !DosWrite(file, bytes, count)) {
        UndoWorkingChange(change);
        return false;
    }
    return EndWorkingChange(change);
}

}  // namespace

WorkingChange::~WorkingChange() {
    DropChangeNote(*this);
}

bool FitsOneWrite(uint32_t place, uint32_t count) {
    return count <= kPage && (count == 0 || place / kPage == (uint64_t{place} + count - 1) / kPage);
}

bool BeginWorkingChange(WorkingChange& change) {
    const DosFile& file = scriptState.workingFile;
    return DosPosition(file, change.startPosition) && DosNamedAsOpened(file);
}

bool KeepOldBytes(WorkingChange& change, uint32_t place, uint32_t count) {
    DosFile& file = scriptState.workingFile;
    change.place = place;
    change.kept.assign(count, '\0');
    uint32_t got = 0;
    if (!DosReadAt(file, place, change.kept.data(), count, got)) return false;
    change.kept.resize(got);
    // Short only where the file ends: its size comes back on an undo.
    if (got < count) {
        change.sizeKept = DosSize(file, change.oldSize);
        if (!change.sizeKept) return false;
    }
    return true;
}

bool NoteOldBytes(WorkingChange& change, uint32_t place, uint32_t count) {
    DosFile& file = scriptState.workingFile;
    change.place = place;
    change.sizeKept = DosSize(file, change.oldSize);
    if (!change.sizeKept) return false;
    const uint32_t inside = place >= change.oldSize ? 0 : std::min(count, change.oldSize - place);
    std::string name;
    if (!DosCreateOwnTemporary(file.hostPath, change.note, name)) return false;
    if (DosWriteChangeNote(change.note, file, change.oldSize, place, inside)) return true;
    DropChangeNote(change);
    return false;
}

void UndoWorkingChange(const WorkingChange& change) {
    DosFile& file = scriptState.workingFile;
    if (DosIsOpen(change.note)) {
        DosPutBackChange(change.note.descriptor, file.descriptor);
        file.position = -1;  // moved below the file services
    } else {
        uint32_t size = 0;
        if (change.sizeKept && DosSize(file, size) && size > change.oldSize)
            DosTruncate(file, change.oldSize);
        if (!change.kept.empty() && DosSeek(file, change.place))
            DosWrite(file, change.kept.data(), uint32_t(change.kept.size()));
    }
    DosSeek(file, change.startPosition);
}

// The note is emptied before it goes, so that a note an erase leaves
// behind can never put back a change that stands; an erase that failed is
// tried once more by its name.
void DropChangeNote(WorkingChange& change) {
    if (!DosIsOpen(change.note)) return;
    const std::string name = change.note.hostPath;
    DosTruncate(change.note, 0);
    if (!DosEraseHeld(change.note)) DosErase(name);
}

bool EndWorkingChange(WorkingChange& change) {
    const bool named = DosNamedAsOpened(scriptState.workingFile);
    if (!named) UndoWorkingChange(change);
    DropChangeNote(change);
    return named;
}

bool WriteWorkingBytes(const void* bytes, uint32_t count) {
    return WriteChange(true, 0, bytes, count);
}

bool WriteWorkingPlace(uint32_t place, const void* bytes, uint32_t count) {
    return WriteChange(false, place, bytes, count);
}
