/*
 * Reads and sets an open file's modification time through its descriptor. A time read here and set
 * again unchanged keeps the host's nanoseconds, which the packed form alone would lose.
 */
#include "dos/dos_file.h"
#include "dos/dos_time.h"
#include "host/host_file.h"

// A file's modification time, packed and as the host has it.
bool DosGetFileTime(const DosFile& file, DosFileTime& time) {
    HostTime written;
    if (!DosIsOpen(file) || !HostGetWriteTime(file.descriptor, written)) return false;
    time.packed = DosPackHostTime(static_cast<time_t>(written.seconds));
    time.hostKnown = true;
    time.hostSeconds = written.seconds;
    time.hostNanoseconds = written.nanoseconds;
    return true;
}

bool DosSetFileTime(const DosFile& file, const DosFileTime& time) {
    if (!DosIsOpen(file)) return false;
    HostTime written = {time.hostSeconds, time.hostNanoseconds};
    if (!time.hostKnown) {
        const time_t seconds = DosHostTimeFromPacked(time.packed);
        // A packed time that converts to -1 is refused before the host file is touched.
        if (seconds == static_cast<time_t>(-1)) return false;
        written = {seconds, 0};
    }
    return HostSetWriteTime(file.descriptor, written);
}
