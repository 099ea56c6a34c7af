// The file selector opened on crowded folders beside one of 300 files.
#pragma once

#include <vector>

#include "bench_support.h"

void SelectorRows(const Bench& bench, std::vector<Row>& rows, int runs);
