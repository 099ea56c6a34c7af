// The editor in a real window, under a virtual X server the bench starts
// itself: how soon the first box is up, and how soon a close of the window
// ends the program.
#pragma once

#include <string>

struct WindowTimes {
    double mainWindow;  // start to the main window's trace line, seconds
    double firstBox;    // start to the first box's trace line
    double close;       // the window's close to the program's end
    double stopSignal;  // SIGTERM to the program's end
};

// Medians of RUNS starts of EDITOR (a packed script that opens a box
// first), each closed once its box is up: by the window's close button on
// every other run, by SIGTERM on the others. Runs in FOLDER. False with a
// reason in why when the times cannot be taken (why starts with "skipped"
// when Xvfb is not installed).
bool TimeWindowRuns(const std::string& editor, const std::string& folder, int runs,
                    WindowTimes& medians, std::string& why);
