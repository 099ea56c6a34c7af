// The file selector: a movable window with a mask field, the file, directory
// and drive lists, the current directory, the details of the selected file,
// and OK and Cancel.
#pragma once

#include <string>
#include <string_view>

constexpr int kFileSelectorWidth = 356;
constexpr int kFileSelectorHeight = 286;

// Lets the user choose a file, starting with the mask initial (one name or
// pattern, or several separated by ";"). Returns the chosen file's name with
// "." appended when it has no dot, or a name typed into the mask field as
// typed; empty text when cancelled or when the window cannot be shown for
// want of memory. Moving through directories and drives changes the current
// directory and drive, and they stay changed: the name is relative to them.
std::string FileSelector(std::string_view initial);
