// Messages shared by many commands, and the probe for a writable directory.
#pragma once

// "Not memory to initialize data!" in the error box.
void ReportNoMemory();
// "Conversion error or value is out range!" in the error box.
void ReportConversionError();
// True when "KAV.TMP" can be created in the current directory, closed and
// erased again; leaves nothing behind. No message of its own.
bool ProbeWritable();
