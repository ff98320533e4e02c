// --version --json, and --progress json: every status text a JSON line of its own on stderr.
#include <gtest/gtest.h>

#include <sstream>

#include "cli_options.h"
#include "ctl_output.h"
#include "stream_status_line.h"

namespace {

// Pairs what ParseCommandLine returned with everything it wrote to its output and error streams,
// so each check can compare the printed text as well as the result.
struct Parsed {
  ParseResult result;
  std::string out, err;
};

// Puts the program name in front as argv[0], so callers pass only options. The stored default port
// is COM1, so commands parse without -p and without starting a port search.
Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "veskctl");
  std::ostringstream out, err;
  ConnectionDefaults defaults;
  defaults.port = "COM1";
  ParseResult r = ParseCommandLine(static_cast<int>(args.size()), args.data(), defaults, out, err);
  return {r, out.str(), err.str()};
}

TEST(VeskctlProgressTest, VersionAsJson) {
  const Parsed text = Parse({"--version"});
  // The plain --version line must begin with "veskctl ". The version is what follows those 8
  // characters, minus the trailing newline. For example, "veskctl 1.2\n" (12 characters) gives
  // substr(8, 3) = "1.2".
  ASSERT_EQ(text.out.rfind("veskctl ", 0), 0u) << text.out;
  const std::string version = text.out.substr(8, text.out.size() - 9);
  // Both orders are tried, so --json must take effect whether it stands before or after --version.
  for (const auto& args : {std::vector<const char*>{"--version", "--json"}, {"--json", "--version"}}) {
    const Parsed json = Parse(args);
    // Version is answered while parsing: no request is produced, the exit code is 0, and the JSON
    // goes to the output stream with its keys in alphabetical order, as in every expected line
    // here.
    EXPECT_FALSE(json.result.request);
    EXPECT_EQ(json.result.exitCode, 0);
    EXPECT_EQ(json.out,
              R"({"command":"version","ok":true,"schema":1,"tool":"veskctl","version":")" + version + "\"}\n");
    EXPECT_EQ(json.err, "");
  }
}

TEST(VeskctlProgressTest, ProgressOption) {
  struct Case {
    std::vector<const char*> args;
    bool json;
  };
  // Without --progress the mode is text. Both the separate and the "=" form of the value are
  // accepted, and the last case puts the option before a command that takes an argument.
  const Case cases[] = {
      {{"read"}, false},
      {{"--progress", "text", "read"}, false},
      {{"--progress", "json", "read"}, true},
      {{"--progress=json", "exclude", "100000002"}, true},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.args);
    ASSERT_TRUE(p.result.request) << p.err;
    EXPECT_EQ(p.result.request->progressJson, c.json) << c.args[0];
    EXPECT_NE(p.result.request->command, CtlCommand::Ports);  // the value is no command
  }
  // An unknown mode is a usage error with exit code 2, and its message goes to the error stream.
  const Parsed bad = Parse({"--progress", "xml", "read"});
  EXPECT_EQ(bad.result.exitCode, 2);
  EXPECT_EQ(bad.err, "--progress: text или json\n");
  // With --json the same usage error becomes one JSON object on the output stream. It still names
  // the command "read", which stands after the faulty option, so the command word is known when
  // the error is reported.
  const Parsed badJson = Parse({"--json", "--progress", "yaml", "read"});
  EXPECT_EQ(badJson.out,
            R"({"command":"read","error":{"code":"usage","exit":2,"text":"--progress: text или json"},"ok":false,)"
            R"("schema":1})"
            "\n");
}

TEST(VeskctlProgressTest, StatusTextsAsJsonLines) {
  struct Case {
    const char* what;
    bool quiet;
    std::wstring port;
    std::string err;
  };
  // Each distinct text gets a step counted from 1. The port key appears only when a port was
  // given. The note is a line of its own without a step, and its inner quotes are escaped.
  const std::string lines =
      R"({"command":"exclude","port":"COM3","progress":"Порт COM3 открыт","schema":1,"step":1})"
      "\n"
      R"({"command":"exclude","port":"COM3","progress":"ожидание ответа 99 %","schema":1,"step":2})"
      "\n"
      R"({"command":"exclude","port":"COM3","progress":"ожидание ответа 98 %","schema":1,"step":3})"
      "\n"
      R"({"command":"exclude","note":"подсказка \"в кавычках\"","port":"COM3","schema":1})"
      "\n";
  // In quiet mode only the last text is written, by ShowFailure, and it keeps step 3. The note
  // follows it; Note receives c.quiet as its second argument.
  const Case cases[] = {
      {"every text once, the note after", false, L"COM3", lines},
      {"quiet: the last text at the failure, and the note asked for", true, L"COM3",
       R"({"command":"exclude","port":"COM3","progress":"ожидание ответа 98 %","schema":1,"step":3})"
       "\n"
       R"({"command":"exclude","note":"подсказка \"в кавычках\"","port":"COM3","schema":1})"
       "\n"},
      {"no port yet", false, L"",
       R"({"command":"exclude","progress":"Порт COM3 открыт","schema":1,"step":1})"
       "\n"
       R"({"command":"exclude","progress":"ожидание ответа 99 %","schema":1,"step":2})"
       "\n"
       R"({"command":"exclude","progress":"ожидание ответа 98 %","schema":1,"step":3})"
       "\n"
       R"({"command":"exclude","note":"подсказка \"в кавычках\"","schema":1})"
       "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream err;
    CtlLog log(err);
    // The "COM3: " prefix appears in none of the expected JSON lines.
    StreamStatusLine status(log, c.quiet, "COM3: ");
    // With an empty port, the port key is left out of every line rather than written empty.
    status.UseJsonLines("exclude", c.port);
    status.SetText(L"Порт COM3 открыт");
    status.SetText(L"ожидание ответа 99 %");
    status.SetText(L"ожидание ответа 99 %");  // a repeat is not shown, nor counted
    status.SetText(L"ожидание ответа 98 %");
    // When not quiet, ShowFailure writes no further line, because the last text was already shown.
    status.ShowFailure();
    status.Note("подсказка \"в кавычках\"", c.quiet);
    EXPECT_EQ(err.str(), c.err);
  }
}

}  // namespace
