// The probe for a writable current directory.
#pragma once

// True when "KAV.TMP" can be created in the current directory, closed and
// erased again; leaves nothing behind. No message of its own.
bool ProbeWritable();
