// Whole-file reads and writes for the packer.
#pragma once

#include <string>
#include <string_view>

bool ReadWholeFile(const std::string& path, std::string& bytes);
// Writes bytes to path, replacing it; with executable, the file gets the
// execute bits wherever it has read bits.
bool WriteWholeFile(const std::string& path, std::string_view bytes, bool executable);
