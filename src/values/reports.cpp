/*
 * Shows fixed texts through ShowError, and tests for a writable directory by really creating a
 * file there, telling the outcome by the result alone.
 */
#include "values/reports.h"

#include "commands/dos_file.h"
#include "ui/message_box.h"

void ReportNoMemory() {
    ShowError("Not memory to initialize data!");
}

void ReportConversionError() {
    ShowError("Conversion error or value is out range!");
}

bool ProbeWritable() {
    DosFile probe;
    if (!DosCreate("KAV.TMP", probe)) return false;
    if (!DosClose(probe)) {
        DosErase("KAV.TMP");
        return false;
    }
    return DosErase("KAV.TMP");
}
