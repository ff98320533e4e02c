// A profile's "meta": where and when it was taken, written by backup and ignored by every
// reader of a profile (veskctl's write --profile and the desktop tool's profile loading).
#include <gtest/gtest.h>

#include "modem/modem_info.h"
#include "profile/profile_json.h"
#include "profile/profile_values.h"

namespace {

TEST(ProfileMetaTest, TimeIsIso8601Utc) {
  struct Case {
    int64_t seconds;
    int64_t extraMs;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "1970-01-01T00:00:00Z"},
      {951782399, 999, "2000-02-28T23:59:59Z"},  // milliseconds are cut, not rounded
      {1709251199, 0, "2024-02-29T23:59:59Z"},
      {1797555723, 500, "2026-12-18T01:02:03Z"},
      {4102444800, 0, "2100-01-01T00:00:00Z"},
  };
  for (const Case& c : cases) {
    const auto time =
        std::chrono::system_clock::time_point(std::chrono::seconds(c.seconds)) + std::chrono::milliseconds(c.extraMs);
    EXPECT_EQ(UtcTimeText(time), c.text) << c.seconds;
  }
}

TEST(ProfileMetaTest, BackupWritesItAndAProfileWithoutItHasNone) {
  const ModemInfo info;
  const ProfileMeta meta{"2026-12-18T01:02:03Z", "veskctl", "1.2.3", "/dev/ttyUSB0", "bench-7"};
  EXPECT_EQ(ProfileJson(info, meta)["meta"].dump(),
            R"({"host":"bench-7","port":"/dev/ttyUSB0","time":"2026-12-18T01:02:03Z","tool":"veskctl",)"
            R"("toolVersion":"1.2.3"})");
  ProfileMeta nameless = meta;
  nameless.host.clear();
  EXPECT_EQ(ProfileJson(info, nameless)["meta"]["host"], nullptr);
  EXPECT_FALSE(ProfileJson(info).contains("meta"));
  // The rest of the profile is the same with or without it.
  nlohmann::json withMeta = ProfileJson(info, meta);
  withMeta.erase("meta");
  EXPECT_EQ(withMeta, ProfileJson(info));
  EXPECT_EQ(ProfileText(info, meta), ProfileJson(info, meta).dump(2) + "\n");
}

TEST(ProfileMetaTest, ReadingAProfileIgnoresIt) {
  const std::string body = R"("identity":{"serialNumber":"100000001"},"panId":"1a2b","channels":[1,16],)"
                           R"("uart":{"baud":9600,"parity":"even","stopBits":1,"dataBits":8,"timeoutMs":10})";
  const std::string metas[] = {
      R"("meta":{"time":"2026-12-18T01:02:03Z","tool":"veskctl","toolVersion":"1.2.3","port":"COM3","host":null})",
      // What a later version may put there, or a hand-edited one: none of it is read.
      R"("meta":{"panId":"ffff","channels":[2],"uart":{"baud":1200},"identity":{"serialNumber":"999999999"}})",
      R"("meta":"taken on the bench")",
      R"("meta":[1,2,{"x":null}])",
      R"("meta":null)",
  };
  const WriteValues plain = ParseProfile("{" + body + "}");
  for (const std::string& meta : metas) {
    SCOPED_TRACE(meta);
    for (const std::string& text : {"{" + meta + "," + body + "}", "{" + body + "," + meta + "}"}) {
      const WriteValues v = ParseProfile(text);
      EXPECT_EQ(v.panId, 0x1a2b);
      EXPECT_EQ(v.channelMask, plain.channelMask);
      EXPECT_EQ(v.baudCode, plain.baudCode);
      EXPECT_EQ(v.parityCode, plain.parityCode);
      EXPECT_EQ(v.stopBitsCode, plain.stopBitsCode);
      EXPECT_EQ(v.dataBitsCode, plain.dataBitsCode);
      EXPECT_EQ(v.timeoutMs, 10);
      EXPECT_EQ(v.profileSerial, L"100000001");
    }
  }
}

}  // namespace
