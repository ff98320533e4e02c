// veskctl's command line: commands, connection options and refusals before any port opens.
#include <gtest/gtest.h>

#include <sstream>

#include "cli_options.h"
#include "profile_refusals.h"

namespace {

// Everything one parse produced: the result, plus all it wrote to stdout and to stderr, kept apart
// so each can be checked.
struct Parsed {
  ParseResult result;
  std::string out, err;
};

// Prepends the program name as argv[0], because ParseCommandLine receives the full argument
// vector. The vector is taken by value, so the insert leaves the caller's list alone.
Parsed Parse(std::vector<const char*> args, const ConnectionDefaults& defaults = {}) {
  args.insert(args.begin(), "veskctl");
  std::ostringstream out, err;
  // The parser writes its messages to the two streams passed in; they are read back only after it
  // returns.
  Parsed p{ParseCommandLine(static_cast<int>(args.size()), args.data(), defaults, out, err), "", ""};
  p.out = out.str();
  p.err = err.str();
  return p;
}

// ConnectionDefaults is filled by position with port, baud, parity, data bits and stop bits, as
// the expected LineSettings shows. With no options, every connection field comes from it.
TEST(VeskctlCliTest, DefaultsAreTheStoredChoices) {
  ConnectionDefaults stored{"COM4", "9600", "even", "8", "2"};
  const auto p = Parse({"read"}, stored);
  ASSERT_TRUE(p.result.request);
  EXPECT_EQ(p.result.request->command, CtlCommand::Read);
  EXPECT_EQ(p.result.request->portName, L"COM4");
  EXPECT_EQ(p.result.request->line, (LineSettings{9600, Parity::EVEN, 8, StopBits::TWO}));

  // Options may sit before or after the command. With empty defaults, parity falls back to NONE
  // and data bits to 8. Only the flags given are set, so trace stays off.
  const auto q = Parse({"-p", "/dev/pts/7", "-b", "38400", "--stop-bits", "2", "net-state", "--json", "--quiet"});
  ASSERT_TRUE(q.result.request);
  EXPECT_EQ(q.result.request->portName, L"/dev/pts/7");
  EXPECT_EQ(q.result.request->line, (LineSettings{38400, Parity::NONE, 8, StopBits::TWO}));
  EXPECT_TRUE(q.result.request->json);
  EXPECT_TRUE(q.result.request->quiet);
  EXPECT_FALSE(q.result.request->trace);
}

// Each command name, with its required arguments, maps to its own CtlCommand. A failure prints the
// first argument and whatever stderr said.
TEST(VeskctlCliTest, Commands) {
  struct Case {
    std::vector<const char*> args;
    CtlCommand command;
  };
  const Case cases[] = {
      {{"ports"}, CtlCommand::Ports},
      {{"table"}, CtlCommand::Table},
      {{"table-clear"}, CtlCommand::TableClear},
      {{"net-start"}, CtlCommand::NetStart},
      {{"exclude", "200000001"}, CtlCommand::Exclude},
      {{"bridge-on", "100000001", "200000001"}, CtlCommand::BridgeOn},
      {{"bridge-off", "100000001"}, CtlCommand::BridgeOff},
      {{"monitor", "--count", "2", "--seconds", "1.5"}, CtlCommand::Monitor},
      {{"write", "--pan-id", "1234"}, CtlCommand::Write},
  };
  for (const auto& c : cases) {
    const auto p = Parse(c.args);
    ASSERT_TRUE(p.result.request) << c.args[0] << p.err;
    EXPECT_EQ(p.result.request->command, c.command) << c.args[0];
  }
  // The single serial number of bridge-off is stored in serial2.
  const auto off = Parse({"bridge-off", "100000001"});
  EXPECT_EQ(off.result.request->serial2, L"100000001");
  // Both monitor values are parsed as numbers. 1.5 is exact in binary, so comparing it for
  // equality is sound.
  const auto monitor = Parse({"monitor", "--count", "2", "--seconds", "1.5"});
  EXPECT_EQ(monitor.result.request->monitorCount, 2);
  EXPECT_EQ(monitor.result.request->monitorSeconds, 1.5);
}

// Every write value is turned into the modem's encoding rather than kept as typed.
TEST(VeskctlCliTest, WriteCollectsEveryValue) {
  const auto p = Parse({"write", "--pan-id", "0x00ab", "--channels", "1,3,5-8", "--uart-baud", "9600", "--uart-parity",
                        "odd", "--uart-stop-bits", "2", "--uart-data-bits", "8", "--uart-timeout", "100"});
  ASSERT_TRUE(p.result.request) << p.err;
  const WriteValues& v = p.result.request->write;
  // The 0x prefix and leading zeros are accepted.
  EXPECT_EQ(v.panId, 0xab);
  // The mask puts channel n at bit n+10. Channels 1, 3 and 5 to 8 set bits 11, 13 and 15 to 18,
  // which add up to 0x7A800.
  EXPECT_EQ(v.channelMask, 0x7A800);
  // 9600, odd, 2 stop bits and 8 data bits map to the codes 8, 4, 2 and 1. The timeout is kept in
  // milliseconds as given.
  EXPECT_EQ(v.baudCode, 8);
  EXPECT_EQ(v.parityCode, 4);
  EXPECT_EQ(v.stopBitsCode, 2);
  EXPECT_EQ(v.dataBitsCode, 1);
  EXPECT_EQ(v.timeoutMs, 100);
}

// Every refusal ends with exit code 2 and no request. Only the start of stderr is compared,
// because some messages go on past the part that is checked.
TEST(VeskctlCliTest, BadUsageAndInvalidValuesEndWithTwo) {
  // Three hundred nines overflow any integer type. They must give the same range message as 0, not
  // a different error.
  const std::string huge(300, '9');
  struct Case {
    std::vector<const char*> args;
    std::string message;  // the start of what stderr says
  };
  // Among these cases: read --dry-run is refused but points to write, which has that option. A
  // second -p is refused for backup, which takes one port. An unsupported line rate lists the
  // allowed rates. Both ends of the seconds range are checked, with 31622400 the highest allowed
  // and 31622401 refused.
  std::vector<Case> cases = {
      {{}, "veskctl: не указана команда (veskctl --help: список команд)"},
      {{"fly"}, "veskctl: неизвестная команда \"fly\" (veskctl --help: список команд)"},
      {{"raed"}, "veskctl: неизвестная команда \"raed\"; может быть, \"read\"? (veskctl --help: список команд)"},
      {{"-p", "COM3", "net-stat"}, "veskctl: неизвестная команда \"net-stat\"; может быть, \"net-state\"?"},
      {{"write"}, "write: не указано ни одного значения для записи"},
      {{"write", "--pan-id", "1", "--dry-run", "--any-modem", "--channels", "17"},
       "--channels: ошибка в списке частотных диапазонов"},
      {{"read", "--dry-run"},
       "veskctl: неизвестный параметр --dry-run; может быть, write --dry-run? (veskctl read --help: параметры "
       "команды)\n"},
      {{"--all-ports", "-p", "COM1", "read"}, "--all-ports: вместе с -p / --ports не указывается"},
      {{"-p", "COM1", "-p", "COM2", "backup", "x.json"}, "backup: один порт на один файл"},
      {{"-p", "rfc2217://box", "read"},
       "неверное имя сетевого порта \"rfc2217://box\": не указан номер порта: сетевой порт — rfc2217://ХОСТ:ПОРТ или "
       "tcp://ХОСТ:ПОРТ\n"},
      {{"--ports", "COM3,tcp://box:70000", "table"},
       "неверное имя сетевого порта \"tcp://box:70000\": номер порта — не число от 1 до 65535\n"},
      {{"-p", "telnet://box:23", "read"}, "неверное имя сетевого порта \"telnet://box:23\": неизвестная схема"},
      {{"backup"}, "backup: не указан FILE (veskctl backup --help: параметры команды)\n"},
      {{"-b", "57600", "read"}, "--baud: 1200, 2400"},
      {{"--parity", "mark", "read"}, "--parity: none, even или odd"},
      {{"monitor", "--count", "0"}, "--count: целое число от 1 до 100000000\n"},
      {{"monitor", "--count", huge.c_str()}, "--count: целое число от 1 до 100000000\n"},
      {{"monitor", "--seconds", "nan"}, "--seconds: число секунд больше 0 и не больше 31622400 (366 дней)\n"},
      {{"monitor", "--seconds", "1e10"}, "--seconds: число секунд больше 0 и не больше 31622400 (366 дней)\n"},
      {{"monitor", "--seconds", "31622401"}, "--seconds: число секунд больше 0 и не больше 31622400 (366 дней)\n"},
      {{"monitor", "--seconds", "0"}, "--seconds: число секунд больше 0 и не больше 31622400 (366 дней)\n"},
      {{"monitor", "--seconds", "-1"}, "--seconds: число секунд больше 0 и не больше 31622400 (366 дней)\n"},
      // A port list that names no port opens nothing (it used to fall back to COM1).
      {{"--ports", "", "read"}, "veskctl: пустое или неверное имя порта \"\"\n"},
      {{"-p", "", "read"}, "veskctl: пустое или неверное имя порта \"\"\n"},
      {{"--ports", ",,,", "--quiet", "read"}, "veskctl: пустое или неверное имя порта \"\"\n"},
      {{"--ports", "COM1,,COM2", "read"}, "veskctl: пустое или неверное имя порта \"\"\n"},
      // An empty value is refused, not taken as a value not given.
      {{"write", "--pan-id", "", "--channels", "1-3"}, "--pan-id: пустое значение\n"},
      {{"write", "--profile", ""}, "--profile: пустое значение\n"},
      {{"--log", "", "read"}, "--log: пустое значение\n"},
      {{"monitor", "--count", ""}, "--count: пустое значение\n"},
      {{"-b", "", "read"}, "--baud: пустое значение\n"},
      {{"backup", ""}, "не удаётся записать профиль : пустое имя файла\n"},
      {{"backup", "."}, "не удаётся записать профиль .: не обычный файл, ничего не записано\n"},
  };
  // Profiles that are no readable regular file, in this system's words.
  for (const ProfileRefusal& r : ProfileRefusals()) cases.push_back({{"write", "--profile", r.path}, r.message});
  // Backup files that cannot be written, checked before the modem is read.
  for (const ProfileRefusal& r : BackupRefusals()) cases.push_back({{"backup", r.path}, r.message});
  // ProfileRefusals and BackupRefusals add paths and messages that depend on the system, so the
  // same prefix check covers them.
  for (const auto& c : cases) {
    const auto p = Parse(c.args);
    EXPECT_FALSE(p.result.request) << c.message;
    EXPECT_EQ(p.result.exitCode, 2) << c.message;
    EXPECT_EQ(p.err.substr(0, c.message.size()), c.message) << p.err;
  }
}

// A refused value is named by its option, with the modem's text for it and what the value may be.
TEST(VeskctlCliTest, ValueRefusalsSayWhatIsValid) {
  // Shared tails that say what a valid value looks like. Each refusal is the option's error text,
  // a semicolon, then one of these.
  const std::string panId = "PAN ID — четыре шестнадцатеричные цифры, от 0000 до ffff (например 1a2b)\n";
  const std::string channels =
      "каналы от 1 до 16 через запятую, подряд идущие — через дефис (например 1,5,11 или 1-4,9), или all\n";
  const std::string serial = "серийный номер — ровно девять символов (например 100000001)\n";
  struct Case {
    std::vector<const char*> args;
    std::string message;  // the whole of stderr
  };
  // Out-of-range, reversed and badly separated channel lists share one message. Serial numbers
  // must be exactly nine characters, and for bridge commands the message names SN1 or SN2 by
  // position, even when the value is empty.
  const Case cases[] = {
      {{"write", "--pan-id", "xyz"}, "--pan-id: значение panId некорректно; " + panId},
      {{"write", "--pan-id", "12345"}, "--pan-id: значение panId некорректно; " + panId},
      {{"write", "--channels", "0,17"}, "--channels: ошибка в списке частотных диапазонов; " + channels},
      {{"write", "--channels", "5-3"}, "--channels: ошибка в списке частотных диапазонов; " + channels},
      {{"write", "--channels", "1;2"}, "--channels: ошибка в списке частотных диапазонов; " + channels},
      {{"write", "--uart-baud", "57600"},
       "--uart-baud: ошибка в значении скорости порта; скорость — 1200, 2400, 4800, 9600, 14400, 19200, 38400 или "
       "115200\n"},
      {{"write", "--uart-parity", "mark"},
       "--uart-parity: ошибка в значении четности порта; четность — none, even или odd\n"},
      {{"write", "--uart-stop-bits", "3"},
       "--uart-stop-bits: ошибка в значении кол-ва стоповых бит порта; стоповых бит — 1 или 2\n"},
      {{"write", "--uart-data-bits", "7"},
       "--uart-data-bits: ошибка в значении кол-ва бит данных порта; бит данных — 8 или 9\n"},
      {{"write", "--uart-timeout", "256"},
       "--uart-timeout: ошибка в значении таймаута порта; таймаут — целое число миллисекунд от 0 до 255\n"},
      {{"exclude", "12"}, "ошибка: некорректно указан серийный номер; " + serial},
      {{"exclude", "1234567890"}, "ошибка: некорректно указан серийный номер; " + serial},
      {{"bridge-on", "12345678", "200000001"}, "ошибка: некорректно указан SN1; " + serial},
      {{"bridge-on", "100000001", "2000000011"}, "ошибка: некорректно указан SN2; " + serial},
      {{"bridge-off", ""}, "ошибка: некорректно указан SN1; " + serial},
  };
  // Here all of stderr must match and stdout must stay empty, so no extra line slips out.
  for (const Case& c : cases) {
    const auto p = Parse(c.args);
    EXPECT_FALSE(p.result.request) << c.message;
    EXPECT_EQ(p.result.exitCode, 2) << c.message;
    EXPECT_EQ(p.err, c.message);
    EXPECT_EQ(p.out, "");
  }
}

// What CLI11 refuses is said in this tool's words, whole, never in CLI11's English sentences.
TEST(VeskctlCliTest, CommandLineRefusalsInRussianWithTheNearestOption) {
  struct Case {
    std::vector<const char*> args;
    std::string message;  // the whole of stderr
  };
  // The help pointer names the command on the line. Refusals for a missing value or a bad format
  // choice carry no pointer.
  const std::string readHelp = " (veskctl read --help: параметры команды)\n";
  const std::string writeHelp = " (veskctl write --help: параметры команды)\n";
  // An unknown option gets the nearest known one, with the command put in front when it belongs to
  // another command, as --panid under read shows. --jsn=1 is named without its value, and an
  // option with nothing close gets no suggestion.
  const Case cases[] = {
      {{"--jsn", "read"}, "veskctl: неизвестный параметр --jsn; может быть, --json?" + readHelp},
      {{"read", "--jsn=1"}, "veskctl: неизвестный параметр --jsn; может быть, --json?" + readHelp},
      {{"write", "--panid", "12"}, "veskctl: неизвестный параметр --panid; может быть, --pan-id?" + writeHelp},
      {{"write", "--dryrun", "--pan-id", "1"},
       "veskctl: неизвестный параметр --dryrun; может быть, --dry-run?" + writeHelp},
      {{"--all-port", "read"}, "veskctl: неизвестный параметр --all-port; может быть, --all-ports?" + readHelp},
      {{"read", "--panid", "12"}, "veskctl: неизвестный параметр --panid; может быть, write --pan-id?" + readHelp},
      {{"read", "--frobnicate"}, "veskctl: неизвестный параметр --frobnicate" + readHelp},
      {{"-x", "read"}, "veskctl: неизвестный параметр -x" + readHelp},
      {{"read", "extra"}, "veskctl: лишний аргумент \"extra\"" + readHelp},
      {{"bridge-off", "100000001", "200000001"},
       "veskctl: лишний аргумент \"200000001\" (veskctl bridge-off --help: параметры команды)\n"},
      {{"-p"}, "--port: не указано значение\n"},
      {{"read", "--port"}, "--port: не указано значение\n"},
      {{"write", "--pan-id"}, "--pan-id: не указано значение\n"},
      {{"exclude"}, "exclude: не указан SERIAL (veskctl exclude --help: параметры команды)\n"},
      {{"bridge-on", "100000001"}, "bridge-on: не указан ROUTER (veskctl bridge-on --help: параметры команды)\n"},
      {{"table", "--format", "png"}, "--format: text, json, dot или svg\n"},
  };
  for (const Case& c : cases) {
    const auto p = Parse(c.args);
    EXPECT_FALSE(p.result.request) << c.message;
    EXPECT_EQ(p.result.exitCode, 2) << c.message;
    EXPECT_EQ(p.err, c.message);
    EXPECT_EQ(p.out, "");
  }
  // With --json the same text in the error object, code "usage".
  const auto json = Parse({"--json", "--jsn", "read"});
  EXPECT_EQ(json.out,
            R"x({"command":"read","error":{"code":"usage","exit":2,"text":"veskctl: неизвестный параметр )x"
            R"x(--jsn; может быть, --json? (veskctl read --help: параметры команды)"},"ok":false,"schema":1})x"
            "\n");
}

// Bracketed IPv6 hosts and host names are both taken. The -p port comes before the --ports
// entries.
TEST(VeskctlCliTest, NetworkPortsAreTakenAndAStoredMalformedOneRefused) {
  const auto p = Parse({"-p", "rfc2217://[::1]:2217", "--ports", "tcp://cabinet-7:4001,COM3", "read"});
  ASSERT_TRUE(p.result.request) << p.err;
  EXPECT_EQ(p.result.request->ports,
            (std::vector<std::wstring>{L"rfc2217://[::1]:2217", L"tcp://cabinet-7:4001", L"COM3"}));
  // A malformed port from the stored defaults is refused like a given one, but with the code
  // invalid_value rather than usage.
  ConnectionDefaults env;
  env.port = "rfc2217://:2217";
  const auto refused = Parse({"--json", "read"}, env);
  EXPECT_EQ(refused.result.exitCode, 2);
  EXPECT_NE(refused.out.find(R"("code":"invalid_value")"), std::string::npos) << refused.out;
}

// A bad rate from the environment is named by its origin, not by --baud. An explicit -b replaces
// it, so the bad stored value is not refused then.
TEST(VeskctlCliTest, RateFromTheEnvironmentIsNamedWhenRefused) {
  ConnectionDefaults env;
  env.baud = "57600";
  env.baudOrigin = "VESKCTL_BAUD";
  const auto refused = Parse({"read"}, env);
  EXPECT_EQ(refused.result.exitCode, 2);
  EXPECT_EQ(refused.err, "VESKCTL_BAUD: 1200, 2400, 4800, 9600, 14400, 19200, 38400 или 115200\n");
  const auto given = Parse({"-b", "9600", "read"}, env);
  ASSERT_TRUE(given.result.request) << given.err;
  EXPECT_EQ(given.result.request->line.baudRate, 9600u);
}

// --help makes no request and exits 0. Its text must mention each listed command and option, the
// exit statuses, the environment variable and both network port forms.
TEST(VeskctlCliTest, HelpListsCommandsGlobalOptionsExitCodesAndExamples) {
  const auto p = Parse({"--help"});
  EXPECT_FALSE(p.result.request);
  EXPECT_EQ(p.result.exitCode, 0);
  for (const char* part : {"bridge-on", "probe", "backup", "--port", "--ports", "--all-ports", "--baud", "--json",
                           "--trace", "--log", "Exit status:", "  3  the port cannot be opened", "VESKCTL_PORT",
                           "Examples:", "veskctl probe", "rfc2217://HOST:PORT", "tcp://HOST:PORT"})
    EXPECT_NE(p.out.find(part), std::string::npos) << part;
}

// -p may be repeated, and the ports keep their order. When --ports is also given, the -p ports
// still come first, whatever their position on the line.
TEST(VeskctlCliTest, SeveralPorts) {
  const auto repeated = Parse({"-p", "COM3", "--port", "/dev/ttyUSB0", "read"});
  ASSERT_TRUE(repeated.result.request) << repeated.err;
  EXPECT_EQ(repeated.result.request->ports, (std::vector<std::wstring>{L"COM3", L"/dev/ttyUSB0"}));
  EXPECT_TRUE(repeated.result.request->SeveralPorts());
  const auto list = Parse({"--ports", "COM3,COM4", "-p", "COM5", "table"});
  ASSERT_TRUE(list.result.request) << list.err;
  EXPECT_EQ(list.result.request->ports, (std::vector<std::wstring>{L"COM5", L"COM3", L"COM4"}));
  // --all-ports sets allPorts and leaves the port list empty.
  const auto all = Parse({"--all-ports", "net-state"});
  ASSERT_TRUE(all.result.request) << all.err;
  EXPECT_TRUE(all.result.request->allPorts);
  EXPECT_TRUE(all.result.request->ports.empty());
  // A single port from the defaults becomes a list of one, which SeveralPorts does not count as
  // several.
  const auto one = Parse({"read"}, ConnectionDefaults{"COM4"});
  EXPECT_EQ(one.result.request->ports, (std::vector<std::wstring>{L"COM4"}));
  EXPECT_FALSE(one.result.request->SeveralPorts());
}

// --dry-run and --any-modem are flags of write. backup stores its file name as given, and --log
// before the command sets the log file.
TEST(VeskctlCliTest, ProvisioningOptions) {
  const auto dry = Parse({"write", "--pan-id", "1", "--dry-run", "--any-modem"});
  ASSERT_TRUE(dry.result.request) << dry.err;
  EXPECT_TRUE(dry.result.request->dryRun);
  EXPECT_TRUE(dry.result.request->anyModem);
  const auto backup = Parse({"backup", "modem.json"});
  ASSERT_TRUE(backup.result.request) << backup.err;
  EXPECT_EQ(backup.result.request->command, CtlCommand::Backup);
  EXPECT_EQ(backup.result.request->backupFile, "modem.json");
  const auto probe = Parse({"--log", "/tmp/x.log", "probe"});
  ASSERT_TRUE(probe.result.request) << probe.err;
  EXPECT_EQ(probe.result.request->command, CtlCommand::Probe);
  EXPECT_EQ(probe.result.request->logFile, "/tmp/x.log");
}

// The refused value's text sits inside the JSON error object, with the code invalid_value.
TEST(VeskctlCliTest, RefusalsAreJsonObjectsWithJson) {
  const auto p = Parse({"--json", "write", "--pan-id", "12345"});
  EXPECT_EQ(p.result.exitCode, 2);
  EXPECT_EQ(p.out, R"({"command":"write","error":{"code":"invalid_value","exit":2,"text":"--pan-id: значение panId )"
                   R"x(некорректно; PAN ID — четыре шестнадцатеричные цифры, от 0000 до ffff (например 1a2b)"},)x"
                   R"("ok":false,"schema":1})"
                   "\n");
  // An unknown command yields a null command with the code usage.
  const auto unknown = Parse({"fly", "--json"});
  EXPECT_EQ(unknown.result.exitCode, 2);
  EXPECT_NE(unknown.out.find(R"("command":null,"error":{"code":"usage")"), std::string::npos) << unknown.out;
  // Without --json, a refusal writes nothing to stdout, even when it makes a suggestion.
  EXPECT_EQ(Parse({"raed"}).out, "");
}

// The suggestion can undo a swap or a dropped letter, or give a longer name that starts with the
// input. An input close to no command gives an empty string.
TEST(VeskctlCliTest, NearestCommand) {
  EXPECT_EQ(NearestCommand("raed"), "read");
  EXPECT_EQ(NearestCommand("tabel"), "table");
  EXPECT_EQ(NearestCommand("bridge"), "bridge-on");
  EXPECT_EQ(NearestCommand("monitr"), "monitor");
  EXPECT_EQ(NearestCommand("xyzzyplugh"), "");
}

}  // namespace
