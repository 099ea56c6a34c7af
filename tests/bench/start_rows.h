// The rows of how the editor starts: an empty script against a C program
// that does nothing, a small find against grep as whole processes, the
// big script's load on one processor, and the size of the packed editors.
#pragma once

#include <vector>

#include "bench_support.h"

void StartRows(const Bench& bench, std::vector<Row>& rows, int runs);
// The size rows, present only for the editors that were built (make dist,
// make windows).
void SizeRows(const Bench& bench, std::vector<Row>& rows);
