// The editor's page in headless Chromium beside the native runner: the
// page open to the first box, the processor time of a waiting dialog, a
// 64 MiB find and the size of the page.
#pragma once

#include <vector>

#include "bench_support.h"

// Adds the web rows and returns how many; none, with a note on standard
// error, where chromium, the page (make web) or puppeteer-core (make
// test-web installs it) is missing.
size_t WebRows(const Bench& bench, std::vector<Row>& rows, int runs);
