/*
 * Checks how ModemClient sends a request, keeps the line alive and records why a command failed.
 * SendRequest must put the whole frame on the wire or report false. KeepAlive sends the
 * serial-number request and discards the answer. The parameterised suite scripts one failing
 * scenario per command on a fresh fixture, then compares LastFailure and the last status text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client_fixture.h"
#include "core/stop_request.h"
#include "modem/modem_texts.h"
#include "protocol/code_texts.h"
#include "protocol/frame.h"
#include "protocol/protocol_texts.h"

namespace {

// Nine ASCII digits used as the answer's payload, which KeepAlive must not copy anywhere.
const std::vector<uint8_t> kSerialPayload = {'0', '1', '2', '3', '4', '5', '6', '7', '8'};

}  // namespace

// Four separate fixtures: a clean send, a pending line error, a short write and a closed port;
// only the first may return true.
TEST(SendRequestTest, WholeFrameOrFailure) {
  const auto frame = BuildFrame(CMD_SERIAL_NUMBER);
  {
    ClientFixture f;
    EXPECT_TRUE(f.client->SendRequest(frame.data(), frame.size()));
    ASSERT_EQ(f.device->m_written.size(), 1u);
    // The bytes are '<', code 0x0A, length 0, checksum 0x0A and '>'. The checksum is the XOR of
    // code, length and payload, so with no payload it equals the code.
    EXPECT_EQ(Hex(f.device->m_written[0]), "3C 0A 00 0A 3E");
  }
  {
    ClientFixture f;
    f.device->m_errorMasks = {0x1};
    EXPECT_FALSE(f.client->SendRequest(frame.data(), frame.size()));
    EXPECT_TRUE(f.device->m_written.empty()) << "a pending line error prevents the write";
  }
  {
    ClientFixture f;
    // The device accepts one byte less than the five-byte frame; a partial write counts as
    // failure, not as a sent request.
    f.device->m_shortWriteBy = 1;
    EXPECT_FALSE(f.client->SendRequest(frame.data(), frame.size()));
  }
  {
    ClientFixture f;
    // With the port closed before the call, SendRequest fails without reaching the device.
    f.port->Close();
    EXPECT_FALSE(f.client->SendRequest(frame.data(), frame.size()));
    EXPECT_TRUE(f.device->m_written.empty());
  }
}

TEST(KeepAliveTest, SendsTheSerialNumberRequestAndIgnoresThePayload) {
  ClientFixture f;
  // The device answers with a full serial payload: KeepAlive returns 0, and neither the info
  // record nor the status line changes.
  f.device->Answer(CMD_SERIAL_NUMBER, Frame(0x4A, kSerialPayload));
  EXPECT_EQ(f.client->KeepAlive(), 0);
  EXPECT_EQ(Hex(f.device->AllWritten()), "3C 0A 00 0A 3E");
  EXPECT_TRUE(f.info.m_serialNumber.empty());
  EXPECT_TRUE(f.status.Entries().empty());
}

TEST(KeepAliveTest, FailsSilentlyOnWriteFailureAndTimesOutWithWaitTexts) {
  {
    ClientFixture f;
    // Five bytes short means none of the five-byte frame goes out; KeepAlive returns 1 and writes
    // no status text for a failed send.
    f.device->m_shortWriteBy = 5;
    EXPECT_EQ(f.client->KeepAlive(), 1);
    EXPECT_TRUE(f.status.Entries().empty());
  }
  {
    ClientFixture f;
    // Nothing is scripted, so after a good send the wait runs out and its time-out text is the
    // last status.
    EXPECT_EQ(f.client->KeepAlive(), 1);
    EXPECT_EQ(f.status.Last(), L"таймаут ожидания ответа...");
  }
}

// Beside its 1 and its text, a failed command leaves the kind of its failure and that text in
// the client's record, for callers that must tell failures apart without reading texts.
struct FailingCommand {
  const char* name;
  // Prepares the fixture's device before the command runs; an empty lambda leaves the modem
  // silent.
  std::function<void(ClientFixture&)> script;
  std::function<int(ModemClient&)> run;
  FailureKind kind;
  std::wstring text;
};

class FailureRecordTest : public ::testing::TestWithParam<FailingCommand> {};

TEST_P(FailureRecordTest, KindAndTextOfTheFailure) {
  const FailingCommand& c = GetParam();
  ClientFixture f;
  StopRequest stop;
  // For the STOPPED case the stop is requested before the client gets it, so the command meets a
  // stop that is already set.
  if (c.kind == FailureKind::STOPPED) {
    stop.Request();
    f.client->SetStopRequest(&stop);
  }
  c.script(f);
  // Before any command the record holds NONE, so the kind seen afterwards comes from this run.
  EXPECT_EQ(f.client->LastFailure().kind, FailureKind::NONE);
  EXPECT_EQ(c.run(*f.client), 1);
  EXPECT_EQ(f.client->LastFailure().kind, c.kind);
  EXPECT_EQ(f.client->LastFailure().text, c.text);
  // Keep-alive cases expect no text, so the status line is not checked for them.
  if (!c.text.empty()) {
    EXPECT_EQ(f.status.Last(), c.text);
  }
}

// Each FailingCommand is one test; the final lambda names it by its name field.
INSTANTIATE_TEST_SUITE_P(
    Commands, FailureRecordTest,
    ::testing::Values(
        FailingCommand{"SilentModem", [](ClientFixture&) {}, [](ModemClient& c) { return c.ReadPanId(); },
                       FailureKind::TIMEOUT, modem_texts::READ_PAN_ID_NO_ANSWER},
        FailingCommand{"DeviceError",
                       [](ClientFixture& f) { f.device->Answer(CMD_SERIAL_NUMBER, Frame(EVENT_DEVICE_ERROR, {8})); },
                       [](ModemClient& c) { return c.ReadSerialNumber(); }, FailureKind::DEVICE_ERROR,
                       DeviceErrorText(8)},
        FailingCommand{"DeviceGone", [](ClientFixture& f) { f.device->m_goneAtMs = f.clock.NowMs() + 500; },
                       [](ModemClient& c) { return c.ReadInfoTable(); }, FailureKind::DEVICE_GONE,
                       modem_texts::INFO_TABLE_NO_ANSWER},
        FailingCommand{"Stopped", [](ClientFixture&) {}, [](ModemClient& c) { return c.ClearInfoTable(); },
                       FailureKind::STOPPED, modem_texts::INFO_TABLE_CLEAR_NO_ANSWER},
        FailingCommand{"WriteFailed", [](ClientFixture& f) { f.device->m_shortWriteBy = 1; },
                       [](ModemClient& c) { return c.NetStart(); }, FailureKind::WRITE_FAILED,
                       protocol_texts::WRITE_FAILED},
        FailingCommand{
            "NetStartRefused",
            [](ClientFixture& f) { f.device->Answer(CMD_NET_START, Frame(ResponseCode(CMD_NET_START), {0})); },
            [](ModemClient& c) { return c.NetStart(); }, FailureKind::REFUSED, modem_texts::NET_START_REFUSED},
        FailingCommand{
            "SaveWithoutResult", [](ClientFixture& f) { f.device->Answer(CMD_SAVE, Frame(ResponseCode(CMD_SAVE))); },
            [](ModemClient& c) { return c.SaveSettings(); }, FailureKind::REFUSED, modem_texts::SAVE_SETTINGS_FAILED},
        FailingCommand{"LeaveNetSecondReplyMissing",
                       [](ClientFixture& f) {
                         // An eleven-byte reply whose byte 10 is 0x01 makes the first LEAVE NET
                         // reply an acceptance. Nothing follows it, so the second wait times out
                         // with LEAVE_NET_NO_ANSWER_2.
                         std::vector<uint8_t> accepted(11, 0);
                         accepted[10] = 0x01;
                         f.device->Answer(CMD_LEAVE_NET, Frame(ResponseCode(CMD_LEAVE_NET), accepted));
                       },
                       [](ModemClient& c) { return c.LeaveNet(L"200000002"); }, FailureKind::TIMEOUT,
                       modem_texts::LEAVE_NET_NO_ANSWER_2},
        FailingCommand{"BadSerialNumber", [](ClientFixture&) {},
                       [](ModemClient& c) {
                         // The first serial number ends in U+0416, and the case expects Bridge to
                         // refuse it with BAD_SN1. code starts at 255 and is passed by reference.
                         int code = 255;
                         return c.Bridge(L"10000000\u0416", L"200000002", code);
                       },
                       FailureKind::REFUSED, modem_texts::BAD_SN1},
        FailingCommand{"NothingToWrite", [](ClientFixture&) {}, [](ModemClient& c) { return c.WriteChanges(); },
                       FailureKind::REFUSED, modem_texts::PLAN_NOTHING_CHANGED},
        // The keep-alive writes no text of its own: its record has none either.
        FailingCommand{"KeepAliveUnanswered", [](ClientFixture&) {}, [](ModemClient& c) { return c.KeepAlive(); },
                       FailureKind::TIMEOUT, L""},
        FailingCommand{"KeepAliveUnsent", [](ClientFixture& f) { f.device->m_shortWriteBy = 1; },
                       [](ModemClient& c) { return c.KeepAlive(); }, FailureKind::WRITE_FAILED, L""}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });
