// The script package appended to the runner's executable: a marker, the
// options byte and checked, compressed blocks that decode to the script text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/own_executable.h"
#include "package/package_format.h"

// Searches the file for the first marker; records PackageStart (the offset
// of the first block) on success.
bool FindPackage(const std::string& exePath = OwnExecutablePath());
// Reads the byte before PackageStart as the options value.
bool ReadPackageOptions(const std::string& exePath = OwnExecutablePath());
// Reads, checks and decodes every block from PackageStart to the end of the
// file and stores the compiled lines. On failure no stored line is left.
// On success the script starts at line 1.
bool LoadPackage(const std::string& exePath = OwnExecutablePath());

// Strips the line end from pending, compiles it and appends it to the line
// store; clears pending once the line is stored.
void AddScriptLine(std::string& pending);

// The offset of the first block, and the options value (1 until read).
uint32_t PackageStart();
uint8_t PackageOptionsValue();
// Back to the state of a fresh run (no package found, options 1).
void ResetPackageReader();

// The ways the run step can fail, and the text it shows for each.
enum class PackageFailure : uint8_t {
    NotFound,           // FindPackage false
    OptionsUnreadable,  // ReadPackageOptions false: a question, Yes goes on
    Unreadable,         // LoadPackage false
};
std::string_view PackageFailureText(PackageFailure failure);
