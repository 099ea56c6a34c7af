// The small write: a few bytes written by command 91 into a file already
// backed up, every check of the write made (the probe, the name check, the
// old bytes for the undo).
#pragma once

#include <vector>

#include "bench_support.h"

// Two rows: the time of one such write in this process against a plain
// pwrite of the same bytes, and its system calls counted with strace in a
// packed editor (left out without strace).
void WriteCallRows(const Bench& bench, std::vector<Row>& rows, int runs);
