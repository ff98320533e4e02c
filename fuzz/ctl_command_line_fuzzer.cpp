// veskctl's whole command line: the input is its arguments, separated by NUL bytes. Parsing
// ends with a request or an exit code, never with an exception. Command lines with a profile
// are left out: reading it is the only file access of the parsing (its text has a target of
// its own).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli_options.h"

namespace {

constexpr size_t MAX_ARGUMENTS = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"veskctl"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      current += static_cast<char>(data[i]);
      continue;
    }
    args.push_back(current);
    current.clear();
  }
  if (!current.empty()) args.push_back(current);
  if (args.size() > MAX_ARGUMENTS) return 0;
  std::vector<const char*> argv;
  for (const std::string& arg : args) {
    if (arg.rfind("--profile", 0) == 0) return 0;
    argv.push_back(arg.c_str());
  }
  argv.push_back(nullptr);
  std::ostringstream out, err;
  const ParseResult result =
      ParseCommandLine(static_cast<int>(args.size()), argv.data(), ConnectionDefaults{}, out, err);
  if (!result.request && result.exitCode != 0 && result.exitCode != 2) __builtin_trap();
  return 0;
}
