// veskctl against vesksim on a pseudo-terminal: real processes, real time, short waits.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "e2e_process.h"
#include "veskctl_e2e_fixture.h"

using nlohmann::json;

namespace {

// The read sends no -p, so veskctl's default COM1 (added by Ctl through VESKCTL_PORT) must be
// turned into the simulator's pseudo-terminal through the COM-name link the simulator made. The
// expected object is compared whole, so any added, missing or renamed field fails the test; stderr
// must hold the open line, each read text once in order, and the closing line.
TEST_F(VeskE2eTest, ReadThroughTheComNameGivesEveryValue) {
  StartSim();
  EXPECT_EQ(m_sim->ComName(), "COM1");
  const auto r = Ctl({"read", "--json"});  // port COM1 by default, found through the COM-name map
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(json::parse(r.out), json::parse(R"({"schema": 1, "command": "read", "ok": true, "port": "COM1",
    "serialNumber": "100000001", "macAddress": "00:1b:c5:0c:60:00:00:01", "softwareVersion": "1.4.2.17",
    "hardwareVersion": "12", "typeDesignation": "VESK M-2.04.1.001", "deviceMode": "coordinator",
    "deviceModeText": "координатор",
    "panId": "1a2b", "channels": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16], "channelMask": 134215680,
    "uart": {"baud": 115200, "parity": "none", "stopBits": 1, "dataBits": 8, "timeoutMs": 10},
    "lastStartEvent": null, "lastErrorEvent": null})"));
  EXPECT_EQ(Lines(r.err), Join({{"Порт COM1 открыт"}, READ_TEXTS, {"чтение параметров завершено"}}));
}

// The stored file gives veskctl a port but no line settings, and the read must still succeed. The
// first stderr line shows the port opened, so a missing rate in the store must not stop the open.
TEST_F(VeskE2eTest, StoreWithOnlyThePortStillOpensAt115200) {
  StartSim();
  // The desktop tool has stored its port choice and nothing else.
  std::ofstream(m_folder.Path() + "/veskConfig/HKEY_LOCAL_MACHINE.reg")
      << "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrelo\\veskConfig]\r\n"
         "\"lastComPort\"=hex(1):43,4f,4d,31,00,00,00,00\r\n";
  const auto r = Ctl({"read"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Lines(r.err)[0], "Порт COM1 открыт");
}

// CtlOnDevice passes the simulator's device path with -p, so the open line names that path rather
// than COM1. With --trace each request and answer is echoed as a hex line between the status
// texts.
TEST_F(VeskE2eTest, ReadAsTextWithTrace) {
  StartSim();
  const auto r = CtlOnDevice({"--trace", "read"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "Серийный номер: 100000001\nMAC-адрес: 00:1b:c5:0c:60:00:00:01\nРежим работы: координатор\n"
            "Версия ПО: 1.4.2.17\nВерсия АП: 12\nТип: VESK M-2.04.1.001\nPAN ID: 1a2b\nКаналы: 1-16\n"
            "Скорость: 115200\nЧетность: нет\nСтоповых бит: 1\nБит данных: 8\nТаймаут: 10\n");
  const auto lines = Lines(r.err);
  ASSERT_GE(lines.size(), 5u);
  // The trace writes the line settings before the open line, which is why the open text sits at
  // index 1 here and not at 0.
  EXPECT_EQ(lines[0], "# 115200 8N1");  // the line settings at open
  EXPECT_EQ(lines[1], "Порт " + m_sim->Device() + " открыт");
  EXPECT_EQ(lines[2], "чтение серийного номера");
  EXPECT_EQ(lines[3], "> 3C 0A 00 0A 3E");
  EXPECT_EQ(lines[4], "< 3C 4A 09 31 30 30 30 30 30 30 30 31 73 3E");
  EXPECT_EQ(lines.back(), "чтение параметров завершено");
}

// One group of settings written by veskctl, with the stderr texts it produces and the state-file
// value at the JSON pointer `key` before and after the save.
struct WriteCase {
  std::vector<std::string> args;
  std::string planText;  // the write plan's text of the group
  std::string setText;   // the set command's text
  std::string key;       // what changes in the state file
  json before, after;
};

// Each group is written twice: first to a modem whose save fails, then to one whose save works.
TEST_F(VeskE2eTest, WriteOfEachGroupReachesTheEepromOnlyWithTheSave) {
  const WriteCase cases[] = {
      {{"--pan-id", "00ab"}, "запись PAN ID", "установка PAN ID", "/panId", "1a2b", "00ab"},
      {{"--channels", "1,3,5-8"}, "запись списка каналов", "запись списка каналов", "/channelMask", 134215680, 501760},
      {{"--uart-timeout", "100", "--uart-parity", "even"},
       "запись настроек порта",
       "установка параметров порта",
       "/uart",
       json::parse(R"({"baudCode":128,"dataBitsCode":1,"parityCode":1,"stopBitsCode":1,"timeoutMs":10})"),
       json::parse(R"({"baudCode":128,"dataBitsCode":1,"parityCode":2,"stopBitsCode":1,"timeoutMs":100})")},
  };
  for (const auto& c : cases) {
    // The order matters: the state file stays in the folder across simulator restarts, so the
    // failing run must come first for `before` to still be the stored value.
    for (const bool saveWorks : {false, true}) {
      // The old simulator is destroyed before the next starts, since a second simulator on the COM
      // name of a running one is refused.
      m_sim.reset();
      StartSim(saveWorks ? std::vector<std::string>{} : std::vector<std::string>{"--save-fails"});
      std::vector<std::string> args{"write"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const auto r = Ctl(args);
      const auto pointer = json::json_pointer(c.key);
      // A working save shows the plan text, the set text and both save texts; texts equal to the
      // one before them are shown once by Join, as on stderr.
      if (saveWorks) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Lines(r.err), Join({{"Порт COM1 открыт"},
                                      READ_TEXTS,
                                      {c.planText, c.setText, "сохранение в EEPROM", "сохранение настроек",
                                       "запись параметров завершена"}}));
        EXPECT_EQ(StateFile()[pointer], c.after) << c.key;
      } else {
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(Lines(r.err).back(), "ошибка при сохранении настроек");
        EXPECT_EQ(StateFile()[pointer], c.before) << c.key;
      }
    }
  }
}

// Each interface option is given alone, and only its own code in the state file may change; the
// others must keep the values read from a fresh modem.
TEST_F(VeskE2eTest, EachInterfaceFieldAloneIsWritten) {
  const json read = json::parse(R"({"baudCode":128,"dataBitsCode":1,"parityCode":1,"stopBitsCode":1,"timeoutMs":10})");
  const struct {
    std::vector<std::string> args;
    std::string key;  // the one code of the state file that changes
    int code;
  } cases[] = {
      {{"--uart-baud", "9600"}, "baudCode", 8},    {{"--uart-data-bits", "9"}, "dataBitsCode", 2},
      {{"--uart-parity", "odd"}, "parityCode", 4}, {{"--uart-stop-bits", "2"}, "stopBitsCode", 2},
      {{"--uart-timeout", "11"}, "timeoutMs", 11},
  };
  for (const auto& c : cases) {
    m_sim.reset();
    // Removing the state file before the restart gives every case the same starting values, so one
    // case's change cannot leak into the next.
    std::filesystem::remove(m_folder.Path() + "/veskConfig/vesksim/modem-com1.json");  // a modem as it left the works
    StartSim();
    std::vector<std::string> args{"write", "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Ctl(args);
    EXPECT_EQ(r.exitCode, 0) << c.key << "\n" << r.err;
    // at(0) throws if veskctl printed no contract object, which fails the test instead of reading
    // past the end.
    const json j = ContractObjects(r.out).at(0);
    EXPECT_EQ(j["changed"], true) << c.key;
    EXPECT_TRUE(j["changes"].contains("uart")) << c.key;
    // The expected uart block is the fresh modem's block with just the case's key replaced.
    json after = read;
    after[c.key] = c.code;
    EXPECT_EQ(StateFile()["uart"], after) << c.key;
  }
}

// The profile is veskctl's own read output with three fields changed, so every other field in it
// matches the modem and the write must change only those three.
TEST_F(VeskE2eTest, ProfileWrittenAndReadBack) {
  StartSim();
  const auto first = Ctl({"read", "--json"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  json profile = json::parse(first.out);
  profile["panId"] = "4321";
  profile["channels"] = {11, 12};
  profile["uart"]["timeoutMs"] = 200;
  const std::string path = m_folder.Path() + "/profile.json";
  std::ofstream(path) << profile.dump();

  const auto write = Ctl({"write", "--profile", path});
  ASSERT_EQ(write.exitCode, 0) << write.err;
  const auto again = Ctl({"read", "--json"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  const json back = json::parse(again.out);
  EXPECT_EQ(back["panId"], "4321");
  EXPECT_EQ(back["channels"], json::parse("[11,12]"));
  EXPECT_EQ(back["uart"]["timeoutMs"], 200);
  // The rate was not edited in the profile, so it must read back unchanged.
  EXPECT_EQ(back["uart"]["baud"], 115200);
}

// After the modem moves to 9600, a read at the default 115200 gets no answer at all. The same read
// succeeds once -b names the new rate.
TEST_F(VeskE2eTest, NewInterfaceRateMakesTheModemDeafToTheOldOne) {
  StartSim();
  const auto write = Ctl({"write", "--uart-baud", "9600"});
  ASSERT_EQ(write.exitCode, 0) << write.err;
  EXPECT_EQ(StateFile()["uart"]["baudCode"], 8);
  const auto deaf = Ctl({"read"});
  EXPECT_EQ(deaf.exitCode, 1);
  const auto lines = Lines(deaf.err);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "таймаут ожидания ответа...");
  EXPECT_EQ(lines[lines.size() - 2], "ошибка чтения: нет ответа на команду чтения серийного номера");
  // The last line is a hint that begins with the line settings tried; only that prefix is checked
  // because the rest of the hint may vary.
  EXPECT_EQ(lines.back().rfind("ничего не пришло в ответ на 115200 8N1", 0), 0u) << lines.back();
  const auto heard = Ctl({"-b", "9600", "read", "--json"});
  ASSERT_EQ(heard.exitCode, 0) << heard.err;
  EXPECT_EQ(json::parse(heard.out)["uart"]["baud"], 9600);
}

// Unlike read, net-state reports all its values in one fixed stderr sequence; the expected port is
// the device path because -p named it.
TEST_F(VeskE2eTest, NetworkState) {
  StartSim();
  const auto r = CtlOnDevice({"net-state", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  json expected = json::parse(R"({"schema": 1, "command": "net-state", "ok": true,
    "currentChannel": 11, "networkStatus": "координатор, сеть сформирована", "networkStatusCode": 9,
    "networkAddress": "0000", "parentAddress": "ffff", "parentMac": "ff:ff:ff:ff:ff:ff:ff:ff",
    "coordinatorMac": "00:1b:c5:0c:60:00:00:01", "neighbourCount": 3, "blackList": ["1234", "0005"]})");
  expected["port"] = m_sim->Device();
  EXPECT_EQ(json::parse(r.out), expected);
  EXPECT_EQ(Lines(r.err), (std::vector<std::string>{"Порт " + m_sim->Device() + " открыт", "чтение текущего канала",
                                                    "чтение текущего статуса", "чтение текущего адреса",
                                                    "чтение адреса родителя", "чтение MAC-адреса родителя",
                                                    "чтение MAC-адреса координатора", "чтение количества соседей",
                                                    "чтение black листа", "чтение параметров завершено"}));
}

// One modem's life in a single test: a table of 25, the removal of one router, a refused removal
// of an unknown one, then a cleared table.
TEST_F(VeskE2eTest, TableOfTwentyFiveRoutersThenExclusion) {
  StartSim({"--routers", "25"});
  const auto r = Ctl({"table", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json routers = json::parse(r.out)["routers"];
  ASSERT_EQ(routers.size(), 25u);
  EXPECT_EQ(routers[0], json::parse(R"J({"serialNumber":"200000001","macAddress":"00:1b:c5:0c:61:00:00:01",
    "networkAddress":"0001","parentAddress":"0000","status":"общий сброс (не детализированная причина)",
    "statusCode":0})J"));
  EXPECT_EQ(routers[24], json::parse(R"J({"serialNumber":"200000025","macAddress":"00:1b:c5:0c:61:00:00:19",
    "networkAddress":"0019","parentAddress":"0005","status":"общий сброс (не детализированная причина)",
    "statusCode":0})J"));
  EXPECT_EQ(Lines(r.err), (std::vector<std::string>{"Порт COM1 открыт", "выдача команды INFO TABLE",
                                                    "чтение INFO TABLE завершено", "чтение параметров завершено"}));

  const auto exclude = Ctl({"exclude", "200000002"});
  EXPECT_EQ(exclude.exitCode, 0) << exclude.err;
  EXPECT_EQ(Lines(exclude.err), (std::vector<std::string>{"Порт COM1 открыт", "выдача команды LEAVE NET",
                                                          "указание исключить модем принято",
                                                          "указание исключить модем обработано, модем исключен"}));
  const auto after = Ctl({"table", "--json"});
  ASSERT_EQ(after.exitCode, 0) << after.err;
  const json left = json::parse(after.out)["routers"];
  ASSERT_EQ(left.size(), 24u);
  // Removing 200000002, the second entry, moves 200000003 into index 1, so the table keeps its
  // order after the removal.
  EXPECT_EQ(left[1]["serialNumber"], "200000003");

  const auto unknown = Ctl({"exclude", "299999999"});
  EXPECT_EQ(unknown.exitCode, 1);
  // A serial number absent from the table is refused with exit 1 and the modem's reason as the
  // last line.
  EXPECT_EQ(Lines(unknown.err).back(), "указание исключить модем не принято, роутер не найден в таблице");

  const auto clear = Ctl({"table-clear"});
  EXPECT_EQ(clear.exitCode, 0) << clear.err;
  EXPECT_EQ(Lines(clear.err).back(), "таблица очищена");
  const auto empty = Ctl({"table", "--json"});
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(json::parse(empty.out),
            json::parse(R"({"schema":1,"command":"table","ok":true,"port":"COM1","routers":[]})"));
}

// stdout is compared as exact text, so key order and compact form are part of the contract here,
// each object ending in one newline. The last stderr line must equal the object's text field.
TEST_F(VeskE2eTest, BridgeOnAndOff) {
  StartSim();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  };
  const Case cases[] = {
      {{"bridge-on", "100000001", "200000001", "--json"},
       0,
       R"({"command":"bridge-on","ok":true,"port":"COM1","result":1,"schema":1,)"
       R"("text":"команда выполнена успешно, режим моста включен"})"},
      {{"bridge-off", "100000001", "--json"},
       0,
       R"({"command":"bridge-off","ok":true,"port":"COM1","result":2,"schema":1,)"
       R"("text":"команда выполнена успешно, режим моста выключен"})"},
      {{"bridge-on", "100000001", "299999999", "--json"},
       1,
       R"({"command":"bridge-on","error":{"code":"refused","exit":1,)"
       R"("text":"указанный роутер отсутствует в таблице адресов"},"ok":false,"port":"COM1","result":128,"schema":1,)"
       R"("text":"указанный роутер отсутствует в таблице адресов"})"},
  };
  for (const auto& c : cases) {
    const auto r = Ctl(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.out, c.out + "\n");
    EXPECT_EQ(Lines(r.err), (std::vector<std::string>{"Порт COM1 открыт", "выдача команды BRIDGE",
                                                      json::parse(c.out)["text"].get<std::string>()}));
  }
}

// The same command against a simulator started with --net-start-result 0 must turn into a failure
// with exit 1 and the coordinator's refusal text.
TEST_F(VeskE2eTest, NetStart) {
  StartSim();
  const auto done = Ctl({"net-start"});
  EXPECT_EQ(done.exitCode, 0) << done.err;
  EXPECT_EQ(Lines(done.err),
            (std::vector<std::string>{"Порт COM1 открыт", "выдача команды NET START", "команда выполнена успешно"}));
  m_sim.reset();
  StartSim({"--net-start-result", "0"});
  const auto refused = Ctl({"net-start"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(Lines(refused.err).back(), "ошибка выполнения, координатор не выполнил команду NET START");
}

// The simulator sends one event every 100 ms, taking turns between the two kinds; --count 2 ends
// the monitor after two rows, each on its own stdout line.
TEST_F(VeskE2eTest, MonitorPrintsOneRowPerEvent) {
  StartSim({"--event-every-ms", "100", "--event", "start:16", "--event", "error:8"});
  const auto r = Ctl({"monitor", "--count", "2", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  // The text form carries a zero before the three millisecond digits, which the comparison below
  // skips.
  const std::regex timeText(R"(\d\d-\d\d-\d\d \d\d\.\d\d\.\d\d\.0\d\d\d)");
  const std::regex time(R"(20\d\d-\d\d-\d\dT\d\d:\d\d:\d\d\.\d\d\d[+-]\d\d:\d\d)");
  json rows[2] = {json::parse(lines[0]), json::parse(lines[1])};
  for (auto& row : rows) {
    EXPECT_TRUE(std::regex_match(row["timeText"].get<std::string>(), timeText)) << row;
    EXPECT_TRUE(std::regex_match(row["time"].get<std::string>(), time)) << row;
    // The two times are one: 05-03-13 14.07.09.0042 is 2013-03-05T14:07:09.042.
    const std::string t = row["time"], text = row["timeText"];
    // For time 2013-03-05T14:07:09.042 the pieces at 8, 5 and 2 give 05-03-13, the first eight
    // characters of the text form.
    EXPECT_EQ(text.substr(0, 8), t.substr(8, 2) + "-" + t.substr(5, 2) + "-" + t.substr(2, 2)) << row;
    EXPECT_EQ(text.substr(9, 8), t.substr(11, 2) + "." + t.substr(14, 2) + "." + t.substr(17, 2)) << row;
    // Text characters 19 to 21 are the milliseconds after the extra zero at 18; in the time they
    // start at 20, after the dot.
    EXPECT_EQ(text.substr(19, 3), t.substr(20, 3)) << row;
    // Once the two times are checked they are removed, so the rest of each row can be compared as
    // a whole.
    row.erase("time");
    row.erase("timeText");
  }
  // The first row is whichever event came first after the port opened; they alternate.
  const json start = {{"schema", 1},      {"command", "monitor"},
                      {"ok", true},       {"port", "COM1"},
                      {"event", "Start"}, {"kind", "start"},
                      {"code", 16},       {"description", "перезапуск при контроле сетевой активности"}};
  const json error = {
      {"schema", 1},      {"command", "monitor"}, {"ok", true}, {"port", "COM1"},
      {"event", "Error"}, {"kind", "error"},      {"code", 8},  {"description", "нет ответа от координатора"}};
  EXPECT_TRUE((rows[0] == start && rows[1] == error) || (rows[0] == error && rows[1] == start)) << lines[0] << lines[1];
  EXPECT_EQ(Lines(r.err), (std::vector<std::string>{"Порт COM1 открыт", "мониторинг"}));
}

// The monitor must end on its own after half a second with exit 0 and no rows, as the simulator
// sends no events by default.
TEST_F(VeskE2eTest, MonitorEndsAfterItsSeconds) {
  StartSim();
  const auto r = Ctl({"monitor", "--seconds", "0.5"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

// The serial number is answered and the MAC request is not: index 2 is the MAC text because index
// 0 is the open line and index 1 the serial number text.
TEST_F(VeskE2eTest, CommandTheModemDoesNotAnswer) {
  StartSim({"--silent", "0x09"});
  const auto r = Ctl({"read", "--json"});
  EXPECT_EQ(r.exitCode, 1);
  const auto lines = Lines(r.err);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "чтение MAC-адреса");
  EXPECT_EQ(lines[lines.size() - 2], "таймаут ожидания ответа...");
  EXPECT_EQ(lines.back(), "ошибка чтения: нет ответа на команду чтения MAC-адреса");
  // JSON is still printed on failure: the values read before the silent command are filled and all
  // later ones are null.
  const json j = json::parse(r.out);
  EXPECT_EQ(j["serialNumber"], "100000001");
  EXPECT_TRUE(j["macAddress"].is_null());
  EXPECT_TRUE(j["panId"].is_null());

  // --quiet leaves only the final failure line on stderr, with no open line and no time-out line.
  const auto quiet = Ctl({"--quiet", "read"});
  EXPECT_EQ(quiet.exitCode, 1);
  EXPECT_EQ(quiet.err, "ошибка чтения: нет ответа на команду чтения MAC-адреса\n");
}

TEST_F(VeskE2eTest, ModemInARebootLoopEndsARead) {
  // DEVICE START every 500 ms and no answer: each event restarts the wait's clock, but the
  // wait still ends on its time-out path (after at most twice its time-out).
  StartSim({"--silent", "0x0A", "--event-every-ms", "500"});
  const auto r = Ctl({"read"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const auto lines = Lines(r.err);
  ASSERT_GE(lines.size(), 2u) << r.err;
  EXPECT_EQ(lines[lines.size() - 2], "таймаут ожидания ответа...");
  EXPECT_EQ(lines.back(), "ошибка чтения: нет ответа на команду чтения серийного номера");
}

// A COM name with no link and a path that does not exist both fail at the open with exit 3 and
// nothing on stdout. The second line is a reason whose wording is not fixed, so only its presence
// is checked.
TEST_F(VeskE2eTest, PortThatDoesNotExist) {
  for (const std::string port : {"COM9", "/dev/nonexistent-vesk-port"}) {
    const auto r = Ctl({"-p", port, "read"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "");
    const auto lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines[0], "Невозможно открыть порт " + port + " / ошибка");
    EXPECT_FALSE(lines[1].empty());
  }
}

// Each invalid value must be rejected with exit 2 before the port is used.
TEST_F(VeskE2eTest, InvalidValueSendsNothing) {
  StartSim();
  const std::vector<std::string> invalid[] = {
      {"write", "--pan-id", "12345"}, {"write", "--channels", "0"}, {"bridge-on", "1", "2"}, {"exclude", "123"}};
  for (const auto& args : invalid) {
    const auto r = Ctl(args);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_EQ(r.out, "");
  }
  // A read afterwards is the first thing the modem hears.
  const auto read = Ctl({"read"});
  EXPECT_EQ(read.exitCode, 0);
  const auto log = Lines(m_sim->Log());
  // The simulator logs each request it receives with a "< " prefix.
  std::vector<std::string> requests;
  for (const auto& line : log)
    if (line.rfind("< ", 0) == 0) requests.push_back(line);
  // Exactly the eight requests of one read, starting with the serial number request seen in the
  // trace test, show that none of the rejected commands reached the modem.
  ASSERT_EQ(requests.size(), 8u) << m_sim->Log();
  EXPECT_EQ(requests[0], "< 3C 0A 00 0A 3E");
}

// Other entries may be listed beside the simulator's, so the test only looks for the one expected
// entry.
TEST_F(VeskE2eTest, PortsListsTheVirtualModem) {
  StartSim({"--com", "7"});
  EXPECT_EQ(m_sim->ComName(), "COM7");
  const auto r = Ctl({"ports", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json ports = json::parse(r.out)["ports"];
  const json expected = {
      {"name", "COM7"}, {"device", m_sim->Device()}, {"present", true}, {"byId", nullptr}, {"usb", nullptr}};
  EXPECT_NE(std::find(ports.begin(), ports.end(), expected), ports.end()) << r.out;
}

// A clean stop removes the COM link; after it readlink fails with a negative result.
TEST_F(VeskE2eTest, SimRemovesItsLinkAtExit) {
  StartSim();
  const std::string link = m_folder.Path() + "/veskConfig/dosdevices/com1";
  char target[256] = {};
  ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string(target), m_sim->Device());
  EXPECT_EQ(m_sim->Stop(), 0);
  EXPECT_LT(readlink(link.c_str(), target, sizeof target - 1), 0);
}

// Pseudo-terminals of another program, held open until the end.
class OtherPtys {
 public:
  // The masters stay open until the test ends so the device numbers they took cannot be handed to
  // anyone else in the meantime.
  ~OtherPtys() {
    for (const int fd : m_masters) close(fd);
  }
  // Opens pseudo-terminals until one gets `device` (numbers are handed out lowest first), at
  // most `count` of them; true when one did.
  bool TakeDevice(const std::string& device, int count) {
    // Every opened master is kept, even one that did not get `device`, so the lower numbers stay
    // busy and the next opening moves on to higher numbers.
    for (int i = 0; i < count; ++i) {
      const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (master < 0) return false;
      m_masters.push_back(master);
      char name[128] = {};
      // Any failure here returns false at once; the master opened on this turn is already stored
      // and closed by the destructor.
      if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) return false;
      if (device == name) return true;
    }
    return false;
  }
  // True when something was written to one of them.
  bool Received() {
    for (const int fd : m_masters) {
      // A zero poll time-out makes this a check of what has arrived so far; it never waits.
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) return true;
    }
    return false;
  }

 private:
  std::vector<int> m_masters;
};

// Returns the empty string when the link is missing; the zeroed buffer and the size less one keep
// the result null-terminated.
std::string LinkTarget(const std::string& link) {
  char target[256] = {};
  return readlink(link.c_str(), target, sizeof target - 1) > 0 ? target : "";
}

// The second simulator must fail with exit 1 and leave the first one's link untouched.
TEST_F(VeskE2eTest, SecondSimOnTheComOfARunningOneIsRefused) {
  StartSim({"--com", "3"});
  const std::string link = m_folder.Path() + "/veskConfig/dosdevices/com3";
  const auto second = RunProgram(VESKSIM_PATH, {"--com", "3"}, {"XDG_CONFIG_HOME=" + m_folder.Path()});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, "vesksim: " + link + " already exists and names a device in use; choose another --com\n");
  EXPECT_EQ(LinkTarget(link), m_sim->Device());
}

TEST_F(VeskE2eTest, LinkOfAKilledSimIsTakenOverWhenItsDeviceNumberIsReused) {
  const std::string link = m_folder.Path() + "/veskConfig/dosdevices/com3";
  // The killed modem's number goes to another program's pseudo-terminal: the link it left
  // now leads to a live device that is not a modem.
  OtherPtys others;
  std::string oldDevice;
  // SIGKILL leaves the link behind, unlike the clean stop above; at most five tries are made to
  // catch the freed device number.
  for (int attempt = 0; attempt < 5 && oldDevice.empty(); ++attempt) {
    StartSim({"--com", "3"});
    const std::string device = m_sim->Device();
    m_sim->Stop(SIGKILL);
    ASSERT_EQ(LinkTarget(link), device);
    if (others.TakeDevice(device, 8)) oldDevice = device;  // else a parallel test took the number first
  }
  ASSERT_FALSE(oldDevice.empty());
  // The left-over link leads nowhere: nothing reaches the other program's line.
  const auto stale = Ctl({"-p", "COM3", "write", "--pan-id", "00ab"});
  EXPECT_EQ(stale.exitCode, 3) << stale.err;
  EXPECT_FALSE(others.Received());

  StartSim({"--com", "3"});
  EXPECT_EQ(m_sim->ComName(), "COM3");
  // The old number is still held by the other program, so the new simulator gets another device
  // and must repoint the leftover link to it.
  EXPECT_NE(m_sim->Device(), oldDevice);
  EXPECT_EQ(LinkTarget(link), m_sim->Device());
  const auto r = Ctl({"-p", "COM3", "read", "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["serialNumber"], "100000001");
}

}  // namespace
