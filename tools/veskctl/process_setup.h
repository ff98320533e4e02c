#pragma once
#include <string>
#include <vector>

// What veskctl asks of its operating system before a command runs.

// The command line as UTF-8 arguments, program name first. On Windows they come from the
// wide command line (not from argv, which is in the ANSI code page).
std::vector<std::string> Utf8Arguments(int argc, char** argv);
// Makes the console show UTF-8 output (Windows: its output code page); nothing elsewhere.
void UseUtf8Console();
