#pragma once

// The parts of veskctl's --help that differ between systems: how a running command is
// stopped (the signals of a POSIX system, the console's events on Windows) and the examples,
// with the ports and paths as each system names them.
namespace help_texts {

// The exit statuses of a stopped command, lines of the "Exit status:" list.
extern const char* const STOPPED;
// The "Examples:" list.
extern const char* const EXAMPLES;

}  // namespace help_texts
