#pragma once

// The parts of veskctl's --help that differ between systems: how a running command is
// stopped (the signals of a POSIX system, the console's events on Windows) and the examples,
// with the ports and paths as each system names them, and where the installed JSON contract is.
namespace help_texts {

// The exit statuses of a stopped command, lines of the "Exit status:" list.
extern const char* const STOPPED;
// The "Examples:" list.
extern const char* const EXAMPLES;
// Where the installed JSON contract is read, as --json's help names it.
extern const char* const JSON_CONTRACT;

}  // namespace help_texts
