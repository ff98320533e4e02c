#include <gtest/gtest.h>

#include <vector>

#include "client_fixture.h"
#include "protocol/frame.h"

namespace {

const std::vector<uint8_t> kSerialPayload = {'0', '1', '2', '3', '4', '5', '6', '7', '8'};

}  // namespace

TEST(SendRequestTest, WholeFrameOrFailure) {
  const auto frame = BuildFrame(CMD_SERIAL_NUMBER);
  {
    ClientFixture f;
    EXPECT_TRUE(f.client->SendRequest(frame.data(), frame.size()));
    ASSERT_EQ(f.device->m_written.size(), 1u);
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
    f.device->m_shortWriteBy = 1;
    EXPECT_FALSE(f.client->SendRequest(frame.data(), frame.size()));
  }
  {
    ClientFixture f;
    f.port->Close();
    EXPECT_FALSE(f.client->SendRequest(frame.data(), frame.size()));
    EXPECT_TRUE(f.device->m_written.empty());
  }
}

TEST(KeepAliveTest, SendsTheSerialNumberRequestAndIgnoresThePayload) {
  ClientFixture f;
  f.device->Answer(CMD_SERIAL_NUMBER, Frame(0x4A, kSerialPayload));
  EXPECT_EQ(f.client->KeepAlive(), 0);
  EXPECT_EQ(Hex(f.device->AllWritten()), "3C 0A 00 0A 3E");
  EXPECT_TRUE(f.info.m_serialNumber.empty());
  EXPECT_TRUE(f.status.Entries().empty());
}

TEST(KeepAliveTest, FailsSilentlyOnWriteFailureAndTimesOutWithWaitTexts) {
  {
    ClientFixture f;
    f.device->m_shortWriteBy = 5;
    EXPECT_EQ(f.client->KeepAlive(), 1);
    EXPECT_TRUE(f.status.Entries().empty());
  }
  {
    ClientFixture f;
    EXPECT_EQ(f.client->KeepAlive(), 1);
    EXPECT_EQ(f.status.Last(), L"таймаут ожидания ответа...");
  }
}
