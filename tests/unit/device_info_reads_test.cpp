// The device information read on the scripted modem and the virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "client_fixture.h"
#include "modem/modem_texts.h"
#include "protocol/code_texts.h"
#include "protocol/frame.h"
#include "protocol/protocol_texts.h"

namespace {

namespace texts = modem_texts;
using Bytes = std::vector<uint8_t>;
using Read = int (ModemClient::*)();

// One read of the sequence: its request, status and no-answer texts, and a healthy answer.
struct ReadStep {
  // Shown through SCOPED_TRACE and failure messages, so a failing iteration names its step.
  const char* name;
  // Pointer to member, called as (client->*read)() so one loop body can drive every read.
  Read read;
  // The request frame as Hex() formats it, two hex digits per byte with single spaces between;
  // RequestCode parses this layout.
  const char* requestHex;
  const wchar_t* statusText;
  const wchar_t* noAnswerText;
  // A payload the decoder accepts, used as the scripted answer whenever a step should succeed.
  Bytes payload;
};

// The vector is built once as a function-local static. Its order is the order ReadDeviceInfo sends
// requests, and ReadsEverythingInOrder checks index i against the i-th write.
// ExpectDeviceMembersReset thresholds and DecodeCase::step are indexes into it, so reordering
// steps means updating both.
const std::vector<ReadStep>& Steps() {
  static const std::vector<ReadStep> steps = {
      {"SerialNumber",
       &ModemClient::ReadSerialNumber,
       "3C 0A 00 0A 3E",
       texts::READ_SERIAL_NUMBER,
       texts::READ_SERIAL_NUMBER_NO_ANSWER,
       {'V', 'M', '1', '2', '3', '4', '5', '6', '7'}},
      {"MacAddress",
       &ModemClient::ReadMacAddress,
       "3C 09 00 09 3E",
       texts::READ_MAC_ADDRESS,
       texts::READ_MAC_ADDRESS_NO_ANSWER,
       {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F, 0xF0}},
      {"SoftwareVersion",
       &ModemClient::ReadSoftwareVersion,
       "3C 0F 00 0F 3E",
       texts::READ_SOFTWARE_VERSION,
       texts::READ_SOFTWARE_VERSION_NO_ANSWER,
       {1, 2, 3, 4}},
      {"HardwareVersion",
       &ModemClient::ReadHardwareVersion,
       "3C 10 00 10 3E",
       texts::READ_HARDWARE_VERSION,
       texts::READ_HARDWARE_VERSION_NO_ANSWER,
       {2, 4, 1, 0, 0, 1, 0x0A}},
      {"PanId",
       &ModemClient::ReadPanId,
       "3C 03 00 03 3E",
       texts::READ_PAN_ID,
       texts::READ_PAN_ID_NO_ANSWER,
       {0x12, 0x34}},
      {"ChannelList",
       &ModemClient::ReadChannelList,
       "3C 04 00 04 3E",
       texts::READ_CHANNEL_LIST,
       texts::READ_CHANNEL_LIST_NO_ANSWER,
       {0x07, 0xFF, 0xF8, 0x00}},
      {"DeviceType",
       &ModemClient::ReadDeviceType,
       "3C 08 00 08 3E",
       texts::READ_DEVICE_TYPE,
       texts::READ_DEVICE_TYPE_NO_ANSWER,
       {0x00}},
      {"PortSettings",
       &ModemClient::ReadPortSettings,
       "3C 02 00 02 3E",
       texts::READ_PORT_SETTINGS,
       texts::READ_PORT_SETTINGS_NO_ANSWER,
       {0x08, 0x01, 0x01, 0x01, 0x64}},
  };
  return steps;
}

// The request code, the second byte of the request frame.
uint8_t RequestCode(const ReadStep& step) {
  // Characters 3–4 are the second byte pair. For "3C 0A 00 0A 3E" that is "0A", giving 10.
  return static_cast<uint8_t>(std::stoul(std::string(step.requestHex).substr(3, 2), nullptr, 16));
}

// Only the first stepCount steps get an answer, and the scripted modem stays silent for the rest.
// With 4, for example, the PAN ID request (index 4) goes unanswered. Each answer's code is the
// request code with RESPONSE_BIT set.
void AnswerHealthy(ClientFixture& f, size_t stepCount) {
  for (size_t i = 0; i < stepCount; ++i) {
    const ReadStep& s = Steps()[i];
    f.device->Answer(RequestCode(s), Frame(RequestCode(s) | RESPONSE_BIT, s.payload));
  }
}

// Every member a device read writes, at its reset value.
void ExpectDeviceMembersReset(const ModemInfo& info, size_t fromStep) {
  // Checks are cumulative: fromStep n checks the members written by step n and every later step.
  // Members of earlier steps are skipped because they hold decoded values. With fromStep 4, for
  // example, the PAN ID, channel list, device mode and port settings are checked.
  const ModemInfo fresh;
  if (fromStep == 0) {
    // Only the first step writes the serial number, so it is checked only when the sequence failed
    // at or before that step.
    EXPECT_EQ(info.m_serialNumber, fresh.m_serialNumber);
  }
  if (fromStep <= 1) {
    EXPECT_EQ(info.m_macAddress, fresh.m_macAddress);
  }
  if (fromStep <= 2) {
    EXPECT_EQ(info.m_softwareVersion, fresh.m_softwareVersion);
  }
  if (fromStep <= 3) {
    // The hardware step fills two members from one payload, so both must be back at reset.
    EXPECT_EQ(info.m_hardwareVersion, fresh.m_hardwareVersion);
    EXPECT_EQ(info.m_typeDesignation, fresh.m_typeDesignation);
  }
  if (fromStep <= 4) {
    // These are compared with the literal -1 and 0 rather than against a fresh record, which also
    // pins down the reset values themselves.
    EXPECT_EQ(info.m_panId, -1);
    EXPECT_EQ(info.m_devicePanId, -1);
    EXPECT_EQ(info.m_panIdState, 0);
  }
  if (fromStep <= 5) {
    EXPECT_EQ(info.m_channelList, -1);
    EXPECT_EQ(info.m_deviceChannelList, -1);
    EXPECT_EQ(info.m_channelListState, 0);
  }
  if (fromStep <= 6) {
    EXPECT_EQ(info.m_deviceMode, fresh.m_deviceMode);
  }
  if (fromStep <= 7) {
    // Both the working copy and the device copy of each port setting must be back at -1.
    for (int32_t v : {info.m_portBaud, info.m_portParity, info.m_portStopBits, info.m_portDataBits, info.m_portTimeout,
                      info.m_devicePortBaud, info.m_devicePortParity, info.m_devicePortStopBits,
                      info.m_devicePortDataBits, info.m_devicePortTimeout})
      EXPECT_EQ(v, -1);
    EXPECT_EQ(info.m_portSettingsState, 0);
  }
}

// All eight steps answer at once, so the only time spent is the 100 ms pause after each step:
// writes land at 0, 100, …, 700 ms and the run ends at 800.
TEST(ReadDeviceInfoTest, ReadsEverythingInOrderWithPausesAfterAReset) {
  ClientFixture f;
  AnswerHealthy(f, Steps().size());
  // Left from an earlier operation: the reset at the start empties all of it.
  f.info.m_networkStatus = L"координатор, сеть сформирована";
  f.info.m_lastErrorEvent = L"неизвестная команда";
  f.info.m_blackList = {0x1234};
  f.info.m_routerTable.resize(2);
  const int64_t start = f.clock.NowMs();

  EXPECT_EQ(f.client->ReadDeviceInfo(), 0);

  ASSERT_EQ(f.device->m_written.size(), Steps().size());
  std::vector<std::wstring> expectedTexts;
  for (size_t i = 0; i < Steps().size(); ++i) {
    EXPECT_EQ(Hex(f.device->m_written[i]), Steps()[i].requestHex) << Steps()[i].name;
    // Answers come at once: each request follows the previous one's 100 ms pause.
    EXPECT_EQ(f.device->m_writtenAtMs[i] - start, 100 * static_cast<int64_t>(i)) << Steps()[i].name;
    expectedTexts.push_back(Steps()[i].statusText);
  }
  // On success the status line holds exactly the eight request texts, in order, with no success
  // text of its own.
  EXPECT_EQ(f.status.Texts(), expectedTexts);
  EXPECT_EQ(f.clock.NowMs() - start, 800);

  const ModemInfo& info = f.info;
  EXPECT_EQ(info.m_serialNumber, L"VM1234567");
  EXPECT_EQ(info.m_macAddress, L"00:1a:2b:3c:4d:5e:6f:f0");
  EXPECT_EQ(info.m_softwareVersion, L"1.2.3.4");
  EXPECT_EQ(info.m_hardwareVersion, L"0a");
  // The hardware payload {2,4,1,0,0,1,0x0A} gives this designation: the second byte is padded to
  // two digits, the last three data bytes are joined ("0","0","1" → "001"), and the final byte
  // 0x0A becomes the hardware version "0a".
  EXPECT_EQ(info.m_typeDesignation, L"VESK M-2.04.1.001");
  EXPECT_EQ(info.m_panId, 0x1234);
  EXPECT_EQ(info.m_channelList, 0x7FFF800);
  EXPECT_EQ(std::wstring(DeviceModeText(info.m_deviceMode)), L"координатор");
  EXPECT_EQ(info.m_portBaud, 8);
  EXPECT_TRUE(info.m_networkStatus.empty());
  EXPECT_TRUE(info.m_lastErrorEvent.empty());
  EXPECT_TRUE(info.m_blackList.empty());
  EXPECT_TRUE(info.m_routerTable.empty());
}

TEST(ReadDeviceInfoTest, ModemAnsweringOnlyTheSerialNumber) {
  ClientFixture f;
  AnswerHealthy(f, 1);
  // A stale PAN ID set before the call must come back as -1, which ExpectDeviceMembersReset checks
  // from step 1 onwards.
  f.info.m_panId = 0x4321;  // reset before the first request
  const int64_t start = f.clock.NowMs();

  EXPECT_EQ(f.client->ReadDeviceInfo(), 1);

  ASSERT_EQ(f.device->m_written.size(), 2u);
  EXPECT_EQ(Hex(f.device->m_written[1]), "3C 09 00 09 3E");
  EXPECT_EQ(f.device->m_writtenAtMs[1] - start, 100);
  // DistinctTexts collapses repeated progress updates. The sequence is the serial and MAC request
  // texts, the last progress text, the time-out text, then the MAC no-answer text.
  EXPECT_EQ(f.status.DistinctTexts(),
            (std::vector<std::wstring>{texts::READ_SERIAL_NUMBER, texts::READ_MAC_ADDRESS, L"ожидание ответа 99 %",
                                       protocol_texts::WAIT_TIMEOUT, texts::READ_MAC_ADDRESS_NO_ANSWER}));
  // The MAC wait: time-out after 2 s of silence (read in 300 ms steps), then 600 ms of the text.
  const auto& entries = f.status.Entries();
  const int64_t macSent = f.device->m_writtenAtMs[1];
  const int64_t failedAt = entries.back().atMs;
  // 2000 ms of silence read in 300 ms steps first exceeds the limit at 7 × 300 = 2100 ms. The
  // time-out text is then shown for 600 ms before the no-answer text is entered.
  EXPECT_EQ(failedAt - macSent, 2100 + 600);
  // Eight pauses in all: one after the serial number, one after the failed MAC read, six for
  // the skipped steps.
  EXPECT_EQ(f.clock.NowMs() - start, 800 + (failedAt - macSent));
  // 700 ms after the failure text: the pause after the failed MAC read plus one for each of the
  // six skipped steps.
  EXPECT_EQ(f.clock.NowMs() - failedAt, 700);

  EXPECT_EQ(f.info.m_serialNumber, L"VM1234567");
  ExpectDeviceMembersReset(f.info, 1);
}

// The sequence stops at whichever step fails, keeping the results of the steps before it.
TEST(ReadDeviceInfoTest, StopsAtTheFirstFailingStep) {
  // Each index in turn is the first silent step. Its request still goes out, making failing + 1
  // writes, after failing pauses of 100 ms. After its no-answer text, 100 × (8 − failing) ms pass:
  // 800 ms when the serial number fails, 100 ms when only the port settings fail.
  for (size_t failing = 0; failing < Steps().size(); ++failing) {
    SCOPED_TRACE(Steps()[failing].name);
    ClientFixture f;
    AnswerHealthy(f, failing);
    const int64_t start = f.clock.NowMs();

    EXPECT_EQ(f.client->ReadDeviceInfo(), 1);

    EXPECT_EQ(f.device->m_written.size(), failing + 1);
    EXPECT_EQ(f.status.Last(), Steps()[failing].noAnswerText);
    EXPECT_EQ(f.clock.NowMs() - f.status.Entries().back().atMs, 100 * static_cast<int64_t>(Steps().size() - failing));
    EXPECT_EQ(f.device->m_writtenAtMs[failing] - start, 100 * static_cast<int64_t>(failing));
    ExpectDeviceMembersReset(f.info, failing);
  }
}

// The PAN ID request (index 4) is answered with a device-error event instead of a response. The
// modem's own text replaces the no-answer text and is also stored as the last error. The software
// version from an earlier step survives, and nothing after the PAN ID is sent.
TEST(ReadDeviceInfoTest, DeviceErrorDuringAReadFailsTheSequenceWithTheModemsText) {
  ClientFixture f;
  AnswerHealthy(f, 4);
  f.device->Answer(CMD_PAN_ID, Frame(EVENT_DEVICE_ERROR, {0x40}));

  EXPECT_EQ(f.client->ReadDeviceInfo(), 1);

  EXPECT_EQ(f.device->m_written.size(), 5u);
  EXPECT_EQ(f.status.Last(), L"неизвестная команда");
  EXPECT_EQ(f.info.m_lastErrorEvent, L"неизвестная команда");
  EXPECT_EQ(f.info.m_softwareVersion, L"1.2.3.4");
  ExpectDeviceMembersReset(f.info, 4);
}

// With a short write scripted, the first request fails while writing. Only its status text and the
// write-failed text appear, and no read is attempted. The clock still moves 800 ms, the same eight
// pauses as a failure at the first step.
TEST(ReadDeviceInfoTest, WriteFailureEndsTheSequenceWithoutWaiting) {
  ClientFixture f;
  f.device->m_shortWriteBy = 1;
  const int64_t start = f.clock.NowMs();

  EXPECT_EQ(f.client->ReadDeviceInfo(), 1);

  EXPECT_EQ(f.status.Texts(), (std::vector<std::wstring>{texts::READ_SERIAL_NUMBER, protocol_texts::WRITE_FAILED}));
  EXPECT_EQ(f.device->m_readCount, 0);
  EXPECT_EQ(f.clock.NowMs() - start, 800);
}

// Decoding of each read, one payload at a time.
struct DecodeCase {
  // Shown as the test name and, through PrintTo, in failure output.
  const char* name;
  // Selects the request and the read method. The payload here replaces the step's healthy one.
  size_t step;  // index into Steps()
  Bytes payload;
  // Runs on the record after a successful read and holds the case's own expectations.
  std::function<void(const ModemInfo&)> check;
};
// Lets gtest print a parameter by its name instead of dumping the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesThePayloadIntoTheRecord) {
  const DecodeCase& c = GetParam();
  const ReadStep& step = Steps()[c.step];
  ClientFixture f;
  f.device->Answer(RequestCode(step), Frame(RequestCode(step) | RESPONSE_BIT, c.payload));

  // Calls the step's single read directly, without the device-info sequence, so no pause or reset
  // is involved.
  EXPECT_EQ((f.client.get()->*step.read)(), 0);

  ASSERT_EQ(f.device->m_written.size(), 1u);
  EXPECT_EQ(Hex(f.device->m_written[0]), step.requestHex);
  // A read writes no text of its own on success.
  EXPECT_EQ(f.status.Texts(), std::vector<std::wstring>{step.statusText});
  c.check(f.info);
}

// Builds the expected text from code points. A wide literal would end at the first embedded zero,
// and the serial cases need zeros kept inside the text.
std::wstring Wide(std::initializer_list<unsigned> codes) {
  std::wstring text;
  for (unsigned c : codes) text.push_back(static_cast<wchar_t>(c));
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Reads, DecodeTest,
    testing::Values(
        DecodeCase{"SerialWithZeroCharacters",
                   0,
                   {'A', 'B', 'C', 0, 0, 0, 0, 0, 0},
                   [](const ModemInfo& i) {
                     // The serial number is always nine characters, and zero bytes are kept as
                     // characters rather than ending the text.
                     EXPECT_EQ(i.m_serialNumber.size(), 9u);
                     EXPECT_EQ(i.m_serialNumber, Wide({'A', 'B', 'C', 0, 0, 0, 0, 0, 0}));
                   }},
        DecodeCase{"SerialBytesAbove7F",
                   0,
                   {0xC0, 0xFF, 0x80, '1', '2', '3', '4', '5', '6', 'X'},
                   [](const ModemInfo& i) {
                     // Bytes above 0x7F become the same code point, not a multibyte sequence. The
                     // tenth payload byte 'X' is dropped.
                     EXPECT_EQ(i.m_serialNumber, Wide({0xC0, 0xFF, 0x80, '1', '2', '3', '4', '5', '6'}));
                   }},
        DecodeCase{"SerialShortPayload",
                   0,
                   {'7'},
                   [](const ModemInfo& i) {
                     // A one-byte payload is padded with zero characters up to nine.
                     EXPECT_EQ(i.m_serialNumber, Wide({'7', 0, 0, 0, 0, 0, 0, 0, 0}));
                   }},
        DecodeCase{"MacLowerCaseHex",
                   1,
                   {0xAB, 0xCD, 0xEF, 0x01, 0x00, 0x10, 0x9F, 0xFF},
                   [](const ModemInfo& i) { EXPECT_EQ(i.m_macAddress, L"ab:cd:ef:01:00:10:9f:ff"); }},
        DecodeCase{"MacShortPayload",
                   1,
                   {0xAA, 0xBB},
                   [](const ModemInfo& i) { EXPECT_EQ(i.m_macAddress, L"aa:bb:00:00:00:00:00:00"); }},
        DecodeCase{
            "SoftwareVersion", 2, {1, 2, 3, 4}, [](const ModemInfo& i) { EXPECT_EQ(i.m_softwareVersion, L"1.2.3.4"); }},
        DecodeCase{"SoftwareVersionNoLeadingZeros",
                   2,
                   {255, 0, 10, 200, 9},
                   [](const ModemInfo& i) { EXPECT_EQ(i.m_softwareVersion, L"255.0.10.200"); }},
        DecodeCase{"HardwareVersionAndType",
                   3,
                   {1, 10, 3, 12, 0, 7, 0xB2},
                   [](const ModemInfo& i) {
                     // The last of seven bytes is the hardware version in two lowercase hex
                     // digits. The first six give the designation: 1, "10", 3, then 12, 0 and 7
                     // joined as "1207".
                     EXPECT_EQ(i.m_hardwareVersion, L"b2");
                     EXPECT_EQ(i.m_typeDesignation, L"VESK M-1.10.3.1207");
                   }},
        DecodeCase{"PanId",
                   4,
                   {0x12, 0x34},
                   [](const ModemInfo& i) {
                     EXPECT_EQ(i.m_panId, 0x1234);
                     EXPECT_EQ(i.m_devicePanId, 0x1234);
                     EXPECT_EQ(i.m_panIdState, STATE_KNOWN);
                   }},
        DecodeCase{"PanIdHighest",
                   4,
                   {0xFF, 0xFF},
                   [](const ModemInfo& i) {
                     // The two bytes are read big-endian as an unsigned 16-bit value, so 0xFFFF
                     // gives 65535, not -1.
                     EXPECT_EQ(i.m_panId, 65535);
                     EXPECT_EQ(i.m_devicePanId, 65535);
                   }},
        DecodeCase{"ChannelListFull",
                   5,
                   {0x07, 0xFF, 0xF8, 0x00},
                   [](const ModemInfo& i) {
                     // The four bytes are read big-endian: 07 FF F8 00 gives 0x07FFF800.
                     EXPECT_EQ(i.m_channelList, 0x7FFF800);
                     EXPECT_EQ(i.m_deviceChannelList, 0x7FFF800);
                     EXPECT_EQ(i.m_channelListState, STATE_KNOWN);
                   }},
        DecodeCase{"ChannelListKeepsAll32Bits",
                   5,
                   {0x80, 0x00, 0x08, 0x01},
                   [](const ModemInfo& i) {
                     // Compared through uint32_t so that the set top bit reads as 0x80000801
                     // whatever the signedness of the stored field.
                     EXPECT_EQ(static_cast<uint32_t>(i.m_channelList), 0x80000801u);
                     EXPECT_EQ(i.m_deviceChannelList, i.m_channelList);
                   }},
        DecodeCase{"Coordinator",
                   6,
                   {0x00, 0x01},
                   [](const ModemInfo& i) { EXPECT_EQ(std::wstring(DeviceModeText(i.m_deviceMode)), L"координатор"); }},
        DecodeCase{"RouterOne",
                   6,
                   {0x01},
                   [](const ModemInfo& i) { EXPECT_EQ(std::wstring(DeviceModeText(i.m_deviceMode)), L"роутер"); }},
        DecodeCase{"RouterAnyNonzero",
                   6,
                   {0x80},
                   [](const ModemInfo& i) { EXPECT_EQ(std::wstring(DeviceModeText(i.m_deviceMode)), L"роутер"); }},
        DecodeCase{"PortSettings9600",
                   7,
                   {0x08, 0x01, 0x01, 0x01, 0x64},
                   [](const ModemInfo& i) {
                     // The values are stored as raw bytes (0x64 gives 100), not translated into
                     // baud rates or bit counts. The device copies match the working copies.
                     EXPECT_EQ(i.m_portBaud, 8);
                     EXPECT_EQ(i.m_portDataBits, 1);
                     EXPECT_EQ(i.m_portParity, 1);
                     EXPECT_EQ(i.m_portStopBits, 1);
                     EXPECT_EQ(i.m_portTimeout, 100);
                     EXPECT_EQ(i.m_devicePortBaud, 8);
                     EXPECT_EQ(i.m_devicePortDataBits, 1);
                     EXPECT_EQ(i.m_devicePortParity, 1);
                     EXPECT_EQ(i.m_devicePortStopBits, 1);
                     EXPECT_EQ(i.m_devicePortTimeout, 100);
                     EXPECT_EQ(i.m_portSettingsState, STATE_KNOWN);
                   }},
        // Distinct values show the wire order: speed, data bits, parity, stop bits, time-out.
        DecodeCase{"PortSettingsWireOrder",
                   7,
                   {0x80, 0x02, 0x04, 0x02, 0xFF},
                   [](const ModemInfo& i) {
                     EXPECT_EQ(i.m_portBaud, 128);
                     EXPECT_EQ(i.m_portDataBits, 2);
                     EXPECT_EQ(i.m_portParity, 4);
                     EXPECT_EQ(i.m_portStopBits, 2);
                     EXPECT_EQ(i.m_portTimeout, 255);
                     EXPECT_EQ(i.m_devicePortBaud, 128);
                     EXPECT_EQ(i.m_devicePortDataBits, 2);
                     EXPECT_EQ(i.m_devicePortParity, 4);
                     EXPECT_EQ(i.m_devicePortStopBits, 2);
                     EXPECT_EQ(i.m_devicePortTimeout, 255);
                   }}),
    [](const testing::TestParamInfo<DecodeCase>& paramInfo) { return std::string(paramInfo.param.name); });

// Each read alone: a silent modem gives its no-answer text and leaves the record as it was.
TEST(SingleReadTest, NoAnswerLeavesTheRecordAndShowsTheReadsText) {
  for (size_t i = 0; i < Steps().size(); ++i) {
    const ReadStep& step = Steps()[i];
    SCOPED_TRACE(step.name);
    ClientFixture f;

    EXPECT_EQ((f.client.get()->*step.read)(), 1);

    ASSERT_EQ(f.device->m_written.size(), 1u);
    EXPECT_EQ(Hex(f.device->m_written[0]), step.requestHex);
    EXPECT_EQ(f.status.Texts().front(), step.statusText);
    EXPECT_EQ(f.status.Last(), step.noAnswerText);
    ExpectDeviceMembersReset(f.info, 0);
  }
}

// A device-start event arrives in the same chunk, ahead of the response. The read skips past it
// and still decodes the answer, and the event's text is stored as the last start event.
TEST(SingleReadTest, DeviceStartBeforeTheAnswerIsKeptAndTheAnswerDecoded) {
  ClientFixture f;
  f.device->Answer(CMD_SOFTWARE_VERSION, Concat({Frame(EVENT_DEVICE_START, {0x20}),
                                                 Frame(CMD_SOFTWARE_VERSION | RESPONSE_BIT, {3, 0, 1, 7})}));

  EXPECT_EQ(f.client->ReadSoftwareVersion(), 0);

  EXPECT_EQ(f.info.m_softwareVersion, L"3.0.1.7");
  EXPECT_EQ(f.info.m_lastStartEvent, DeviceStartText(0x20));
}

}  // namespace
