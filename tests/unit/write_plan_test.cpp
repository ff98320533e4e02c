// The write plan shared by veskctl and the desktop tool: values into the record with their
// change marks, the changes as data, the changed groups sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_fixture.h"
#include "modem/modem_texts.h"
#include "profile/write_plan.h"
#include "protocol/frame.h"

namespace {

// A record as after a successful device read: every group known and unchanged.
void ReadRecord(ModemInfo& info) {
  // The current and device values are equal, so no group counts as changed.
  info.m_channelList = info.m_deviceChannelList = 0x800;
  info.m_panId = info.m_devicePanId = 0x00ab;
  const ModemInterface read{.baud = 128, .parity = 1, .stopBits = 1, .dataBits = 1, .timeout = 10};
  info.SetCurrentInterface(read);
  info.SetDeviceInterface(read);
  // All three groups are known and none is marked changed.
  info.m_channelListState = info.m_panIdState = info.m_portSettingsState = STATE_KNOWN;
}

TEST(WritePlanTest, ValuesGoIntoTheRecordWithTheirGroupsMarks) {
  ModemInfo info;
  ReadRecord(info);
  WriteValues values;
  values.panId = 0x1234;
  values.parityCode = PORT_PARITY_EVEN;
  // Only the fields set in `values` are applied. Each value that differs from the device's marks
  // its group changed.
  ApplyWriteValues(values, info);
  EXPECT_EQ(info.m_panId, 0x1234);
  EXPECT_EQ(info.m_panIdState, STATE_KNOWN | STATE_CHANGED);
  EXPECT_EQ(info.CurrentInterface(),
            (ModemInterface{.baud = 128, .parity = PORT_PARITY_EVEN, .stopBits = 1, .dataBits = 1, .timeout = 10}));
  EXPECT_EQ(info.m_portSettingsState, STATE_KNOWN | STATE_CHANGED);
  EXPECT_EQ(info.m_channelListState, STATE_KNOWN);  // not given: untouched

  // The plan holds from and to values only for changed groups.
  const WritePlan plan = PlanOfRecord(info);
  EXPECT_FALSE(plan.channels);
  ASSERT_TRUE(plan.panId);
  EXPECT_EQ(plan.panId->from, 0x00ab);
  EXPECT_EQ(plan.panId->to, 0x1234);
  ASSERT_TRUE(plan.uart);
  // From is the parity read from the device, 1, which is PORT_PARITY_NONE.
  EXPECT_EQ(plan.uart->from.parity, PORT_PARITY_NONE);
  EXPECT_EQ(plan.uart->to.parity, PORT_PARITY_EVEN);
}

TEST(WritePlanTest, ValuesTheModemHoldsAlreadyMakeAnEmptyPlan) {
  ModemInfo info;
  ReadRecord(info);
  WriteValues values;
  values.panId = 0x00ab;
  values.channelMask = 0x800;
  values.timeoutMs = 10;
  // Every value equals what was read, so no group is marked and the plan is empty.
  ApplyWriteValues(values, info);
  EXPECT_EQ(info.m_panIdState, STATE_KNOWN);
  EXPECT_EQ(info.m_channelListState, STATE_KNOWN);
  EXPECT_EQ(info.m_portSettingsState, STATE_KNOWN);
  EXPECT_TRUE(PlanOfRecord(info).Empty());
}

TEST(WritePlanTest, KnownValuesLeaveOutWhatWasNeverRead) {
  ModemInfo info;
  info.m_panId = 0x0102;
  info.m_portTimeout = 20;
  // PAN id and timeout are set in the record and come back. Channel mask, baud and parity come
  // back empty.
  const WriteValues values = KnownValues(info);
  EXPECT_EQ(values.panId, 0x0102);
  EXPECT_EQ(values.timeoutMs, 20);
  EXPECT_FALSE(values.channelMask);
  EXPECT_FALSE(values.baudCode);
  EXPECT_FALSE(values.parityCode);
}

TEST(WritePlanTest, SendingEndsByWhatHappened) {
  {  // a refused value: nothing sent
    ClientFixture f;
    ReadRecord(f.info);
    // 0x10000 does not fit the two-byte PAN id, so sending stops before the first write, with the
    // PAN id error text.
    f.info.m_panId = 0x10000;
    f.info.MarkPanIdEdited();
    EXPECT_EQ(SendChangedGroups(*f.client, f.info), WriteOutcome::INVALID_VALUE);
    EXPECT_TRUE(f.device->m_written.empty());
    EXPECT_EQ(f.status.Texts().back(), modem_texts::INVALID_PAN_ID);
  }
  {  // nothing changed: nothing sent
    ClientFixture f;
    ReadRecord(f.info);
    EXPECT_EQ(SendChangedGroups(*f.client, f.info), WriteOutcome::NOTHING_TO_SEND);
    EXPECT_TRUE(f.device->m_written.empty());
  }
  {  // the group and the save, both accepted
    ClientFixture f;
    ReadRecord(f.info);
    // Each scripted answer has the command's code with RESPONSE_BIT set and a status byte of 00.
    for (uint8_t code : {CMD_PAN_ID, CMD_SAVE}) f.device->Answer(code, Frame(code | RESPONSE_BIT, {0x00}));
    WriteValues values;
    values.panId = 0x1234;
    ApplyWriteValues(values, f.info);
    EXPECT_EQ(SendChangedGroups(*f.client, f.info), WriteOutcome::WRITTEN);
    // Two frames are written, the group and then the save. Afterwards the PAN id group is known
    // again and no longer changed.
    EXPECT_EQ(f.device->m_written.size(), 2u);
    EXPECT_EQ(f.info.m_panIdState, STATE_KNOWN);
  }
  {  // no answer to the group's write
    ClientFixture f;
    ReadRecord(f.info);
    WriteValues values;
    values.panId = 0x1234;
    ApplyWriteValues(values, f.info);
    // Nothing is scripted, so the group's write gets no answer and the save is never sent.
    EXPECT_EQ(SendChangedGroups(*f.client, f.info), WriteOutcome::FAILED);
    EXPECT_EQ(f.device->m_written.size(), 1u);
  }
}

}  // namespace
