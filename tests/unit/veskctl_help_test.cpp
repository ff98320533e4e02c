// veskctl's --help names the program "veskctl" however it was started, and arguments that
// begin with "/" are paths on every system, never options.
#include <gtest/gtest.h>

#include <sstream>

#include "cli_options.h"
#include "help_texts.h"

namespace {

// The parse result together with everything the parser wrote to stdout and stderr.
struct Parsed {
  ParseResult result;
  std::string out, err;
};

// The program name is put in front as argv[0], as a real start would give it.
Parsed ParseAs(const char* program, std::vector<const char*> args) {
  args.insert(args.begin(), program);
  std::ostringstream out, err;
  // Both streams are read only after the parse has finished, so the text is complete.
  Parsed p{ParseCommandLine(static_cast<int>(args.size()), args.data(), {}, out, err), "", ""};
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(VeskctlHelpTest, UsageNamesVeskctlNotThePathItWasStartedBy) {
  // The name is given bare, as a POSIX path, and as Windows paths with backslashes and spaces; the
  // usage line must still read "veskctl" with no part of the path.
  for (const char* program :
       {"veskctl", "/home/u/build/tools/veskctl/veskctl", "C:\\Program Files\\veskConfig\\bin\\veskctl.exe",
        "Z:\\build-win\\tools\\veskctl\\veskctl.exe"}) {
    const Parsed p = ParseAs(program, {"--help"});
    EXPECT_EQ(p.result.exitCode, 0) << program;
    EXPECT_NE(p.out.find("\nUsage: veskctl [OPTIONS] SUBCOMMAND\n"), std::string::npos) << program << "\n" << p.out;
    // "build" appears in three of the paths, so if it is absent, no directory leaked into the
    // text.
    EXPECT_EQ(p.out.find("build"), std::string::npos) << program;
    EXPECT_EQ(p.out.find("Program Files"), std::string::npos) << program;
    // The help of a single command uses the same short name.
    const Parsed command = ParseAs(program, {"backup", "--help"});
    EXPECT_NE(command.out.find("Usage: veskctl backup [OPTIONS] FILE"), std::string::npos) << program << "\n"
                                                                                           << command.out;
  }
}

TEST(VeskctlHelpTest, FooterHasThisSystemsStoppingAndExamplesWhole) {
  const Parsed p = ParseAs("veskctl", {"--help"});
  // The exit code 3 line, the STOPPED text and the closing sentence about several ports must
  // appear together, in this order.
  const std::string stopped =
      std::string("  3  the port cannot be opened (the failure text, then the system's reason)\n") +
      help_texts::STOPPED + "\n  With several ports the worst status of them all.\n";
  EXPECT_NE(p.out.find(stopped), std::string::npos) << p.out;
  EXPECT_NE(p.out.find(std::string("\nExamples:\n") + help_texts::EXAMPLES), std::string::npos) << p.out;
}

// A path that begins with "/" reaches the command as it was given.
TEST(VeskctlHelpTest, ArgumentsStartingWithSlashArePaths) {
  // On Windows a leading "/" could be taken for a switch; here the value after -p must reach the
  // request as it was given.
  const Parsed port = ParseAs("veskctl", {"-p", "/dev/ttyUSB0", "read"});
  ASSERT_TRUE(port.result.request) << port.err;
  EXPECT_EQ(port.result.request->portName, L"/dev/ttyUSB0");
  const Parsed output = ParseAs("veskctl", {"monitor", "--output", "/var/log/events.jsonl"});
  ASSERT_TRUE(output.result.request) << output.err;
  EXPECT_EQ(output.result.request->monitorOutput, "/var/log/events.jsonl");

  struct Case {
    std::vector<const char*> args;
    std::string errorStart;  // the start of the one line on stderr (the system's reason follows)
  };
  // Each path lies in a folder that does not exist, so the command fails while checking its file
  // and not while parsing.
  const std::vector<Case> cases = {
      {{"backup", "/no-such-folder-of-veskctl/x.json"},
       "не удаётся записать профиль /no-such-folder-of-veskctl/x.json: папка не существует\n"},
      {{"write", "--profile", "/no-such-folder-of-veskctl/site.json"},
       "--profile: /no-such-folder-of-veskctl/site.json: "},
  };
  for (const Case& c : cases) {
    const Parsed p = ParseAs("veskctl", c.args);
    EXPECT_FALSE(p.result.request) << c.args.front();
    // Status 2 with no request: the command is refused before it runs.
    EXPECT_EQ(p.result.exitCode, 2) << c.args.front();
    // rfind with position 0 matches only at the start, so this is a prefix check on the stderr
    // line.
    EXPECT_EQ(p.err.rfind(c.errorStart, 0), 0u) << c.args.front() << ": " << p.err;
    // Neither word may appear: the parser must not have taken the path for an option and then
    // asked for its missing argument.
    EXPECT_EQ(p.err.find("required"), std::string::npos) << c.args.front() << ": " << p.err;
    EXPECT_EQ(p.err.find("argument"), std::string::npos) << c.args.front() << ": " << p.err;
  }
}

}  // namespace
