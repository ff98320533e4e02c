// The port's device going away (a USB adapter pulled out) during a command or the monitor:
// the wait under way ends at once on the command's no-answer path, nothing more is sent, and
// the listener ends, all on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>

#include "client_fixture.h"
#include "modem/modem_texts.h"
#include "protocol/event_listener.h"
#include "protocol/frame.h"
#include "protocol/protocol_texts.h"

namespace {

constexpr int64_t GONE_AT_MS = 1000;

bool Shows(const RecordingStatusLine& status, const std::wstring& text) {
  const auto texts = status.Texts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A command whose modem does not answer; its device goes one second into the first wait.
struct GoneCommand {
  const char* name;
  std::function<int(ModemClient&)> run;
  std::wstring failureText;
  int64_t endsAtMs;  // the wait ends as the device goes; a step's pause may follow
};

class DeviceGoneCommandTest : public ::testing::TestWithParam<GoneCommand> {};

TEST_P(DeviceGoneCommandTest, EndsAtOnceWithItsOwnFailureText) {
  const GoneCommand& c = GetParam();
  ClientFixture f;
  const int64_t start = f.clock.NowMs();
  f.device->m_goneAtMs = start + GONE_AT_MS;
  EXPECT_EQ(c.run(*f.client), 1);
  EXPECT_EQ(f.client->WaitEnded(), WaitEnd::DEVICE_GONE);
  EXPECT_EQ(f.client->LastFailure().kind, FailureKind::DEVICE_GONE);
  EXPECT_EQ(f.status.Last(), c.failureText);
  EXPECT_FALSE(Shows(f.status, protocol_texts::WAIT_TIMEOUT));
  EXPECT_EQ(f.clock.NowMs() - start, c.endsAtMs);
  EXPECT_EQ(f.device->m_written.size(), 1u);
  EXPECT_TRUE(f.port->DeviceGone());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DeviceGoneCommandTest,
    ::testing::Values(GoneCommand{"ReadDeviceInfo", [](ModemClient& c) { return c.ReadDeviceInfo(); },
                                  modem_texts::READ_SERIAL_NUMBER_NO_ANSWER, GONE_AT_MS},
                      GoneCommand{"ReadNetworkState", [](ModemClient& c) { return c.ReadNetworkState(); },
                                  modem_texts::READ_CURRENT_CHANNEL_NO_ANSWER, GONE_AT_MS + 100},
                      GoneCommand{"ClearInfoTable", [](ModemClient& c) { return c.ClearInfoTable(); },
                                  modem_texts::INFO_TABLE_CLEAR_NO_ANSWER, GONE_AT_MS},
                      GoneCommand{"ReadInfoTable", [](ModemClient& c) { return c.ReadInfoTable(); },
                                  modem_texts::INFO_TABLE_NO_ANSWER, GONE_AT_MS},
                      GoneCommand{"LeaveNet", [](ModemClient& c) { return c.LeaveNet(L"200000002"); },
                                  modem_texts::LEAVE_NET_NO_ANSWER_1, GONE_AT_MS},
                      GoneCommand{"SaveSettings", [](ModemClient& c) { return c.SaveSettings(); },
                                  modem_texts::SAVE_SETTINGS_NO_ANSWER, GONE_AT_MS},
                      GoneCommand{"KeepAlive", [](ModemClient& c) { return c.KeepAlive(); }, L"", GONE_AT_MS}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Gone between two steps: the next step sends nothing and ends on its no-answer path.
TEST(DeviceGoneTest, NothingIsSentOnceTheDeviceHasGone) {
  ClientFixture f;
  f.device->Answer(CMD_SERIAL_NUMBER,
                   Frame(CMD_SERIAL_NUMBER | RESPONSE_BIT, {'1', '0', '0', '0', '0', '0', '0', '0', '1'}));
  // Gone during the pause after the serial number's answer.
  const int64_t start = f.clock.NowMs();
  f.device->m_goneAtMs = start + 50;
  EXPECT_EQ(f.client->ReadDeviceInfo(), 1);
  ASSERT_EQ(f.device->m_written.size(), 1u);
  EXPECT_EQ(f.info.m_serialNumber, L"100000001");
  EXPECT_EQ(f.client->WaitEnded(), WaitEnd::DEVICE_GONE);
  EXPECT_EQ(f.status.Last(), modem_texts::READ_MAC_ADDRESS_NO_ANSWER);
  EXPECT_EQ(f.clock.NowMs() - start, 100);  // the pause of the first step, none of the others
}

// A line that is merely silent is not a device that has gone: the wait runs to its time-out.
TEST(DeviceGoneTest, SilentLineStillTimesOut) {
  ClientFixture f;
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A), 1);
  EXPECT_EQ(f.client->WaitEnded(), WaitEnd::TIMEOUT);
  EXPECT_FALSE(f.port->DeviceGone());
}

TEST(DeviceGoneTest, ListenerEndsWhenTheDeviceGoesAfterTheEventsBefore) {
  ClientFixture f;
  struct CountingSink : EventSink {
    void OnEvent(const EventRecord&) override { ++count; }
    int count = 0;
  } sink;
  f.device->Feed(Frame('M', {16}));
  const int64_t start = f.clock.NowMs();
  f.device->m_goneAtMs = start + 5000;
  std::atomic<int32_t> listening{0};
  EXPECT_EQ(ListenForEvents(*f.port, listening, f.clock, sink), 1);
  EXPECT_EQ(sink.count, 1);
  EXPECT_EQ(f.clock.NowMs() - start, 5000);
}

}  // namespace
