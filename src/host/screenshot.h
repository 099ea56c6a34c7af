// The screen as seen, through the palette, as a PNG file.
#pragma once

#include <string>

// Writes the screen as seen (through the palette) as a 640 x 480 PNG.
bool WriteScreenshot(const std::string& path);
