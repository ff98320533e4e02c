// veskctl's printed results: the readable text and the JSON keys scripts rely on.
#include <gtest/gtest.h>

#include <sstream>

#include "output_format.h"
#include "port_failure_reason.h"
#include "stream_status_line.h"
#include "tracing_device.h"

namespace {

// The port fields are the modem's codes, not values: baud 8 is 9600, parity 4 is odd, stop bits 2
// is two, data bits 1 is eight, as the expected output shows.
ModemInfo ReadRecord() {
  ModemInfo info;
  info.m_serialNumber = L"100000001";
  info.m_macAddress = L"00:1b:c5:0c:60:00:00:01";
  info.m_softwareVersion = L"1.4.2.17";
  info.m_hardwareVersion = L"12";
  info.m_typeDesignation = L"VESK M-2.04.1.001";
  info.m_deviceMode = DeviceMode::COORDINATOR;
  info.m_panId = 0x00ab;
  // Bits 11, 13, 15, 16, 17 and 18 add up to 2048+8192+32768+65536+131072+262144 = 501760. Bit n
  // is reported as channel n−10, so the channels are 1,3,5,6,7,8, and the text joins 5–8 into a
  // range.
  info.m_channelList = 0x800 | 0x2000 | 0x8000 | 0x10000 | 0x20000 | 0x40000;
  info.m_portBaud = 8;
  info.m_portParity = 4;
  info.m_portStopBits = 2;
  info.m_portDataBits = 1;
  info.m_portTimeout = 10;
  return info;
}

TEST(VeskctlOutputTest, DeviceInfo) {
  const ModemInfo info = ReadRecord();
  // The keys in the dumped JSON come out in alphabetical order, so the expected string lists them
  // that way. panId 0x00ab is written as four lowercase hex digits.
  EXPECT_EQ(
      DeviceInfoJson(info).dump(),
      R"({"channelMask":501760,"channels":[1,3,5,6,7,8],"deviceMode":"coordinator","deviceModeText":"координатор",)"
      R"("hardwareVersion":"12",)"
      R"("lastErrorEvent":null,"lastStartEvent":null,"macAddress":"00:1b:c5:0c:60:00:00:01","panId":"00ab",)"
      R"("serialNumber":"100000001","softwareVersion":"1.4.2.17","typeDesignation":"VESK M-2.04.1.001",)"
      R"("uart":{"baud":9600,"dataBits":8,"parity":"odd","stopBits":2,"timeoutMs":10}})");
  EXPECT_EQ(DeviceInfoText(info),
            "Серийный номер: 100000001\nMAC-адрес: 00:1b:c5:0c:60:00:00:01\nРежим работы: координатор\n"
            "Версия ПО: 1.4.2.17\nВерсия АП: 12\nТип: VESK M-2.04.1.001\nPAN ID: 00ab\nКаналы: 1,3,5-8\n"
            "Скорость: 9600\nЧетность: нечет\nСтоповых бит: 2\nБит данных: 8\nТаймаут: 10\n");
}

TEST(VeskctlOutputTest, ValuesNotObtainedAreNull) {
  // A default ModemInfo with only two fields set: every value that was not obtained must be null
  // in JSON and "-" in the text, never an empty string or zero.
  ModemInfo info;
  info.m_serialNumber = L"100000001";
  info.m_lastErrorEvent = L"неизвестная команда";
  const auto j = DeviceInfoJson(info);
  for (const char* key : {"macAddress", "softwareVersion", "hardwareVersion", "typeDesignation", "deviceMode",
                          "deviceModeText", "panId", "channels", "channelMask", "uart", "lastStartEvent"})
    EXPECT_TRUE(j.at(key).is_null()) << key;
  EXPECT_EQ(j["lastErrorEvent"], "неизвестная команда");
  const std::string text = DeviceInfoText(info);
  // The text keeps a line for a missing value and shows "-" on it.
  EXPECT_NE(text.find("MAC-адрес: -\n"), std::string::npos);
  // An error event that is set gets its own line in the text.
  EXPECT_NE(text.find("Последняя ошибка: неизвестная команда\n"), std::string::npos);
}

// Channel and neighbour count are held as text but written as numbers ("03" → 3). Black-list
// addresses become four hex digits (5 → "0005").
TEST(VeskctlOutputTest, NetworkStateAndTable) {
  ModemInfo info;
  info.m_currentChannel = L"11";
  info.m_networkStatus = L"координатор, сеть сформирована";
  info.m_networkStatusCode = 9;
  info.m_networkAddress = L"0000";
  info.m_parentAddress = L"ffff";
  info.m_parentMac = L"ff:ff:ff:ff:ff:ff:ff:ff";
  info.m_coordinatorMac = L"00:1b:c5:0c:60:00:00:01";
  info.m_neighbourCount = L"03";
  info.m_blackList = {0x1234, 5};
  EXPECT_EQ(NetworkStateJson(info, true).dump(),
            R"({"blackList":["1234","0005"],"coordinatorMac":"00:1b:c5:0c:60:00:00:01","currentChannel":11,)"
            R"("neighbourCount":3,"networkAddress":"0000","networkStatus":"координатор, сеть сформирована",)"
            R"("networkStatusCode":9,"parentAddress":"ffff","parentMac":"ff:ff:ff:ff:ff:ff:ff:ff"})");
  // "---" is the modem's "no value"; a count not read at all is null too.
  ModemInfo none = info;
  // "---", an empty string and a status code of −1 each mean no value, so each becomes null.
  none.m_currentChannel = L"---";
  none.m_neighbourCount = L"";
  none.m_networkStatusCode = -1;
  const auto j = NetworkStateJson(none, true);
  EXPECT_TRUE(j["currentChannel"].is_null());
  EXPECT_TRUE(j["neighbourCount"].is_null());
  EXPECT_TRUE(j["networkStatusCode"].is_null());
  // Any number text converts, so 200 passes unchanged.
  none.m_currentChannel = L"200";
  EXPECT_EQ(NetworkStateJson(none, true)["currentChannel"], 200);
  // With the second argument false the black list was not read, so it is null rather than an empty
  // list.
  EXPECT_TRUE(NetworkStateJson(info, false)["blackList"].is_null());
  EXPECT_NE(NetworkStateText(info, true).find("Черный список: 1234 0005\n"), std::string::npos);

  // Router addresses become four hex digits: 0xab gives "00ab" and 0 gives "0000".
  RouterEntry r;
  r.m_serialNumber = L"200000001";
  r.m_macAddress = L"00:1b:c5:0c:60:00:00:01";
  r.m_networkAddress = 0xab;
  r.m_parentAddress = 0;
  r.m_status = L"неизвестный код";
  r.m_statusCode = 3;
  EXPECT_EQ(RouterTableJson({r}).dump(),
            R"({"routers":[{"macAddress":"00:1b:c5:0c:60:00:00:01","networkAddress":"00ab","parentAddress":"0000",)"
            R"("serialNumber":"200000001","status":"неизвестный код","statusCode":3}]})");
  // The columns are padded to the width of their headers, not to the width of their values.
  EXPECT_EQ(RouterTableText({r}),
            "Роутер [SN]  MAC                      Роутер [DID]  Родитель [PID]  Статус\n"
            "200000001    00:1b:c5:0c:60:00:00:01  00ab          0000            неизвестный код\n");
}

TEST(VeskctlOutputTest, BridgeResults) {
  // Only codes 1, 2, 4 and 128 have texts of their own. Any other code, such as 3 or 255, gets the
  // shared unknown-result text, and the number is still reported.
  const std::pair<int, const char*> cases[] = {
      {1, "команда выполнена успешно, режим моста включен"},   {2, "команда выполнена успешно, режим моста выключен"},
      {4, "команда не может быть выполнена в текущий момент"}, {128, "указанный роутер отсутствует в таблице адресов"},
      {3, "неизвестный результат выполнения команды"},         {255, "неизвестный результат выполнения команды"}};
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(BridgeResultJson(code)["result"], code);
    EXPECT_EQ(BridgeResultJson(code)["text"], text);
  }
}

TEST(VeskctlOutputTest, EventsAndPorts) {
  // The text shows the milliseconds with four digits (42 → 0042) and a two-digit year. The JSON
  // time is ISO with three digits (.042), and the offset in minutes becomes hours and minutes: 240
  // → +04:00.
  const EventRecord start{LocalTime{2013, 3, 5, 14, 7, 9, 42}, EventKind::DEVICE_START, 16};
  EXPECT_EQ(EventText(start), "05-03-13 14.07.09.0042  Start  перезапуск при контроле сетевой активности\n");
  EXPECT_EQ(EventJson(start, 240).dump(),
            R"({"code":16,"description":"перезапуск при контроле сетевой активности","event":"Start","kind":"start",)"
            R"("time":"2013-03-05T14:07:09.042+04:00","timeText":"05-03-13 14.07.09.0042"})");
  const EventRecord error{LocalTime{2026, 12, 15, 5, 17, 1, 323}, EventKind::DEVICE_ERROR, 8};
  // A negative offset keeps its sign with the minutes: −150 → −02:30.
  const auto j = EventJson(error, -150);
  EXPECT_EQ(j["time"], "2026-12-15T05:17:01.323-02:30");
  EXPECT_EQ(j["kind"], "error");
  EXPECT_EQ(j["code"], 8);
  EXPECT_EQ(j["description"], "нет ответа от координатора");
  // A code without a text of its own is still reported as its byte.
  EXPECT_EQ(EventJson({LocalTime{2026, 1, 2, 3, 4, 5, 6}, EventKind::DEVICE_START, 200}, 0)["code"], 200);

  // Each listing pairs the device, its name and whether it is present (present when not given)
  // with its by-id link and USB details. The text pads the name to eight columns. A port that is
  // not present is marked as not connected. A USB port shows vendor:product, its names, SN and
  // serial, then the by-id path.
  const std::vector<PortListing> ports = {{{"/dev/pts/3", L"COM1"}, {}},
                                          {{"/dev/ttyUSB7", L"COM2", false}, {}},  // the adapter pulled
                                          {{"/dev/ttyUSB0", L"COM12"},
                                           {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3JQ5-if00-port0",
                                            UsbDetails{"0403", "6001", "FTDI", "FT232R USB UART", "A10K3JQ5"}}}};
  EXPECT_EQ(PortsText(ports),
            "COM1    /dev/pts/3\n"
            "COM2    /dev/ttyUSB7  не подключено\n"
            "COM12   /dev/ttyUSB0  0403:6001 FTDI FT232R USB UART SN A10K3JQ5  "
            "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3JQ5-if00-port0\n");
  // Absent by-id and USB details are null in JSON, and "present" is always written.
  EXPECT_EQ(
      PortsJson(ports).dump(),
      R"({"ports":[{"byId":null,"device":"/dev/pts/3","name":"COM1","present":true,"usb":null},)"
      R"({"byId":null,"device":"/dev/ttyUSB7","name":"COM2","present":false,"usb":null},)"
      R"({"byId":"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3JQ5-if00-port0","device":"/dev/ttyUSB0",)"
      R"("name":"COM12","present":true,"usb":{"manufacturer":"FTDI","product":"FT232R USB UART","productId":"6001",)"
      R"("serialNumber":"A10K3JQ5","vendorId":"0403"}}]})");
}

TEST(VeskctlOutputTest, LineSettingsAndTheirOptions) {
  struct Case {
    LineSettings line;
    const char* text;
    const char* options;
  };
  // The text joins rate, data bits, parity letter and stop bits. The options always give -b, and
  // add parity, data bits or stop bits only when they differ from none, 8 and 1.
  const Case cases[] = {
      {{115200, Parity::NONE, 8, StopBits::ONE}, "115200 8N1", "-b 115200"},
      {{9600, Parity::EVEN, 8, StopBits::ONE}, "9600 8E1", "-b 9600 --parity even"},
      {{1200, Parity::ODD, 9, StopBits::TWO}, "1200 9O2", "-b 1200 --parity odd --data-bits 9 --stop-bits 2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineSettingsText(c.line), c.text);
    EXPECT_EQ(LineOptions(c.line), c.options);
  }
  EXPECT_EQ(LineSettingsJson(cases[1].line).dump(), R"({"baud":9600,"dataBits":8,"parity":"even","stopBits":1})");
}

// A text equal to the one just shown is skipped, but going back to an earlier text prints it
// again. ShowFailure prints nothing more when its last text is already on screen.
TEST(VeskctlOutputTest, StatusLinePrintsEachNewTextOnce) {
  std::ostringstream err;
  CtlLog log(err);
  StreamStatusLine status(log, false);
  for (const wchar_t* text : {L"чтение PAN ID", L"ожидание ответа 99 %", L"ожидание ответа 99 %", L"чтение PAN ID"})
    status.SetText(text);
  status.ShowFailure();
  EXPECT_EQ(err.str(), "чтение PAN ID\nожидание ответа 99 %\nчтение PAN ID\n");

  std::ostringstream quietErr;
  CtlLog quietLog(quietErr);
  // In quiet mode SetText and Note write nothing. ShowFailure writes only the last text, after the
  // prefix.
  StreamStatusLine quiet(quietLog, true, "COM3: ");
  quiet.SetText(L"чтение PAN ID");
  quiet.SetText(L"ошибка чтения: нет ответа на команду чтения PAN ID");
  EXPECT_EQ(quietErr.str(), "");
  quiet.Note("ничего не пришло в ответ ...");
  EXPECT_EQ(quietErr.str(), "");
  quiet.ShowFailure();
  EXPECT_EQ(quietErr.str(), "COM3: ошибка чтения: нет ответа на команду чтения PAN ID\n");
}

// A device that plays back bytes, for the trace.
class PlaybackDevice : public SerialDevice {
 public:
  // Each entry is one read: a byte value, or a negative number for a read that returns nothing.
  // The reads go on after that, and past the end every read returns nothing.
  explicit PlaybackDevice(std::vector<int> bytes) : m_bytes(std::move(bytes)) {}
  bool Open(const std::string&, const LineSettings&) override { return true; }
  // A fixed text, so the test can show that the wrapper passes the inner device's error through
  // unchanged.
  std::string LastOpenError() const override { return "x"; }
  void Close() override {}
  bool IsOpen() const override { return true; }
  uint32_t ClearErrors() override { return 0; }
  int ReadByte(uint8_t* byte) override {
    if (m_next >= m_bytes.size()) return 0;
    const int b = m_bytes[m_next++];
    if (b < 0) return 0;  // an idle read
    *byte = static_cast<uint8_t>(b);
    return 1;
  }
  size_t Write(const uint8_t*, size_t length) override { return length; }

 private:
  std::vector<int> m_bytes;
  size_t m_next = 0;
};

TEST(VeskctlOutputTest, TraceShowsFramesBothWays) {
  std::string err;
  // The tracer wraps the playback device and hands each finished trace line to the callback.
  TracingDevice device(std::make_unique<PlaybackDevice>(std::vector<int>{
                           0x00, 0xFF, 0x3C, 0x4D, 0x01, 0x10, 0x5C, 0x3E,        // noise, DEVICE START
                           0x3C, 0x48, 0x01, 0x00, 0x49, 0x3E, 0x3C, 0x4A, -1}),  // answer, a cut frame
                       [&](const std::string& line) { err += line + "\n"; });
  ASSERT_TRUE(device.Open("/dev/ttyUSB0", LineSettings{9600, Parity::EVEN, 8, StopBits::ONE}));
  const uint8_t request[] = {0x3C, 0x08, 0x00, 0x08, 0x3E};
  device.Write(request, sizeof request);
  uint8_t byte;
  // The loop stops at the −1 entry, which comes after the cut frame, so the tracer has to flush a
  // frame that never closed.
  while (device.ReadByte(&byte) == 1) {
  }
  // Opening logs the line settings after "#" and each write gets one ">" line. Received bytes are
  // grouped: noise before a start byte 3C is its own line, each frame from 3C to 3E is a line, and
  // a cut frame is flushed at the idle read.
  EXPECT_EQ(err, "# 9600 8E1\n> 3C 08 00 08 3E\n< 00 FF\n< 3C 4D 01 10 5C 3E\n< 3C 48 01 00 49 3E\n< 3C 4A\n");
  // All 16 real bytes are counted, noise included, but only the two closed frames count as frames.
  EXPECT_EQ(device.BytesReceived(), 16u);
  EXPECT_EQ(device.FramesReceived(), 2u);
  EXPECT_EQ(device.LastOpenError(), "x");
}

}  // namespace

namespace {

// The reason after "Невозможно открыть порт ... / ошибка": the port, the device behind it, the
// system's reason and the hint that fits; on a line that names its port already, without it.
TEST(VeskctlOutputTest, PortFailureReasonsWithHints) {
  // device is the path behind the port when it is known; group is the owner group used in the
  // permission hint; namePort says whether the reason must begin with the port.
  struct Case {
    const wchar_t* port;
    SerialOpenFailure failure;
    std::optional<std::string> device;
    std::string group;
    bool namePort;
    std::string reason;
  };
  const SerialOpenFailure denied{SerialErrorKind::AccessDenied, "Permission denied"};
  // The device is added in parentheses only when it differs from the port (/dev/ttyS4 is not
  // repeated). Group "uucp" is named in the hint and "root" gets the udev hint instead. An empty
  // system text becomes "система не назвала причину". The reason of an absent device is returned
  // as it is.
  const Case cases[] = {
      {L"COM3", denied, std::nullopt, "", true,
       "COM3: Permission denied (добавьте пользователя в группу dialout: sudo usermod -aG dialout $USER, затем "
       "войдите в систему заново)"},
      {L"COM3",
       {SerialErrorKind::Busy, "the port is in use by another program"},
       std::nullopt,
       "",
       true,
       "COM3: the port is in use by another program (закройте программу, которая его занимает, например "
       "veskConfig)"},
      {L"COM9",
       {SerialErrorKind::NotFound, "no serial device is known by this name"},
       std::nullopt,
       "",
       true,
       "COM9: no serial device is known by this name (veskctl ports: список известных портов)"},
      {L"/dev/x",
       {SerialErrorKind::System, "Input/output error"},
       std::nullopt,
       "",
       true,
       "/dev/x: Input/output error"},
      {L"COM3", {SerialErrorKind::System, ""}, std::nullopt, "", true, "COM3: система не назвала причину"},
      // The device behind the COM name, and the hint that fits it.
      {L"COM3", denied, "/dev/ttyUSB0", "uucp", true,
       "COM3 (/dev/ttyUSB0): Permission denied (добавьте пользователя в группу uucp: sudo usermod -aG uucp $USER, "
       "затем войдите в систему заново)"},
      {L"/dev/ttyS4", denied, "/dev/ttyS4", "root", true,
       "/dev/ttyS4: Permission denied (устройство принадлежит только root: правило udev должно отдать его группе, "
       "например dialout)"},
      {L"COM4",
       {SerialErrorKind::NotSupported, "Inappropriate ioctl for device"},
       "/dev/null",
       "",
       true,
       "COM4 (/dev/null): Inappropriate ioctl for device (это не последовательное устройство)"},
      {L"COM4",
       {SerialErrorKind::NotSupported, "Invalid argument"},
       std::nullopt,
       "",
       true,
       "COM4: Invalid argument (устройство не принимает эти настройки линии)"},
      {L"tcp://box:4001",
       {SerialErrorKind::HostUnknown, "Name or service not known"},
       std::nullopt,
       "",
       true,
       "tcp://box:4001: Name or service not known (проверьте имя сервера или укажите его адрес)"},
      {L"tcp://box:4001",
       {SerialErrorKind::Unreachable, "Connection refused"},
       std::nullopt,
       "",
       true,
       "tcp://box:4001: Connection refused (запущен ли сервер последовательных портов и слушает ли он этот порт? нет "
       "ли между ними межсетевого экрана?)"},
      {L"rfc2217://box:2217",
       {SerialErrorKind::NoLineControl, "x"},
       std::nullopt,
       "",
       true,
       "rfc2217://box:2217: x (tcp://ХОСТ:ПОРТ открывает его как простой поток с настройками линии самого сервера)"},
      // A line that starts with its port ("COM3: ") names the device alone, or nothing.
      {L"COM3", denied, "/dev/ttyUSB0", "dialout", false,
       "/dev/ttyUSB0: Permission denied (добавьте пользователя в группу dialout: sudo usermod -aG dialout $USER, "
       "затем войдите в систему заново)"},
      {L"COM99",
       {SerialErrorKind::NotFound, "no serial device is known by this name"},
       std::nullopt,
       "",
       false,
       "no serial device is known by this name (veskctl ports: список известных портов)"},
      {L"/dev/ttyS4",
       {SerialErrorKind::Busy, "busy"},
       "/dev/ttyS4",
       "",
       false,
       "busy (закройте программу, которая его занимает, например veskConfig)"},
      // The reason of a device not there names the port and the device itself.
      {L"COM1",
       {SerialErrorKind::Absent, "устройство COM1 (/dev/ttyUSB7) не подключено"},
       "/dev/ttyUSB7",
       "",
       true,
       "устройство COM1 (/dev/ttyUSB7) не подключено"},
  };
  // The expected reason is also streamed as the failure message, so a mismatch shows which case it
  // was.
  for (const Case& c : cases)
    EXPECT_EQ(PortFailureReason(c.port, c.failure, c.device, c.group, c.namePort), c.reason) << c.reason;
}

}  // namespace
