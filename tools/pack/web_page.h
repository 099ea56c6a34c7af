// An editor for browsers: the runner's page (make web) with a script
// package put into it, one HTML file that opens from disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The page a package is put into: halvane-web.html beside the packer.
std::string DefaultWebPage();

// The page with the package (marker, options byte and blocks of text)
// written as base64 where the page holds its one place for it. False, with
// why, for a page that has no such place or already holds a package.
bool BuildWebPage(std::string_view page, std::string_view text, uint8_t options, std::string& out,
                  std::string& why);
