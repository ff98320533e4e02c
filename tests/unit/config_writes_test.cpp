// Validation and writing of the edited settings on the scripted modem and the virtual clock.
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
using Texts = std::vector<std::wstring>;
using Command = int (ModemClient::*)();

// A record as after a successful device read, every group known and unchanged.
void ReadRecord(ModemInfo& info) {
  // Each edited field and its device copy get the same value, and each state is only STATE_KNOWN.
  // No group counts as edited until an Edit helper adds STATE_CHANGED.
  info.m_channelList = info.m_deviceChannelList = 0x7FFF800;
  info.m_panId = info.m_devicePanId = 0x0101;
  info.m_portBaud = info.m_devicePortBaud = 32;
  info.m_portParity = info.m_devicePortParity = 1;
  info.m_portStopBits = info.m_devicePortStopBits = 1;
  info.m_portDataBits = info.m_devicePortDataBits = 1;
  info.m_portTimeout = info.m_devicePortTimeout = 50;
  info.m_channelListState = info.m_panIdState = info.m_portSettingsState = STATE_KNOWN;
}

// Each Edit helper ORs in STATE_CHANGED, so a read group ends as STATE_KNOWN | STATE_CHANGED, the
// state the failure tests expect to survive.
void EditChannelList(ModemInfo& info, int32_t mask) {
  info.m_channelList = mask;
  info.m_channelListState |= STATE_CHANGED;
}
void EditPanId(ModemInfo& info, int32_t panId) {
  info.m_panId = panId;
  info.m_panIdState |= STATE_CHANGED;
}
// The device copies are left alone, so the record shows an edit that has not been written yet.
void EditPort(ModemInfo& info, int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits, int32_t timeout) {
  info.m_portBaud = baud;
  info.m_portDataBits = dataBits;
  info.m_portParity = parity;
  info.m_portStopBits = stopBits;
  info.m_portTimeout = timeout;
  info.m_portSettingsState |= STATE_CHANGED;
}

// The modem accepts every set and save command.
void AnswerAllOk(ClientFixture& f) {
  // Queues one standing answer per code with status byte 0. A single queued answer repeats for
  // every write, so it accepts the command however often it is sent.
  for (uint8_t code : {CMD_CHANNEL_LIST, CMD_PAN_ID, CMD_PORT_SETTINGS, CMD_SAVE})
    f.device->Answer(code, Frame(code | RESPONSE_BIT, {0x00}));
}

// The written frames as spaced hex, in write order, for comparison with the expected frames.
std::vector<std::string> WrittenHex(const ScriptedDevice& device) {
  std::vector<std::string> frames;
  for (const auto& w : device.m_written) frames.push_back(Hex(w));
  return frames;
}

// --- request frames ---

struct FrameCase {
  const char* name;
  std::function<void(ModemInfo&)> edit;
  Command command;
  const char* requestHex;
};
// gtest prints a parameter through PrintTo, so a failure names the case instead of dumping the
// struct's bytes.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class RequestFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(RequestFrameTest, SendsTheFrameByteForByte) {
  const FrameCase& c = GetParam();
  ClientFixture f;
  AnswerAllOk(f);
  // No ReadRecord here, so the record keeps its fresh states; the single command sends the value
  // edited in without a read.
  c.edit(f.info);

  // Calls the member through the pointer; 0 means the command's answer was accepted.
  EXPECT_EQ((f.client.get()->*c.command)(), 0);

  // Exactly one frame: the command neither repeats nor sends anything else.
  EXPECT_EQ(WrittenHex(*f.device), std::vector<std::string>{c.requestHex});
}

// In every expected frame, the byte before 3E is the XOR of the code, the length and the payload.
// For 03 02 12 34 it is 01 ^ 26 = 27, and for the full channel list 04 04 07 FF F8 00 it is 00.
// Multi-byte values go high byte first, so 0x7FFF800 is sent as 07 FF F8 00.
INSTANTIATE_TEST_SUITE_P(
    Commands, RequestFrameTest,
    testing::Values(FrameCase{"PanId1234", [](ModemInfo& i) { i.m_panId = 0x1234; }, &ModemClient::SetPanId,
                              "3C 03 02 12 34 27 3E"},
                    FrameCase{"PanIdZero", [](ModemInfo& i) { i.m_panId = 0; }, &ModemClient::SetPanId,
                              "3C 03 02 00 00 01 3E"},
                    FrameCase{"PanIdFFFF", [](ModemInfo& i) { i.m_panId = 0xFFFF; }, &ModemClient::SetPanId,
                              "3C 03 02 FF FF 01 3E"},
                    FrameCase{"ChannelListFull", [](ModemInfo& i) { i.m_channelList = 0x7FFF800; },
                              &ModemClient::SetChannelList, "3C 04 04 07 FF F8 00 00 3E"},
                    FrameCase{"ChannelListFirst", [](ModemInfo& i) { i.m_channelList = 0x800; },
                              &ModemClient::SetChannelList, "3C 04 04 00 00 08 00 08 3E"},
                    FrameCase{"Port9600_8N1_10", [](ModemInfo& i) { EditPort(i, 8, 1, 1, 1, 10); },
                              &ModemClient::SetPortSettings, "3C 02 05 08 01 01 01 0A 04 3E"},
                    // Distinct codes show the wire order: speed, data bits, parity, stop bits, time-out.
                    FrameCase{"PortWireOrder", [](ModemInfo& i) { EditPort(i, 128, 2, 4, 2, 255); },
                              &ModemClient::SetPortSettings, "3C 02 05 80 02 04 02 FF 7C 3E"},
                    FrameCase{"Save", [](ModemInfo&) {}, &ModemClient::SaveSettings, "3C 01 00 01 3E"}),
    [](const testing::TestParamInfo<FrameCase>& paramInfo) { return std::string(paramInfo.param.name); });

// --- judging the answer of one command ---

struct AnswerCase {
  const char* name;
  Command command;
  uint8_t code;
  Bytes answer;  // whole bytes the modem sends; empty = silence
  // The command's return value: 0 for success, 1 for failure.
  int result;
  const wchar_t* statusText;
  // A null lastText marks a success case, in which the status line may hold only statusText.
  const wchar_t* lastText;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class CommandAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(CommandAnswerTest, JudgesTheAnswer) {
  const AnswerCase& c = GetParam();
  ClientFixture f;
  ReadRecord(f.info);
  // Only a non-empty answer is registered. With none, each read spends its 300 ms bound until the
  // client gives up.
  if (!c.answer.empty()) f.device->Answer(c.code, c.answer);

  EXPECT_EQ((f.client.get()->*c.command)(), c.result);

  // One write even on silence or refusal, because no command is retried.
  EXPECT_EQ(f.device->m_written.size(), 1u);
  // The command's own text is always the first status written, whatever the answer.
  EXPECT_EQ(f.status.Texts().front(), c.statusText);
  if (c.lastText)
    EXPECT_EQ(f.status.Last(), c.lastText);
  else
    EXPECT_EQ(f.status.Texts(), Texts{c.statusText});  // success touches nothing else
}

// A DEVICE ERROR event carrying code 0x08, whose expected text is the one the code-texts test
// lists for 8.
const Bytes kDeviceError = Frame(EVENT_DEVICE_ERROR, {0x08});

// From the cases: a set command accepts either a first answer byte of 0 or an empty payload, and
// ignores bytes after the 0, as in PanIdOk. Any non-zero first byte is a refusal. The save alone
// needs the explicit 0. A DEVICE START event before the answer changes neither outcome.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandAnswerTest,
    testing::Values(
        AnswerCase{"ChannelListOk", &ModemClient::SetChannelList, CMD_CHANNEL_LIST, Frame(0x44, {0x00}), 0,
                   texts::SET_CHANNEL_LIST, nullptr},
        AnswerCase{"ChannelListEmptyAnswerOk", &ModemClient::SetChannelList, CMD_CHANNEL_LIST, Frame(0x44), 0,
                   texts::SET_CHANNEL_LIST, nullptr},
        AnswerCase{"ChannelListRefused", &ModemClient::SetChannelList, CMD_CHANNEL_LIST, Frame(0x44, {0x01}), 1,
                   texts::SET_CHANNEL_LIST, texts::SET_CHANNEL_LIST_FAILED},
        AnswerCase{"ChannelListSilent",
                   &ModemClient::SetChannelList,
                   CMD_CHANNEL_LIST,
                   {},
                   1,
                   texts::SET_CHANNEL_LIST,
                   texts::SET_CHANNEL_LIST_NO_ANSWER},
        AnswerCase{"PanIdOk", &ModemClient::SetPanId, CMD_PAN_ID, Frame(0x43, {0x00, 0x55}), 0, texts::SET_PAN_ID,
                   nullptr},
        AnswerCase{"PanIdEmptyAnswerOk", &ModemClient::SetPanId, CMD_PAN_ID, Frame(0x43), 0, texts::SET_PAN_ID,
                   nullptr},
        AnswerCase{"PanIdRefused", &ModemClient::SetPanId, CMD_PAN_ID, Frame(0x43, {0xFF}), 1, texts::SET_PAN_ID,
                   texts::SET_PAN_ID_FAILED},
        AnswerCase{
            "PanIdSilent", &ModemClient::SetPanId, CMD_PAN_ID, {}, 1, texts::SET_PAN_ID, texts::SET_PAN_ID_NO_ANSWER},
        AnswerCase{"PortOk", &ModemClient::SetPortSettings, CMD_PORT_SETTINGS, Frame(0x42, {0x00}), 0,
                   texts::SET_PORT_SETTINGS, nullptr},
        AnswerCase{"PortEmptyAnswerOk", &ModemClient::SetPortSettings, CMD_PORT_SETTINGS, Frame(0x42), 0,
                   texts::SET_PORT_SETTINGS, nullptr},
        AnswerCase{"PortRefused", &ModemClient::SetPortSettings, CMD_PORT_SETTINGS, Frame(0x42, {0x02}), 1,
                   texts::SET_PORT_SETTINGS, texts::SET_PORT_SETTINGS_FAILED},
        AnswerCase{"PortSilent",
                   &ModemClient::SetPortSettings,
                   CMD_PORT_SETTINGS,
                   {},
                   1,
                   texts::SET_PORT_SETTINGS,
                   texts::SET_PORT_SETTINGS_NO_ANSWER},
        AnswerCase{"SaveOk", &ModemClient::SaveSettings, CMD_SAVE, Frame(0x41, {0x00}), 0, texts::SAVE_SETTINGS,
                   nullptr},
        AnswerCase{"SaveEmptyAnswerFails", &ModemClient::SaveSettings, CMD_SAVE, Frame(0x41), 1, texts::SAVE_SETTINGS,
                   texts::SAVE_SETTINGS_FAILED},
        AnswerCase{"SaveRefused", &ModemClient::SaveSettings, CMD_SAVE, Frame(0x41, {0x01}), 1, texts::SAVE_SETTINGS,
                   texts::SAVE_SETTINGS_FAILED},
        AnswerCase{"SaveSilent",
                   &ModemClient::SaveSettings,
                   CMD_SAVE,
                   {},
                   1,
                   texts::SAVE_SETTINGS,
                   texts::SAVE_SETTINGS_NO_ANSWER},
        // A modem restart during the save wait must not turn an empty save answer into success.
        AnswerCase{"SaveEmptyAnswerAfterDeviceStartFails", &ModemClient::SaveSettings, CMD_SAVE,
                   Concat({Frame(EVENT_DEVICE_START, {0x00}), Frame(0x41)}), 1, texts::SAVE_SETTINGS,
                   texts::SAVE_SETTINGS_FAILED},
        AnswerCase{"SaveOkAfterDeviceStart", &ModemClient::SaveSettings, CMD_SAVE,
                   Concat({Frame(EVENT_DEVICE_START, {0x04}), Frame(0x41, {0x00})}), 0, texts::SAVE_SETTINGS, nullptr},
        // A DEVICE ERROR ends the wait as a failure with the modem's own text, even for error code 0.
        AnswerCase{"ChannelListDeviceError", &ModemClient::SetChannelList, CMD_CHANNEL_LIST, kDeviceError, 1,
                   texts::SET_CHANNEL_LIST, L"нет ответа от координатора"},
        AnswerCase{"PanIdDeviceErrorZero", &ModemClient::SetPanId, CMD_PAN_ID, Frame(EVENT_DEVICE_ERROR, {0x00}), 1,
                   texts::SET_PAN_ID, L"ошибка в структуре принятой посылки"},
        AnswerCase{"PortDeviceError", &ModemClient::SetPortSettings, CMD_PORT_SETTINGS, kDeviceError, 1,
                   texts::SET_PORT_SETTINGS, L"нет ответа от координатора"},
        AnswerCase{"SaveDeviceError", &ModemClient::SaveSettings, CMD_SAVE, kDeviceError, 1, texts::SAVE_SETTINGS,
                   L"нет ответа от координатора"}),
    [](const testing::TestParamInfo<AnswerCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(SetCommandTest, WriteFailureSendsNothingAndDoesNotWait) {
  // Each command runs on its own fixture, so the written frames and read counts start empty.
  for (Command command : {&ModemClient::SetChannelList, &ModemClient::SetPanId, &ModemClient::SetPortSettings,
                          &ModemClient::SaveSettings}) {
    ClientFixture f;
    ReadRecord(f.info);
    f.device->m_errorMasks.push_back(0x10);  // a line error pending at the send

    // The pending line error makes the command fail before writing: no frame goes out and no read
    // waits for an answer.
    EXPECT_EQ((f.client.get()->*command)(), 1);

    EXPECT_TRUE(f.device->m_written.empty());
    EXPECT_EQ(f.device->m_readCount, 0);
    // The status ends with the protocol's write-failure text, not the command's own failure text.
    EXPECT_EQ(f.status.Last(), protocol_texts::WRITE_FAILED);
  }
}

TEST(SetCommandTest, SilentModemShowsProgressThenTimeoutThenTheCommandsText) {
  ClientFixture f;
  // No answer is registered and the record is unread; only the PAN ID is set so the frame can be
  // built.
  f.info.m_panId = 0x1234;

  EXPECT_EQ(f.client->SetPanId(), 1);

  // DistinctTexts folds the repeated progress texts. The last progress shown before the time-out
  // is 99 %, then comes the time-out text, and last the command's no-answer text.
  EXPECT_EQ(f.status.DistinctTexts(), (Texts{texts::SET_PAN_ID, L"ожидание ответа 99 %", protocol_texts::WAIT_TIMEOUT,
                                             texts::SET_PAN_ID_NO_ANSWER}));
}

// --- validation ---

struct ValidationCase {
  const char* name;
  std::function<void(ModemInfo&)> edit;
  const wchar_t* message;  // nullptr = accepted
};
void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.name; }

class ValidationTest : public testing::TestWithParam<ValidationCase> {};

TEST_P(ValidationTest, ChecksTheChangedGroupsInOrder) {
  const ValidationCase& c = GetParam();
  ClientFixture f;
  ReadRecord(f.info);
  c.edit(f.info);
  // A copy of the record, used below to show that validation changes no state.
  const ModemInfo before = f.info;

  // Returns 1 when a check fails, with exactly that check's message on the status line; 0 leaves
  // the status line empty.
  EXPECT_EQ(f.client->ValidateChanges(), c.message ? 1 : 0);

  if (c.message)
    EXPECT_EQ(f.status.Texts(), Texts{c.message});
  else
    EXPECT_TRUE(f.status.Texts().empty());
  // Validation never writes to the modem.
  EXPECT_TRUE(f.device->m_written.empty());
  EXPECT_EQ(f.info.m_panIdState, before.m_panIdState);
  EXPECT_EQ(f.info.m_channelListState, before.m_channelListState);
  EXPECT_EQ(f.info.m_portSettingsState, before.m_portSettingsState);
}

// A group in the state of a fresh record (never read), with only the time-out edited.
void EditOnlyTimeoutOfUnreadGroup(ModemInfo& i) {
  // A default-constructed record supplies the values that a never-read group holds.
  ModemInfo fresh;
  i.m_portBaud = fresh.m_portBaud;
  i.m_portParity = fresh.m_portParity;
  i.m_portStopBits = fresh.m_portStopBits;
  i.m_portDataBits = fresh.m_portDataBits;
  i.m_portTimeout = 20;
  // STATE_CHANGED without STATE_KNOWN means the whole group is checked. The fresh speed fails
  // first, so editing only the time-out of an unread group is refused.
  i.m_portSettingsState = STATE_CHANGED;
}

// Ranges fixed by the cases: channel masks from 0x800 to 0x7FFF800 pass, while 0, 0x7FF, 0x8000000
// and -1 fail. PAN IDs from 0 to 0xFFFF pass. Speeds 8 and 128 pass, and 3 and 256 fail. Parity 1
// and 4 pass, 0 and 3 fail. Stop bits 1 and 2 pass, 0 and 3 fail. Data bits 1 and 2 pass, 0 fails.
// Time-outs from 0 to 255 pass.
INSTANTIATE_TEST_SUITE_P(
    Checks, ValidationTest,
    testing::Values(
        ValidationCase{"NothingChanged", [](ModemInfo&) {}, nullptr},
        ValidationCase{"ChannelListLowest", [](ModemInfo& i) { EditChannelList(i, 0x800); }, nullptr},
        ValidationCase{"ChannelListFull", [](ModemInfo& i) { EditChannelList(i, 0x7FFF800); }, nullptr},
        ValidationCase{"ChannelListEmpty", [](ModemInfo& i) { EditChannelList(i, 0); }, texts::INVALID_CHANNEL_LIST},
        ValidationCase{"ChannelListBelow", [](ModemInfo& i) { EditChannelList(i, 0x7FF); },
                       texts::INVALID_CHANNEL_LIST},
        ValidationCase{"ChannelListAbove", [](ModemInfo& i) { EditChannelList(i, 0x8000000); },
                       texts::INVALID_CHANNEL_LIST},
        ValidationCase{"ChannelListNegativeIsHuge", [](ModemInfo& i) { EditChannelList(i, -1); },
                       texts::INVALID_CHANNEL_LIST},
        ValidationCase{"PanIdZero", [](ModemInfo& i) { EditPanId(i, 0); }, nullptr},
        ValidationCase{"PanIdHighest", [](ModemInfo& i) { EditPanId(i, 0xFFFF); }, nullptr},
        ValidationCase{"PanIdNegative", [](ModemInfo& i) { EditPanId(i, -1); }, texts::INVALID_PAN_ID},
        ValidationCase{"PanIdAbove", [](ModemInfo& i) { EditPanId(i, 0x10000); }, texts::INVALID_PAN_ID},
        ValidationCase{"PortValid", [](ModemInfo& i) { EditPort(i, 128, 2, 4, 2, 0); }, nullptr},
        ValidationCase{"PortBaud3", [](ModemInfo& i) { EditPort(i, 3, 1, 1, 1, 10); }, texts::INVALID_PORT_BAUD},
        ValidationCase{"PortBaud256", [](ModemInfo& i) { EditPort(i, 256, 1, 1, 1, 10); }, texts::INVALID_PORT_BAUD},
        ValidationCase{"PortParity3", [](ModemInfo& i) { EditPort(i, 8, 1, 3, 1, 10); }, texts::INVALID_PORT_PARITY},
        ValidationCase{"PortStopBits3", [](ModemInfo& i) { EditPort(i, 8, 1, 1, 3, 10); },
                       texts::INVALID_PORT_STOP_BITS},
        ValidationCase{"PortDataBits0", [](ModemInfo& i) { EditPort(i, 8, 0, 1, 1, 10); },
                       texts::INVALID_PORT_DATA_BITS},
        ValidationCase{"PortTimeout256", [](ModemInfo& i) { EditPort(i, 8, 1, 1, 1, 256); },
                       texts::INVALID_PORT_TIMEOUT},
        ValidationCase{"PortTimeoutNegative", [](ModemInfo& i) { EditPort(i, 8, 1, 1, 1, -1); },
                       texts::INVALID_PORT_TIMEOUT},
        ValidationCase{"PortTimeout255", [](ModemInfo& i) { EditPort(i, 8, 1, 1, 1, 255); }, nullptr},
        // Order of the checks: the first failing one speaks.
        ValidationCase{"ChannelListBeforePanId",
                       [](ModemInfo& i) {
                         // Both values are invalid, but the channel list is checked first, so only
                         // its message is shown.
                         EditChannelList(i, 0);
                         EditPanId(i, -1);
                       },
                       texts::INVALID_CHANNEL_LIST},
        ValidationCase{"PanIdBeforePort",
                       [](ModemInfo& i) {
                         // An out-of-range PAN ID together with a port group in which every field
                         // is invalid; the PAN ID message still wins.
                         EditPanId(i, 0x10000);
                         // In the port group the cases below fix the order as speed, parity, stop
                         // bits, data bits, time-out. Each message is shown when every field
                         // checked before it passes.
                         EditPort(i, 0, 0, 0, 0, 999);
                       },
                       texts::INVALID_PAN_ID},
        ValidationCase{"ParityBeforeStopBits", [](ModemInfo& i) { EditPort(i, 8, 0, 0, 0, 999); },
                       texts::INVALID_PORT_PARITY},
        ValidationCase{"StopBitsBeforeDataBits", [](ModemInfo& i) { EditPort(i, 8, 0, 1, 0, 999); },
                       texts::INVALID_PORT_STOP_BITS},
        ValidationCase{"DataBitsBeforeTimeout", [](ModemInfo& i) { EditPort(i, 8, 0, 1, 1, 999); },
                       texts::INVALID_PORT_DATA_BITS},
        ValidationCase{"UnreadGroupOnlyTimeoutEdited", EditOnlyTimeoutOfUnreadGroup, texts::INVALID_PORT_BAUD},
        // Groups that are not changed are not examined, whatever they hold.
        ValidationCase{"UnchangedGroupsNotExamined",
                       [](ModemInfo& i) {
                         // The values are invalid, but every state is still plain STATE_KNOWN from
                         // ReadRecord, so no group is checked and validation passes.
                         i.m_channelList = 0;
                         i.m_panId = -5;
                         i.m_portBaud = 7;
                         i.m_portTimeout = 1000;
                       },
                       nullptr},
        ValidationCase{"NeverReadButEditedIsChecked",
                       [](ModemInfo& i) {
                         // Set to STATE_CHANGED without STATE_KNOWN. 0x1FFFF is above 0xFFFF, so
                         // it is refused just like an edit to a read group.
                         i.m_panIdState = STATE_CHANGED;
                         i.m_panId = 0x1FFFF;
                       },
                       texts::INVALID_PAN_ID}),
    [](const testing::TestParamInfo<ValidationCase>& paramInfo) { return std::string(paramInfo.param.name); });

// --- the write plan ---

struct PlanCase {
  const char* name;
  std::function<void(ModemInfo&)> edit;
  // frames holds the expected hex of every write in order; texts holds every status text, with
  // repeats kept.
  std::vector<std::string> frames;
  Texts texts;
};
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class WritePlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(WritePlanTest, SendsTheChangedGroupsThenSavesAndUpdatesTheRecord) {
  const PlanCase& c = GetParam();
  ClientFixture f;
  ReadRecord(f.info);
  AnswerAllOk(f);
  c.edit(f.info);
  const ModemInfo edited = f.info;
  // The virtual time before the plan runs, from which each write time is measured.
  const int64_t start = f.clock.NowMs();

  // 0 when every command and the save were accepted.
  EXPECT_EQ(f.client->WriteChanges(), 0);

  EXPECT_EQ(WrittenHex(*f.device), c.frames);
  EXPECT_EQ(f.status.Texts(), c.texts);
  // Answers come at once: 100 ms pause after every command, the save included.
  for (size_t i = 0; i < f.device->m_writtenAtMs.size(); ++i)
    EXPECT_EQ(f.device->m_writtenAtMs[i] - start, 100 * static_cast<int64_t>(i));
  // Answers are due at once and the byte cost is 0, so only the 100 ms pauses move the clock.
  // Three groups and a save are written at 0, 100, 200 and 300, and the plan ends at 400.
  EXPECT_EQ(f.clock.NowMs() - start, 100 * static_cast<int64_t>(c.frames.size()));

  // Every group now holds what the modem holds: written ones take the edited values.
  const ModemInfo& i = f.info;
  // Success clears STATE_CHANGED in every group, leaving STATE_KNOWN. Written groups copy the
  // edited values into their device copies; unwritten groups already had equal values from
  // ReadRecord.
  EXPECT_EQ(i.m_channelListState, STATE_KNOWN);
  EXPECT_EQ(i.m_panIdState, STATE_KNOWN);
  EXPECT_EQ(i.m_portSettingsState, STATE_KNOWN);
  EXPECT_EQ(i.m_deviceChannelList, edited.m_channelList);
  EXPECT_EQ(i.m_devicePanId, edited.m_panId);
  EXPECT_EQ(i.m_devicePortBaud, edited.m_portBaud);
  EXPECT_EQ(i.m_devicePortDataBits, edited.m_portDataBits);
  EXPECT_EQ(i.m_devicePortParity, edited.m_portParity);
  EXPECT_EQ(i.m_devicePortStopBits, edited.m_portStopBits);
  EXPECT_EQ(i.m_devicePortTimeout, edited.m_portTimeout);
}

// The save frame, which comes last in every plan.
const char* const kSave = "3C 01 00 01 3E";

// Groups go out as channel list, PAN ID, port settings and then the save. Each is announced by its
// plan text before the command's own text.
INSTANTIATE_TEST_SUITE_P(
    Plans, WritePlanTest,
    testing::Values(
        PlanCase{"OnlyPanId",
                 [](ModemInfo& i) { EditPanId(i, 0x1234); },
                 {"3C 03 02 12 34 27 3E", kSave},
                 {texts::PLAN_PAN_ID, texts::SET_PAN_ID, texts::PLAN_SAVE, texts::SAVE_SETTINGS}},
        PlanCase{"OnlyPortSettings",
                 [](ModemInfo& i) { EditPort(i, 8, 1, 1, 1, 10); },
                 {"3C 02 05 08 01 01 01 0A 04 3E", kSave},
                 {texts::PLAN_PORT_SETTINGS, texts::SET_PORT_SETTINGS, texts::PLAN_SAVE, texts::SAVE_SETTINGS}},
        PlanCase{"OnlyChannelList",
                 [](ModemInfo& i) { EditChannelList(i, 0x800); },
                 {"3C 04 04 00 00 08 00 08 3E", kSave},
                 {texts::PLAN_CHANNEL_LIST, texts::SET_CHANNEL_LIST, texts::PLAN_SAVE, texts::SAVE_SETTINGS}},
        PlanCase{"AllThreeInFixedOrder",
                 [](ModemInfo& i) {
                   // Edited in the reverse order of the plan: the order does not follow the edits.
                   EditPort(i, 8, 1, 1, 1, 10);
                   EditPanId(i, 0x1234);
                   EditChannelList(i, 0x7FFF800);
                 },
                 {"3C 04 04 07 FF F8 00 00 3E", "3C 03 02 12 34 27 3E", "3C 02 05 08 01 01 01 0A 04 3E", kSave},
                 {texts::PLAN_CHANNEL_LIST, texts::SET_CHANNEL_LIST, texts::PLAN_PAN_ID, texts::SET_PAN_ID,
                  texts::PLAN_PORT_SETTINGS, texts::SET_PORT_SETTINGS, texts::PLAN_SAVE, texts::SAVE_SETTINGS}},
        PlanCase{"NeverReadGroupEdited",
                 [](ModemInfo& i) {
                   // A never-read group marked STATE_CHANGED is still written: 0x00FF goes out as
                   // 00 FF with check byte FE, which is 03 ^ 02 ^ 00 ^ FF.
                   i.m_panIdState = STATE_CHANGED;
                   i.m_panId = 0x00FF;
                 },
                 {"3C 03 02 00 FF FE 3E", kSave},
                 {texts::PLAN_PAN_ID, texts::SET_PAN_ID, texts::PLAN_SAVE, texts::SAVE_SETTINGS}}),
    [](const testing::TestParamInfo<PlanCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(WriteChangesTest, NothingChangedSendsNothing) {
  ClientFixture f;
  ReadRecord(f.info);
  AnswerAllOk(f);

  // Returns 1 when nothing changed: the plan reports this and sends nothing, not even the save.
  EXPECT_EQ(f.client->WriteChanges(), 1);

  EXPECT_EQ(f.status.Texts(), Texts{texts::PLAN_NOTHING_CHANGED});
  EXPECT_TRUE(f.device->m_written.empty());
}

TEST(WriteChangesTest, NothingChangedAfterAReset) {
  ClientFixture f;
  ReadRecord(f.info);
  EditPanId(f.info, 0x1234);
  f.info.Reset();  // as a network-state read does

  // Reset has dropped the edit's STATE_CHANGED, so the plan finds nothing to write.
  EXPECT_EQ(f.client->WriteChanges(), 1);

  EXPECT_EQ(f.status.Texts(), Texts{texts::PLAN_NOTHING_CHANGED});
  EXPECT_TRUE(f.device->m_written.empty());
}

// A failing command stops the plan: nothing more is sent and the record keeps every group changed.
struct PlanFailureCase {
  const char* name;
  // The command whose first answer makes the plan fail.
  uint8_t failingCode;
  Bytes failingAnswer;  // empty = silence
  std::vector<std::string> frames;
  const wchar_t* lastText;
};
void PrintTo(const PlanFailureCase& c, std::ostream* os) { *os << c.name; }

class WritePlanFailureTest : public testing::TestWithParam<PlanFailureCase> {};

TEST_P(WritePlanFailureTest, StopsAndLeavesTheRecordChanged) {
  const PlanFailureCase& c = GetParam();
  ClientFixture f;
  ReadRecord(f.info);
  // Queued before AnswerAllOk's answer, so it is the first reply for that code. An empty
  // failingAnswer is queued too and means no answer.
  f.device->Answer(c.failingCode, c.failingAnswer);
  AnswerAllOk(f);  // after the failing answer: only the first answer per code is used while it lasts
  // All three groups are edited, so the plan would send all of them; 0x1800 is sent as 00 00 18
  // 00.
  EditChannelList(f.info, 0x1800);
  EditPanId(f.info, 0x1234);
  EditPort(f.info, 8, 1, 1, 1, 10);
  const ModemInfo edited = f.info;

  // Returns 1 at the first failing command.
  EXPECT_EQ(f.client->WriteChanges(), 1);

  // Writing stops with the failing command's frame.
  EXPECT_EQ(WrittenHex(*f.device), c.frames);
  EXPECT_EQ(f.status.Last(), c.lastText);
  const ModemInfo& i = f.info;
  // Even groups accepted before the failure keep STATE_CHANGED and their old device copies. The
  // record marks groups as written only when the whole plan, save included, succeeds.
  EXPECT_EQ(i.m_channelListState, STATE_KNOWN | STATE_CHANGED);
  EXPECT_EQ(i.m_panIdState, STATE_KNOWN | STATE_CHANGED);
  EXPECT_EQ(i.m_portSettingsState, STATE_KNOWN | STATE_CHANGED);
  EXPECT_EQ(i.m_deviceChannelList, 0x7FFF800);
  EXPECT_EQ(i.m_devicePanId, 0x0101);
  EXPECT_EQ(i.m_devicePortBaud, 32);
  EXPECT_EQ(i.m_devicePortTimeout, 50);
  // The edited values stay in place, so the same edits can be written again.
  EXPECT_EQ(i.m_channelList, edited.m_channelList);
  EXPECT_EQ(i.m_panId, edited.m_panId);
}

const char* const kChannels = "3C 04 04 00 00 18 00 18 3E";
const char* const kPanId = "3C 03 02 12 34 27 3E";
const char* const kPort = "3C 02 05 08 01 01 01 0A 04 3E";

// The listed frames show where the plan stops. A refused or silent command ends it right after its
// own frame. An empty save answer, or a DEVICE ERROR to the save, fails after all four frames, and
// the error case shows the modem's text for code 1.
INSTANTIATE_TEST_SUITE_P(
    Failures, WritePlanFailureTest,
    testing::Values(
        PlanFailureCase{
            "ChannelListRefused", CMD_CHANNEL_LIST, Frame(0x44, {0x01}), {kChannels}, texts::SET_CHANNEL_LIST_FAILED},
        PlanFailureCase{"PanIdRefusedAfterChannelList",
                        CMD_PAN_ID,
                        Frame(0x43, {0x01}),
                        {kChannels, kPanId},
                        texts::SET_PAN_ID_FAILED},
        PlanFailureCase{
            "PanIdSilentAfterChannelList", CMD_PAN_ID, {}, {kChannels, kPanId}, texts::SET_PAN_ID_NO_ANSWER},
        PlanFailureCase{"PortSettingsRefused",
                        CMD_PORT_SETTINGS,
                        Frame(0x42, {0x03}),
                        {kChannels, kPanId, kPort},
                        texts::SET_PORT_SETTINGS_FAILED},
        PlanFailureCase{"SaveWithoutPayload",
                        CMD_SAVE,
                        Frame(0x41),
                        {kChannels, kPanId, kPort, kSave},
                        texts::SAVE_SETTINGS_FAILED},
        PlanFailureCase{"SaveDeviceError",
                        CMD_SAVE,
                        Frame(EVENT_DEVICE_ERROR, {0x01}),
                        {kChannels, kPanId, kPort, kSave},
                        L"нет синхронной реакции от PIM"}),
    [](const testing::TestParamInfo<PlanFailureCase>& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
