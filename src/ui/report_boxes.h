// Error boxes with the fixed texts that many commands show.
#pragma once

// "Not memory to initialize data!" in the error box.
void ReportNoMemory();
// "Conversion error or value is out range!" in the error box.
void ReportConversionError();
