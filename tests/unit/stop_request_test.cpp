// A stop request (Ctrl-C, a request to terminate) seen by the modem client's waits and by the
// event listener at their next read, on the virtual clock.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client_fixture.h"
#include "core/stop_request.h"
#include "modem/modem_texts.h"
#include "protocol/event_listener.h"
#include "protocol/frame.h"
#include "protocol/protocol_texts.h"
#include "stop_signals.h"

namespace {

// Searches every text the recording status line has shown, not only the last one, so a test can
// prove that a text never appeared.
bool Shows(const RecordingStatusLine& status, const std::wstring& text) {
  const auto texts = status.Texts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The stop is requested as the device's read number `atRead` begins.
void StopAtRead(ClientFixture& f, StopRequest& stop, int atRead) {
  // The client gets the request first so that its waits can see it. The hook captures the fixture
  // and the request by reference, so both must outlive every read the test makes.
  f.client->SetStopRequest(&stop);
  f.device->m_beforeRead = [&f, &stop, atRead] {
    // The count is compared for equality, so the request is made once, at that one read, with
    // SIGINT as its cause.
    if (f.device->m_readCount == atRead) stop.Request(SIGINT);
  };
}

// A second Request does not replace the cause: SIGTERM comes first, and Cause still reports it
// after SIGINT. Requested does not depend on a nonzero cause, as the request with 0 shows.
TEST(StopRequestTest, TheFirstCauseIsKept) {
  StopRequest stop;
  EXPECT_FALSE(stop.Requested());
  stop.Request(SIGTERM);
  stop.Request(SIGINT);
  EXPECT_TRUE(stop.Requested());
  EXPECT_EQ(stop.Cause(), SIGTERM);
  StopRequest unnamed;
  unnamed.Request(0);
  EXPECT_TRUE(unnamed.Requested());
}

TEST(StopRequestTest, ExitStatusOfTheSignal) {
  StopRequest interrupted, terminated;
  interrupted.Request(SIGINT);
  terminated.Request(SIGTERM);
  // The statuses follow the shell rule of 128 plus the signal number: SIGINT is 2, giving 130, and
  // SIGTERM is 15, giving 143.
  EXPECT_EQ(StopExitStatus(interrupted), 130);
  EXPECT_EQ(StopExitStatus(terminated), 143);
#ifndef _WIN32
  StopRequest hungUp, quit;
  hungUp.Request(SIGHUP);
  quit.Request(SIGQUIT);
  EXPECT_EQ(StopExitStatus(hungUp), 129);
  EXPECT_EQ(StopExitStatus(quit), 131);
#endif
}

// The stop comes as read 3 begins. The wait reports failure (1) with STOPPED, the read count stays
// at 3, and the timeout text that a normal expiry shows never appears.
TEST(StopRequestTest, WaitEndsBeforeItsNextReadWithoutTheTimeoutText) {
  ClientFixture f;
  StopRequest stop;
  StopAtRead(f, stop, 3);
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A), 1);
  EXPECT_EQ(f.client->WaitEnded(), WaitEnd::STOPPED);
  // This separate check states that this stop is not reported as a device error.
  EXPECT_NE(f.client->WaitEnded(), WaitEnd::DEVICE_ERROR);
  EXPECT_EQ(f.device->m_readCount, 3);
  EXPECT_FALSE(Shows(f.status, protocol_texts::WAIT_TIMEOUT));
}

// This is the control case. The same wait, with a request attached but never made, ends with
// TIMEOUT and shows the timeout text, so the difference in the test above comes from the request
// alone.
TEST(StopRequestTest, WithoutARequestTheWaitRunsToItsTimeout) {
  ClientFixture f;
  StopRequest stop;
  f.client->SetStopRequest(&stop);
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A), 1);
  EXPECT_EQ(f.client->WaitEnded(), WaitEnd::TIMEOUT);
  EXPECT_TRUE(Shows(f.status, protocol_texts::WAIT_TIMEOUT));
}

// A command whose modem does not answer, stopped at its second read: it fails at once with its
// own no-answer text, after its one request.
struct StoppedCommand {
  const char* name;
  // Runs the command on the fixture's client and returns its result, which is 1 on failure.
  std::function<int(ModemClient&)> run;
  // The status text expected last: the command's own no-answer text rather than a generic one.
  std::wstring failureText;
};

class StoppedCommandTest : public ::testing::TestWithParam<StoppedCommand> {};

// With the stop at read 2, each command has written exactly one request. It ends STOPPED, and its
// own failure text is the last status.
TEST_P(StoppedCommandTest, EndsWithItsOwnFailureText) {
  const StoppedCommand& c = GetParam();
  ClientFixture f;
  StopRequest stop;
  StopAtRead(f, stop, 2);
  EXPECT_EQ(c.run(*f.client), 1);
  EXPECT_EQ(f.client->WaitEnded(), WaitEnd::STOPPED);
  EXPECT_EQ(f.status.Last(), c.failureText);
  EXPECT_EQ(f.device->m_readCount, 2);
  EXPECT_EQ(f.device->m_written.size(), 1u);
}

// The last argument turns each case's name into the suffix of the test name, so a failure names
// the command.
INSTANTIATE_TEST_SUITE_P(
    Commands, StoppedCommandTest,
    ::testing::Values(StoppedCommand{"ReadDeviceInfo", [](ModemClient& c) { return c.ReadDeviceInfo(); },
                                     modem_texts::READ_SERIAL_NUMBER_NO_ANSWER},
                      StoppedCommand{"ReadNetworkState", [](ModemClient& c) { return c.ReadNetworkState(); },
                                     modem_texts::READ_CURRENT_CHANNEL_NO_ANSWER},
                      StoppedCommand{"ClearInfoTable", [](ModemClient& c) { return c.ClearInfoTable(); },
                                     modem_texts::INFO_TABLE_CLEAR_NO_ANSWER},
                      StoppedCommand{"LeaveNet", [](ModemClient& c) { return c.LeaveNet(L"200000002"); },
                                     modem_texts::LEAVE_NET_NO_ANSWER_1},
                      StoppedCommand{"SaveSettings", [](ModemClient& c) { return c.SaveSettings(); },
                                     modem_texts::SAVE_SETTINGS_NO_ANSWER}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Once a stop is requested no command sends anything: it fails at once, on its no-answer
// path, whatever it is.
struct CommandOnAStoppedClient {
  const char* name;
  std::function<int(ModemClient&)> run;
};

class StoppedBeforeTheRequestTest : public ::testing::TestWithParam<CommandOnAStoppedClient> {};

// The request is made before any command runs. The device then sees no write and no read, the wait
// state is STOPPED, and the recorded failure kind is STOPPED too.
TEST_P(StoppedBeforeTheRequestTest, SendsNothing) {
  const CommandOnAStoppedClient& c = GetParam();
  ClientFixture f;
  // The device gets answers and the PAN ID is marked as edited. A command that did run would then
  // have replies to read and a change to write, so zero writes shows that the stop check comes
  // first, not that there was no work.
  f.device->Answer(CMD_INFO_TABLE, Frame(CMD_INFO_TABLE | RESPONSE_BIT, {0, 0, 0, 0}));
  f.device->Answer(CMD_SERIAL_NUMBER, Frame(CMD_SERIAL_NUMBER | RESPONSE_BIT, std::vector<uint8_t>(9, '1')));
  f.info.m_panId = 0x1234;
  f.info.MarkPanIdEdited();
  StopRequest stop;
  stop.Request(SIGTERM);
  f.client->SetStopRequest(&stop);
  EXPECT_EQ(c.run(*f.client), 1);
  EXPECT_EQ(f.device->m_written.size(), 0u);
  EXPECT_EQ(f.device->m_readCount, 0);
  EXPECT_EQ(f.client->WaitEnded(), WaitEnd::STOPPED);
  EXPECT_EQ(f.client->LastFailure().kind, FailureKind::STOPPED);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StoppedBeforeTheRequestTest,
    ::testing::Values(CommandOnAStoppedClient{"KeepAlive", [](ModemClient& c) { return c.KeepAlive(); }},
                      CommandOnAStoppedClient{"ReadDeviceInfo", [](ModemClient& c) { return c.ReadDeviceInfo(); }},
                      CommandOnAStoppedClient{"ReadPortSettings", [](ModemClient& c) { return c.ReadPortSettings(); }},
                      CommandOnAStoppedClient{"WriteChanges", [](ModemClient& c) { return c.WriteChanges(); }},
                      CommandOnAStoppedClient{"SetChannelList", [](ModemClient& c) { return c.SetChannelList(); }},
                      CommandOnAStoppedClient{"SaveSettings", [](ModemClient& c) { return c.SaveSettings(); }},
                      CommandOnAStoppedClient{"ReadNetworkState", [](ModemClient& c) { return c.ReadNetworkState(); }},
                      CommandOnAStoppedClient{"ReadBlackList", [](ModemClient& c) { return c.ReadBlackList(); }},
                      CommandOnAStoppedClient{"ReadInfoTable", [](ModemClient& c) { return c.ReadInfoTable(); }},
                      CommandOnAStoppedClient{"ClearInfoTable", [](ModemClient& c) { return c.ClearInfoTable(); }},
                      CommandOnAStoppedClient{"LeaveNet", [](ModemClient& c) { return c.LeaveNet(L"200000002"); }},
                      CommandOnAStoppedClient{"Bridge",
                                              [](ModemClient& c) {
                                                // Bridge reports through this out parameter. 255 is
                                                // only its starting value and is not checked
                                                // afterwards.
                                                int code = 255;
                                                return c.Bridge(L"100000001", L"200000002", code);
                                              }},
                      CommandOnAStoppedClient{"NetStart", [](ModemClient& c) { return c.NetStart(); }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A stopped table read still clears the two stale router rows. It then shows exactly two texts:
// the table heading, then its no-answer text.
TEST(StopRequestTest, AStoppedTableReadShowsItsNoAnswerText) {
  ClientFixture f;
  f.info.m_routerTable.resize(2);
  StopRequest stop;
  stop.Request(SIGINT);
  f.client->SetStopRequest(&stop);
  EXPECT_EQ(f.client->ReadInfoTable(), 1);
  EXPECT_TRUE(f.info.m_routerTable.empty());
  EXPECT_EQ(f.status.Texts(), (std::vector<std::wstring>{modem_texts::INFO_TABLE, modem_texts::INFO_TABLE_NO_ANSWER}));
}

TEST(StopRequestTest, StoppedClientSendsNoFurtherRequest) {
  ClientFixture f;
  f.device->Answer(CMD_SERIAL_NUMBER,
                   Frame(CMD_SERIAL_NUMBER | RESPONSE_BIT, {'1', '0', '0', '0', '0', '0', '0', '0', '1'}));
  StopRequest stop;
  f.client->SetStopRequest(&stop);
  // The stop comes with the last byte of the serial number's answer (14 bytes): that wait
  // ends with its frame, and the MAC address is not asked for.
  f.device->m_beforeRead = [&] {
    // The serial number's answer is 14 bytes, one per read: 9 payload bytes plus 5 of framing.
    // Stopping at read 14 lets that frame complete, so the serial is stored. The next request is
    // never written, which leaves one write and the MAC address no-answer text last.
    if (f.device->m_readCount == 14) stop.Request(SIGTERM);
  };
  EXPECT_EQ(f.client->ReadDeviceInfo(), 1);
  ASSERT_EQ(f.device->m_written.size(), 1u);
  EXPECT_EQ(f.info.m_serialNumber, L"100000001");
  EXPECT_EQ(f.status.Last(), modem_texts::READ_MAC_ADDRESS_NO_ANSWER);
}

// The listener returns 0 on a stop, not a failure code. The six-byte event frame (one payload byte
// plus the same 5 of framing) is read and delivered, then idle reads follow until the stop at read
// 10 ends the loop after that read.
TEST(StopRequestTest, ListenerEndsAfterTheReadDuringWhichItCame) {
  VirtualClock clock;
  auto handle = MakeScriptedDevice(clock);
  ScriptedDevice* device = handle.device;
  SerialPort port(L"COM1", std::move(handle.owned), ScriptedPortPath);
  ASSERT_EQ(port.Open(), 0);
  StopRequest stop;
  device->m_beforeRead = [&] {
    if (device->m_readCount == 6 + 4) stop.Request(SIGINT);
  };
  struct CountingSink : EventSink {
    // Counts delivered events, to show that the one fed event reached the sink before the stop.
    void OnEvent(const EventRecord&) override { ++count; }
    int count = 0;
  } sink;
  device->Feed(Frame('M', {16}));
  std::atomic<int32_t> listening{0};
  EXPECT_EQ(ListenForEvents(port, listening, clock, sink, &stop), 0);
  EXPECT_EQ(device->m_readCount, 6 + 4);  // the event's six bytes, then idle reads up to the stop
  EXPECT_EQ(sink.count, 1);
}

}  // namespace
