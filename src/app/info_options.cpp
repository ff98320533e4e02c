/*
 * Answers --version and --help by writing to the given stream and returning exit code 0; the first
 * such argument in order decides, and with neither, nothing is returned.
 */
#include "app/info_options.h"

#include <string_view>

#include "vesk_version.h"

std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::ostream& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--version") {
      out << "veskConfig " VESK_VERSION "\n";
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      out << "Usage: veskConfig [--version] [--help]\n"
             "The desktop tool that reads and configures the radio modems of a mesh network\n"
             "over a serial line. It takes no options of its own; see veskConfig(1).\n";
      return 0;
    }
  }
  return std::nullopt;
}
