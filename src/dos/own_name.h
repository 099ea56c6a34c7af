// The names of the runner's own temporary files: ".KAV~" + 8 letters or
// digits + ".TMP", hidden on POSIX by the leading dot.
#pragma once

#include <string>
#include <string_view>

bool IsOwnTemporaryName(std::string_view name);
// Eight fresh letters or digits, from the host's noise (or the clock when it
// has none), and a fresh name made of them.
std::string FreshOwnLetters();
std::string FreshOwnName();
// The few fixed names own temporary files are made under first
// (".KAV~BACKUP00.TMP" to ".KAV~BACKUP15.TMP"), so that a leftover of a
// killed run is found again by trying each, without listing a folder that
// may hold thousands of files. Fresh names are used only while every one
// of them is taken.
constexpr int kOwnSlots = 16;
// The name of the nth try at a new own temporary file: the fixed names in
// turn, then fresh ones, kOwnTries in all.
constexpr int kOwnTries = kOwnSlots + 100;
std::string OwnTryName(int attempt);
