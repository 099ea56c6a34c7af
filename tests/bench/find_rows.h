// The finds in a 1 GiB file beside ripgrep's, and the same finds of the
// Windows runner under wine beside the native ones.
#pragma once

#include <vector>

#include "bench_support.h"

void FindRows(const Bench& bench, std::vector<Row>& rows, int runs);
