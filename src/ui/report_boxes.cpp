/*
 * Shows fixed error texts through ShowError, one function per message.
 */
#include "ui/report_boxes.h"

#include "ui/message_box.h"

void ReportNoMemory() {
    ShowError("Not memory to initialize data!");
}

void ReportConversionError() {
    ShowError("Conversion error or value is out range!");
}
