/*
 * Supplies the Windows parts of veskctl's --help: how Ctrl-C, Ctrl-Break and console closing end a
 * run, examples with COM ports and drive paths, and where the JSON contract lies.
 */
#include "help_texts.h"

namespace help_texts {

// Only two statuses exist here, 130 and 143, the same values the POSIX texts give for Ctrl-C and
// SIGTERM. Closing the window, logging off and shutting down all fall under 143.
const char* const STOPPED = R"(  130  stopped by Ctrl-C: every wait ends at its next read, the port is closed with its
       settings restored; a second Ctrl-C ends veskctl at once
  143  stopped by Ctrl-Break, by closing the console window, or by logging off or shutting
       down: the same as Ctrl-C, the port's settings restored (Windows ends the process
       a few seconds after a closed window whatever it is doing))";

// Unlike the POSIX list, there is no Graphviz pipe example; the closing note explains that a
// leading slash marks a path, not an option.
const char* const EXAMPLES = R"(  veskctl read                                      the modem on the default port
  veskctl -p COM3 --json read                       the same on COM3, as one JSON object
  veskctl backup C:\Users\Public\modem.json         everything read, as a profile
  veskctl write --profile C:\Users\Public\modem.json --dry-run
                                                    what a restore would change
  veskctl -p COM3 -p COM4 write --profile site.json --any-modem
  veskctl -p rfc2217://cabinet-7:2217 read          the modem behind a serial device server
  veskctl probe                                     find the rate of a silent modem
  veskctl table --svg map.svg                       the network map as a picture
  veskctl monitor --seconds 60 --json               events for a minute, one JSON line each
  veskctl monitor --output events.jsonl             events printed, and appended to a file
  veskctl COMMAND --help                            the options of one command
  Options start with - or --; an argument starting with / is a path (/data/x.json), as on
  other systems.)";

// A place relative to the install folder, not a path that can be opened.
const char* const JSON_CONTRACT = "docs\\json.md in the veskConfig folder";

}  // namespace help_texts
