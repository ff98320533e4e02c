/*
 * Supplies the POSIX parts of veskctl's --help: the exit statuses of a stopped run, examples with
 * Linux device names and Graphviz, and where the installed JSON contract lies.
 */
#include "help_texts.h"

namespace help_texts {

// The four statuses follow the shell's 128 plus signal number: SIGINT 2 gives 130, SIGTERM 15
// gives 143, SIGHUP 1 gives 129, SIGQUIT 3 gives 131. The note on SIGHUP matters because monitor
// --output takes that signal to reopen its file instead of stopping.
const char* const STOPPED = R"(  130, 143, 129, 131  stopped by Ctrl-C (SIGINT), SIGTERM, SIGHUP or SIGQUIT: every wait
     ends at its next read, the port is closed with its settings restored; a second signal
     ends veskctl at once (monitor --output takes SIGHUP to reopen its file))";

const char* const EXAMPLES = R"(  veskctl read                                      the modem on the default port
  veskctl -p /dev/ttyUSB0 --json read               the same as one JSON object
  veskctl backup modem.json                         everything read, as a profile
  veskctl write --profile modem.json --dry-run      what a restore would change
  veskctl -p COM3 -p COM4 write --profile site.json --any-modem
  veskctl -p rfc2217://cabinet-7:2217 read          the modem behind a serial device server
  veskctl probe                                     find the rate of a silent modem
  veskctl table --svg map.svg                       the network map as a picture
  veskctl table --format dot | dot -Tpng -o map.png the map drawn by Graphviz
  veskctl monitor --seconds 60 --json               events for a minute, one JSON line each
  veskctl monitor --output events.jsonl             events printed, and appended to a file
  veskctl COMMAND --help                            the options of one command)";

// An absolute path, as named in --json's help.
const char* const JSON_CONTRACT = "/usr/share/doc/veskconfig/json.md";

}  // namespace help_texts
