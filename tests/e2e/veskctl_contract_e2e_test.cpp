// veskctl for scripts and field work, against vesksim: the JSON contract of every command,
// backup and restore, dry runs, repeated writes, several modems at once, probe, hints, port
// details and bad input.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "veskctl_e2e_fixture.h"

using nlohmann::json;

namespace {

// veskctl reads profiles up to this size.
constexpr size_t MAX_PROFILE_BYTES_FOR_TEST = 1024 * 1024;

// Writes the bytes exactly as given, in binary mode. A path that cannot be opened writes nothing
// and reports nothing.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Frames veskctl traced as sent ("> 3C 0A 00 0A 3E").
std::vector<std::string> SentFrames(const std::string& err) {
  std::vector<std::string> sent;
  // rfind at position 0 only tests for the "> " prefix, so received frames and status lines are
  // skipped.
  for (const auto& line : Lines(err))
    if (line.rfind("> ", 0) == 0) sent.push_back(line.substr(2));
  return sent;
}

TEST_F(VeskE2eTest, JsonOfEveryCommandFollowsTheSchema) {
  // Start events keep coming (one with a code that has no text); they never end a wait.
  StartSim({"--event-every-ms", "50", "--event", "start:16", "--event", "start:200"});
  WriteText(m_folder.Path() + "/profile.json", R"({"panId":"00ab"})");
  // Each case runs with --json appended. exitCode and errorCode describe the last printed object,
  // which for several ports is the summary.
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string errorCode;  // of the last object; empty when it succeeded
  };
  const std::string backup = m_folder.Path() + "/backup.json";
  // The table expects these exit codes: 0 for success, 1 for refused or failed at the modem, 2 for
  // bad usage or values, and 3 for a port that cannot be opened.
  const Case cases[] = {
      {{"ports"}, 0, ""},
      {{"read"}, 0, ""},
      {{"backup", backup}, 0, ""},
      {{"write", "--profile", m_folder.Path() + "/profile.json", "--dry-run"}, 0, ""},
      {{"write", "--pan-id", "00ab", "--uart-timeout", "20"}, 0, ""},
      {{"write", "--pan-id", "00ab"}, 0, ""},
      {{"probe"}, 0, ""},
      {{"net-state"}, 0, ""},
      {{"table"}, 0, ""},
      {{"exclude", "200000002"}, 0, ""},
      {{"bridge-on", "100000001", "200000001"}, 0, ""},
      {{"bridge-off", "100000001"}, 0, ""},
      {{"net-start"}, 0, ""},
      {{"table-clear"}, 0, ""},
      {{"monitor", "--count", "2"}, 0, ""},
      {{"bridge-on", "100000001", "299999999"}, 1, "refused"},
      {{"exclude", "299999999"}, 1, "refused"},
      {{"backup", m_folder.Path() + "/no/such/folder/backup.json"}, 2, "invalid_value"},
      {{"-p", "COM9", "read"}, 3, "port_open_failed"},
      {{"-p", "COM9", "write", "--pan-id", "1"}, 3, "port_open_failed"},
      {{"-p", "COM9", "monitor"}, 3, "port_open_failed"},
      {{"-p", "COM9", "probe"}, 3, "port_open_failed"},
      {{"-p", "COM9", "net-state"}, 3, "port_open_failed"},
      {{"-p", "COM9", "table"}, 3, "port_open_failed"},
      {{"-p", "COM9", "table-clear"}, 3, "port_open_failed"},
      {{"-p", "COM9", "exclude", "200000001"}, 3, "port_open_failed"},
      {{"-p", "COM9", "bridge-off", "100000001"}, 3, "port_open_failed"},
      {{"-p", "COM9", "net-start"}, 3, "port_open_failed"},
      {{"-p", "COM9", "backup", backup}, 3, "port_open_failed"},
      {{"-p", "COM9", "-p", "COM1", "read"}, 3, ""},  // the summary: worst of the two
      {{"fly"}, 2, "usage"},
      {{"write", "--pan-id", "12345"}, 2, "invalid_value"},
      {{"write", "--profile", "/dev/zero"}, 2, "bad_profile"},
      {{"--log", m_folder.Path() + "/no/such/folder/x.log", "read"}, 2, "invalid_value"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const auto r = Ctl(args);
    // The command and its first argument name the case in failure messages. For example, every
    // port_open_failed case shows as "-p COM9".
    const std::string what = args[0] + " " + (args.size() > 1 ? args[1] : "");
    EXPECT_EQ(r.exitCode, c.exitCode) << what << "\n" << r.err;
    const auto objects = ContractObjects(r.out);
    ASSERT_FALSE(objects.empty()) << what;
    const json& last = objects.back();
    EXPECT_EQ(last["schema"], 1) << what;
    // ok must be true exactly when the expected exit code is 0.
    EXPECT_EQ(last["ok"], c.exitCode == 0) << what;
    // Cases without an error code (the successes and the two-port summary) check only the exit
    // code and ok.
    if (!c.errorCode.empty()) {
      EXPECT_EQ(last["error"]["code"], c.errorCode) << what << last;
      EXPECT_EQ(last["error"]["exit"], c.exitCode) << what;
    }
  }

  // A modem that does not answer, and one whose error ends the wait.
  m_sim.reset();
  // Started after m_sim.reset(), so the new simulator takes the place of the first one.
  StartSim({"--silent", "0x0A"});
  const auto silent = Ctl({"read", "--json"});
  EXPECT_EQ(silent.exitCode, 1);
  const auto objects = ContractObjects(silent.out);
  // A modem that never answers still yields exactly one object, with an error code and text and
  // with serialNumber null rather than absent.
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]["error"]["code"], "no_answer");
  EXPECT_EQ(objects[0]["error"]["text"], "ошибка чтения: нет ответа на команду чтения серийного номера");
  EXPECT_TRUE(objects[0]["serialNumber"].is_null());
  m_sim.reset();
  // Both read and net-start must end with exit 1 and one object carrying the listed code.
  StartSim({"--event-before", "0x0A:error:64", "--net-start-result", "0"});
  for (const auto& [args, code] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"read", "--json"}, "device_error"}, {{"net-start", "--json"}, "refused"}}) {
    const auto r = Ctl(args);
    EXPECT_EQ(r.exitCode, 1) << args[0];
    const auto failed = ContractObjects(r.out);
    ASSERT_EQ(failed.size(), 1u) << args[0];
    EXPECT_EQ(failed[0]["error"]["code"], code) << args[0];
  }
}

// Values that name nothing, refused before any port is opened: the modem sees no request.
TEST_F(VeskE2eTest, EmptyOrMalformedValuesOpenNothing) {
  StartSim();
  struct Case {
    std::vector<std::string> args;
    std::string code;
    std::string lastLine;
  };
  const std::string missing = m_folder.Path() + "/no/such/folder/backup.json";
  // The four port lists each contain an empty name: a lone empty string, only commas, or an empty
  // entry between commas. All fail with the same message quoting "". An empty backup name leaves a
  // space before the colon.
  const Case cases[] = {
      {{"--ports", "", "write", "--pan-id", "1234"}, "usage", "veskctl: пустое или неверное имя порта \"\""},
      {{"-p", "", "write", "--pan-id", "1234"}, "usage", "veskctl: пустое или неверное имя порта \"\""},
      {{"--ports", ",,,", "--quiet", "read"}, "usage", "veskctl: пустое или неверное имя порта \"\""},
      {{"--ports", "COM1,,COM2", "read"}, "usage", "veskctl: пустое или неверное имя порта \"\""},
      {{"write", "--pan-id", "", "--channels", "1-3"}, "invalid_value", "--pan-id: пустое значение"},
      {{"--log", "", "read"}, "invalid_value", "--log: пустое значение"},
      {{"backup", ""}, "invalid_value", "не удаётся записать профиль : пустое имя файла"},
      {{"backup", missing}, "invalid_value", "не удаётся записать профиль " + missing + ": папка не существует"},
      {{"backup", m_folder.Path()},
       "invalid_value",
       "не удаётся записать профиль " + m_folder.Path() + ": не обычный файл, ничего не записано"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const auto r = Ctl(args);
    EXPECT_EQ(r.exitCode, 2) << c.lastLine << "\n" << r.err;
    // Only the last stderr line is compared; lines before it are not checked.
    EXPECT_EQ(Lines(r.err).back(), c.lastLine);
    const auto objects = ContractObjects(r.out);
    ASSERT_EQ(objects.size(), 1u) << c.lastLine;
    EXPECT_EQ(objects[0]["error"]["code"], c.code) << c.lastLine;
  }
  // Checked once after all nine runs: the simulator received no request from any of them.
  EXPECT_EQ(RequestsSeen(), 0u) << m_sim->Log();
}

TEST_F(VeskE2eTest, BackupRestoresOnASecondModemOnlyWhenAskedTo) {
  StartSim();
  // Settings are written first, so that the backup and the later comparison involve values set by
  // this test.
  ASSERT_EQ(Ctl({"write", "--pan-id", "00ab", "--channels", "1,3,5-8", "--uart-timeout", "50"}).exitCode, 0);
  const std::string file = m_folder.Path() + "/modem1.json";
  const auto backup = Ctl({"backup", file});
  ASSERT_EQ(backup.exitCode, 0) << backup.err;
  EXPECT_EQ(Lines(backup.err).back(), "профиль записан в " + file);
  // The backup is plain JSON, and its identity records the serial number of the modem it was taken
  // from.
  const json profile = json::parse(ReadText(file));
  EXPECT_EQ(profile["identity"]["serialNumber"], "100000001");
  EXPECT_EQ(profile["panId"], "00ab");
  // Where and when it was taken; the restore below reads the file with it.
  const json& meta = profile["meta"];
  EXPECT_EQ(meta["tool"], "veskctl");
  // toolVersion must be exactly the text that --version prints after "veskctl ".
  EXPECT_EQ("veskctl " + meta["toolVersion"].get<std::string>() + "\n", Ctl({"--version"}).out);
  EXPECT_EQ(meta["port"], "COM1");
  char host[256] = {};
  // Passing one byte less than the zeroed buffer keeps the name terminated even if gethostname
  // truncates it.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(meta["host"], host);
  // Only the shape of a UTC stamp ending in Z is checked, one digit range at a time.
  EXPECT_TRUE(std::regex_match(meta["time"].get<std::string>(),
                               std::regex(R"(20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]Z)")))
      << meta["time"];

  // A second modem of an identity of its own.
  SimProcess& second = AddSim({"--com", "2", "--mode", "router", "--serial", "20000004X", "--mac", "001bc50c6000002a"});
  // The 16-digit MAC given to the simulator comes back from read as eight colon-separated pairs.
  EXPECT_EQ(json::parse(Ctl({"-p", "COM2", "read", "--json"}).out)["macAddress"], "00:1b:c5:0c:60:00:00:2a");
  // Counted after that read, so the check below sees only what the refused write sends.
  const size_t readRequests = RequestsSeen(second);
  const json before = StateFile(2);
  const auto refused = Ctl({"-p", "COM2", "write", "--profile", file});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(Lines(refused.err).back(),
            "профиль для модема 100000001, а подключён модем 20000004X (--any-modem записывает всё равно)");
  // Eight more requests are expected: the same eight reads that a dry run sends, and no write.
  EXPECT_EQ(RequestsSeen(second), readRequests + 8u);  // the reads only
  EXPECT_EQ(StateFile(2), before);

  // --any-modem overrides the serial number mismatch, and the write then reports a change.
  const auto restored = Ctl({"-p", "COM2", "write", "--profile", file, "--any-modem", "--json"});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(ContractObjects(restored.out).at(0)["changed"], true);
  const auto one = Ctl({"read", "--json"});
  const auto two = Ctl({"-p", "COM2", "read", "--json"});
  // After the restore, both modems must agree on these four settings.
  for (const char* key : {"panId", "channels", "channelMask", "uart"})
    EXPECT_EQ(json::parse(two.out)[key], json::parse(one.out)[key]) << key;
}

TEST_F(VeskE2eTest, DryRunSendsNoSetFrame) {
  StartSim();
  const json before = StateFile();
  const auto r = Ctl({"--trace", "write", "--pan-id", "00ab", "--uart-baud", "9600", "--dry-run", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // These eight read frames, in this order, are all that may be sent. Any set frame would make the
  // list differ.
  const std::vector<std::string> reads = {"3C 0A 00 0A 3E", "3C 09 00 09 3E", "3C 0F 00 0F 3E", "3C 10 00 10 3E",
                                          "3C 03 00 03 3E", "3C 04 00 04 3E", "3C 08 00 08 3E", "3C 02 00 02 3E"};
  EXPECT_EQ(SentFrames(r.err), reads);
  EXPECT_EQ(Lines(r.err).back(), "пробный запуск: ничего не записано");
  const json j = ContractObjects(r.out).at(0);
  EXPECT_EQ(j["dryRun"], true);
  EXPECT_EQ(j["changed"], false);
  // The simulator starts with pan id 1a2b, so the change runs from 1a2b to 00ab. Channels were not
  // asked for, so they are absent from changes.
  EXPECT_EQ(j["changes"]["panId"], json::parse(R"({"from":"1a2b","to":"00ab"})"));
  EXPECT_EQ(j["changes"]["uart"]["to"]["baud"], 9600);
  EXPECT_FALSE(j["changes"].contains("channels"));
  EXPECT_EQ(StateFile(), before);
  // Eight requests in all, one per traced frame.
  EXPECT_EQ(RequestsSeen(), 8u);
}

TEST_F(VeskE2eTest, SecondIdenticalWriteEndsWithZeroUnchanged) {
  StartSim();
  const auto first = Ctl({"write", "--pan-id", "00ab", "--json"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(json::parse(first.out)["changed"], true);
  // Counted after the first write, so the second run's requests are measured on their own.
  const size_t seen = RequestsSeen();
  const auto second = Ctl({"write", "--pan-id", "00ab", "--json"});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(Lines(second.err).back(), "нет изменений для записи");
  const json j = ContractObjects(second.out).at(0);
  EXPECT_EQ(j["changed"], false);
  // An unchanged write still yields an empty changes object, not a missing one.
  EXPECT_EQ(j["changes"], json::object());
  EXPECT_EQ(RequestsSeen(), seen + 8);  // read again, nothing written
}

TEST_F(VeskE2eTest, ThreeModemsAtOnceOneOfThemSilent) {
  StartSim();
  AddSim({"--com", "2"});
  AddSim({"--com", "3", "--silent", "0x0A"});
  // -p and --ports combine into one list of three ports.
  const auto r = Ctl({"-p", "COM1", "--ports", "COM2,COM3", "read", "--json"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const auto objects = ContractObjects(r.out);
  // One object per port, plus the summary, which comes last.
  ASSERT_EQ(objects.size(), 4u) << r.out;
  std::map<std::string, json> byPort;
  // Keyed by port, so the checks do not depend on the order of the three per-port objects.
  for (size_t i = 0; i < 3; ++i) byPort[objects[i]["port"]] = objects[i];
  EXPECT_EQ(byPort["COM1"]["ok"], true);
  EXPECT_EQ(byPort["COM2"]["ok"], true);
  EXPECT_EQ(byPort["COM2"]["serialNumber"], "100000001");
  EXPECT_EQ(byPort["COM3"]["ok"], false);
  EXPECT_EQ(byPort["COM3"]["error"]["code"], "no_answer");
  EXPECT_EQ(byPort["COM3"]["error"]["hint"],
            "ничего не пришло в ответ на 115200 8N1: проверьте питание модема, кабель и скорость линии (veskctl probe "
            "найдёт скорость)");
  const json& summary = objects[3];
  EXPECT_EQ(summary["summary"], true);
  // The summary's exit is the worst per-port exit: 0, 0 and 1 give 1.
  EXPECT_EQ(summary["exit"], 1);
  EXPECT_EQ(summary["ports"], json::parse(R"([{"port":"COM1","ok":true,"exit":0,"error":null},
    {"port":"COM2","ok":true,"exit":0,"error":null},{"port":"COM3","ok":false,"exit":1,"error":"no_answer"}])"));
  // Every status line names its port.
  for (const auto& line : Lines(r.err)) EXPECT_EQ(line.rfind("COM", 0), 0u) << line;
  EXPECT_NE(r.err.find("COM3: ошибка чтения: нет ответа на команду чтения серийного номера"), std::string::npos);

  // Every port of the map: the three modems and whatever serial ports the machine has.
  const auto text = Ctl({"--all-ports", "-q", "read"});
  // At least 1 because COM3 fails. Other serial ports on the machine may raise it further, so no
  // exact value is expected.
  EXPECT_GE(text.exitCode, 1);
  EXPECT_NE(text.out.find("COM1: успешно\nCOM2: успешно\nCOM3: ошибка (1): "), std::string::npos) << text.out;

  // In text, a port that cannot be opened and one that does not answer: each line names its
  // port once, and neither prints a table of values it never read.
  const auto mixed = Ctl({"--ports", "COM2,COM3,COM99", "read"});
  // 3 is the worst of COM2's 0, COM3's 1 and COM99's 3.
  EXPECT_EQ(mixed.exitCode, 3) << mixed.err;
  const std::vector<std::string> errLines = Lines(mixed.err);
  for (const std::string& line :
       {std::string("COM99: Невозможно открыть порт COM99 / ошибка"),
        std::string("COM99: no serial device is known by this name (veskctl ports: список известных портов)"),
        std::string("COM3: ошибка чтения: нет ответа на команду чтения серийного номера"),
        std::string("COM3: ничего не пришло в ответ на 115200 8N1: проверьте питание модема, кабель и скорость линии "
                    "(veskctl probe найдёт скорость)")})
    EXPECT_EQ(std::count(errLines.begin(), errLines.end(), line), 1) << line << "\n" << mixed.err;
  // The port prefix must not be doubled when the message itself starts with the port name.
  EXPECT_EQ(mixed.err.find("COM99: COM99"), std::string::npos) << mixed.err;
  EXPECT_EQ(mixed.out.rfind("[COM2]\nСерийный номер: 100000001\n", 0), 0u) << mixed.out;
  EXPECT_EQ(mixed.out.find("[COM3]"), std::string::npos) << mixed.out;
  EXPECT_EQ(mixed.out.find("[COM99]"), std::string::npos) << mixed.out;
  // No line may end in ": -", so no table row is printed for an unread value.
  EXPECT_EQ(mixed.out.find(": -\n"), std::string::npos) << mixed.out;
  // The closing status lines list the ports in the given order, each with its exit code in
  // parentheses.
  EXPECT_NE(mixed.out.find("COM2: успешно\nCOM3: ошибка (1): ошибка чтения: нет ответа на команду чтения серийного "
                           "номера\nCOM99: ошибка (3): Невозможно открыть порт COM99 / ошибка\n"),
            std::string::npos)
      << mixed.out;
}

TEST_F(VeskE2eTest, ProbeFindsAModemAt9600Even) {
  StartSim();
  // The modem moves to 9600 baud with even parity, which leaves it unreachable at the default
  // 115200 8N1, as the plain read below shows.
  const auto moved = Ctl({"write", "--uart-baud", "9600", "--uart-parity", "even", "--json"});
  ASSERT_EQ(moved.exitCode, 0) << moved.err;
  // The write tells how to reach the modem now.
  EXPECT_EQ(json::parse(moved.out)["reach"]["options"], "-b 9600 --parity even");
  ASSERT_EQ(Ctl({"read"}).exitCode, 1);

  const auto r = Ctl({"probe", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json j = ContractObjects(r.out).at(0);
  EXPECT_EQ(j["found"], true);
  // answeredAt and uart both give 9600 here, because the probe reached the modem at the rate the
  // write set.
  EXPECT_EQ(j["answeredAt"]["baud"], 9600);
  EXPECT_EQ(j["uart"]["baud"], 9600);
  EXPECT_EQ(j["uart"]["parity"], "even");
  EXPECT_EQ(j["options"], "-b 9600 --parity even");
  // The probe tries the default 115200 8N1 first.
  EXPECT_EQ(Lines(r.err).front(), "проба 115200 8N1");

  const auto text = Ctl({"-q", "probe"});
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_NE(text.out.find("Параметры подключения: -b 9600 --parity even\n"), std::string::npos) << text.out;
}

TEST_F(VeskE2eTest, HintsThatFit) {
  StartSim({"--silent", "0x0A"});
  const auto silent = Ctl({"read"});
  EXPECT_EQ(silent.exitCode, 1);
  const auto lines = Lines(silent.err);
  ASSERT_GE(lines.size(), 2u);
  // The error line comes second to last and the hint comes last.
  EXPECT_EQ(lines[lines.size() - 2], "ошибка чтения: нет ответа на команду чтения серийного номера");
  EXPECT_EQ(lines.back(),
            "ничего не пришло в ответ на 115200 8N1: проверьте питание модема, кабель и скорость линии (veskctl probe "
            "найдёт скорость)");

  // A device that is no serial device. (A COM-name link to one is no port at all: the port
  // list takes only terminals.)
  const auto notTty = Ctl({"-p", "/dev/null", "read"});
  EXPECT_EQ(notTty.exitCode, 3);
  // Opening /dev/null as a serial port must produce exactly these two lines, including the
  // system's ioctl error text.
  EXPECT_EQ(Lines(notTty.err), (std::vector<std::string>{"Невозможно открыть порт /dev/null / ошибка",
                                                         "/dev/null: Inappropriate ioctl for device (это не "
                                                         "последовательное устройство)"}));

  const auto typo = Ctl({"-p", "COM1", "tabel"});
  EXPECT_EQ(typo.exitCode, 2);
  // The unknown command is matched to the nearest known one, and the whole of stderr is that
  // single line.
  EXPECT_EQ(typo.err,
            "veskctl: неизвестная команда \"tabel\"; может быть, \"table\"? (veskctl --help: список команд)\n");
}

TEST_F(VeskE2eTest, EnvironmentTraceAndLog) {
  StartSim();
  const std::string log = m_folder.Path() + "/veskctl.log";
  // The port and baud rate come only from the environment; -p and -b are not passed.
  const auto r =
      Ctl({"--trace", "--log", log, "-q", "read"}, {"VESKCTL_PORT=" + m_sim->Device(), "VESKCTL_BAUD=115200"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Lines(r.err).front(), "# 115200 8N1");
  const auto logged = Lines(ReadText(log));
  ASSERT_GE(logged.size(), 3u);
  // Each log line starts with a local time stamp to the millisecond and its UTC offset. Group 1
  // captures the message after it.
  const std::regex stamped(R"(20\d\d-\d\d-\d\dT\d\d:\d\d:\d\d\.\d\d\d[+-]\d\d:\d\d (.*))");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(logged[0], m, stamped)) << logged[0];
  EXPECT_EQ(m[1], "# 115200 8N1");
  ASSERT_TRUE(std::regex_match(logged[1], m, stamped));
  EXPECT_EQ(m[1], "Порт " + m_sim->Device() + " открыт");  // quiet on stderr, kept in the log
  ASSERT_TRUE(std::regex_match(logged.back(), m, stamped));
  EXPECT_EQ(m[1], "чтение параметров завершено");

  const auto refused = Ctl({"read"}, {"VESKCTL_BAUD=57600"});
  EXPECT_EQ(refused.exitCode, 2);
  // 57600 is not in the accepted list, so the run ends with exit 2 and a message listing the
  // accepted rates.
  EXPECT_EQ(refused.err, "VESKCTL_BAUD: 1200, 2400, 4800, 9600, 14400, 19200, 38400 или 115200\n");
}

TEST_F(VeskE2eTest, PortsWithDetailsFromAFakeSysfsTree) {
  StartSim({"--com", "4"});
  // The tree udev and the kernel would show for a USB adapter, around the virtual modem's device.
  char real[PATH_MAX];
  // The simulator's device may be a link; its real path gives the tty name that sysfs would use.
  ASSERT_NE(realpath(m_sim->Device().c_str(), real), nullptr);
  const std::string tty = std::filesystem::path(real).filename();
  const std::string sys = m_folder.Path() + "/sys";
  const std::string usb = sys + "/devices/pci0000:00/usb1/1-2";
  std::filesystem::create_directories(usb + "/1-2:1.0/" + tty);
  std::filesystem::create_directories(sys + "/class/tty/" + tty);
  // class/tty/<tty>/device links to the interface folder. The USB attributes sit in the device
  // folder two levels up, and the test expects veskctl to find them there.
  ASSERT_EQ(symlink((usb + "/1-2:1.0/" + tty).c_str(), (sys + "/class/tty/" + tty + "/device").c_str()), 0);
  WriteText(usb + "/idVendor", "0403\n");
  WriteText(usb + "/idProduct", "6001\n");
  WriteText(usb + "/manufacturer", "FTDI\n");
  WriteText(usb + "/product", "FT232R USB UART\n");
  WriteText(usb + "/serial", "A10K3JQ5\n");
  const std::string byId = m_folder.Path() + "/by-id";
  std::filesystem::create_directories(byId);
  const std::string link = byId + "/usb-FTDI_FT232R_USB_UART_A10K3JQ5-if00-port0";
  ASSERT_EQ(symlink(m_sim->Device().c_str(), link.c_str()), 0);
  // Both variables point veskctl at the fake trees instead of the machine's own.
  const std::vector<std::string> env = {"VESKCTL_SYSFS_ROOT=" + sys, "VESKCTL_BY_ID_DIR=" + byId};

  const auto r = Ctl({"ports", "--json"}, env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json ports = ContractObjects(r.out).at(0)["ports"];
  json mine;
  for (const auto& p : ports)
    if (p["name"] == "COM4") mine = p;
  EXPECT_EQ(mine, json({{"name", "COM4"},
                        {"device", m_sim->Device()},
                        {"present", true},
                        {"byId", link},
                        {"usb",
                         {{"vendorId", "0403"},
                          {"productId", "6001"},
                          {"manufacturer", "FTDI"},
                          {"product", "FT232R USB UART"},
                          {"serialNumber", "A10K3JQ5"}}}}))
      << r.out;
  const auto text = Ctl({"ports"}, env);
  // The text row pads the name to eight columns and separates the other fields with two spaces.
  EXPECT_NE(
      text.out.find("COM4    " + m_sim->Device() + "  0403:6001 FTDI FT232R USB UART SN A10K3JQ5  " + link + "\n"),
      std::string::npos)
      << text.out;
}

TEST_F(VeskE2eTest, BadInputEndsWithTwoAtOnceAndSendsNothing) {
  StartSim();
  const std::string dir = m_folder.Path();
  WriteText(dir + "/overflow.json", R"({"panId": 1e400})");
  WriteText(dir + "/type.json", R"({"uart": {"baud": "fast"}})");
  // The NUL follows the 16-byte object {"panId":"00ab"}, hence position 16 in the expected
  // message.
  WriteText(dir + "/nul.json", std::string(R"({"panId":"00ab"})") + '\0' + "garbage{{{");
  WriteText(dir + "/broken.json", "{\n  \"panId\": \"00ab\"\n  \"channels\": [1]\n}\n");
  // 15 bytes of object, 1 MiB of spaces and a closing brace: 16 bytes over the limit.
  WriteText(dir + "/big.json", "{\"panId\":\"00ab\"" + std::string(MAX_PROFILE_BYTES_FOR_TEST, ' ') + "}");
  // The FIFO, /dev/zero and the folder itself must all be refused as files that are not regular.
  ASSERT_EQ(mkfifo((dir + "/fifo.json").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {dir + "/overflow.json", "--profile: " + dir + "/overflow.json: \"panId\": число вне допустимого диапазона"},
      {dir + "/type.json", "--profile: " + dir +
                               "/type.json: \"uart.baud\": ошибка в значении скорости порта; скорость — 1200, 2400, "
                               "4800, 9600, 14400, 19200, 38400 или 115200"},
      {dir + "/nul.json", "--profile: " + dir + "/nul.json: нулевой байт в позиции 16"},
      {dir + "/broken.json", "--profile: " + dir + "/broken.json: строка 3, столбец 12: это не JSON"},
      {dir + "/big.json", "--profile: " + dir + "/big.json: больше 1 МиБ"},
      {"/dev/zero", "--profile: /dev/zero: не обычный файл"},
      {dir + "/fifo.json", "--profile: " + dir + "/fifo.json: не обычный файл"},
      {dir, "--profile: " + dir + ": не обычный файл"},
  };
  for (const auto& [path, message] : cases) {
    // A bound far above what these take: a read that blocks or never ends is killed and fails.
    const auto r = Ctl({"write", "--profile", path}, {}, 5000);
    EXPECT_EQ(r.exitCode, 2) << path;
    EXPECT_EQ(r.err, message + "\n") << path;
  }
  // Too large, not a number, negative and zero. The upper bound 31622400 is 366 days of 86400
  // seconds.
  for (const char* seconds : {"1e10", "nan", "-5", "0"}) {
    const auto r = Ctl({"monitor", "--seconds", seconds}, {}, 5000);
    EXPECT_EQ(r.exitCode, 2) << seconds;
    EXPECT_EQ(r.err, "--seconds: число секунд больше 0 и не больше 31622400 (366 дней)\n") << seconds;
  }
  // No request reached the simulator from any of the twelve runs above.
  EXPECT_EQ(RequestsSeen(), 0u);

  // A result that cannot be written is a failure.
  const auto full = Ctl({"--json", "read"}, {}, HUNG_PROGRAM_BOUND_MS, "/dev/full");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(Lines(full.err).back(), "ошибка записи результата в стандартный вывод: No space left on device");
}

}  // namespace
