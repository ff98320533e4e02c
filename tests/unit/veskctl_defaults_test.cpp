// veskctl's connection when the command line names none: store, environment, own defaults.
#include <gtest/gtest.h>

#include <map>

#include "connection_defaults.h"
#include "memory_registry.h"
#include "settings/connection_settings.h"

namespace {

// The five connection fields are kept as text so that one table row can spell out what
// ConnectionDefaults must hold.
struct Expected {
  std::string port, baud, parity, dataBits, stopBits;
};

// Each field is compared on its own, so a failure names the exact field that differs.
void ExpectDefaults(const ConnectionDefaults& d, const Expected& e) {
  EXPECT_EQ(d.port, e.port);
  EXPECT_EQ(d.baud, e.baud);
  EXPECT_EQ(d.parity, e.parity);
  EXPECT_EQ(d.dataBits, e.dataBits);
  EXPECT_EQ(d.stopBits, e.stopBits);
}

// Builds a value of DWORD type; the store's numeric settings are list indexes, not plain numbers.
RegValue Dword(const wchar_t* name, uint32_t value) { return {name, REGTYPE_DWORD, DwordData(value)}; }

TEST(VeskctlDefaultsTest, EachMissingStoredValueFallsBackToVeskctlsOwn) {
  struct Case {
    const char* what;
    std::vector<RegValue> stored;
    Expected expected;
  };
  const RegValue port{L"lastComPort", REGTYPE_SZ, StoredPortData(L"COM5")};
  // Speed index 3 gives 9600, parity index 1 gives even and 2 gives odd, lastComBStop 1 gives two
  // stop bits and lastComBData 0 gives 8. A missing speed gives 115200, not what index 0 would
  // give (1200). An index past the end of its list, or a speed stored as a string, falls back like
  // a missing value.
  const Case cases[] = {
      {"only the port: not 1200 baud", {port}, {"COM5", "115200", "none", "8", "1"}},
      {"empty key", {}, {"", "115200", "none", "8", "1"}},
      {"all five",
       {port, Dword(L"lastComSpeed", 3), Dword(L"lastComParity", 1), Dword(L"lastComBStop", 1),
        Dword(L"lastComBData", 0)},
       {"COM5", "9600", "even", "8", "2"}},
      {"speed index 0 is 1200 when stored",
       {Dword(L"lastComSpeed", 0), Dword(L"lastComParity", 2)},
       {"", "1200", "odd", "8", "1"}},
      {"indexes beyond their lists",
       {Dword(L"lastComSpeed", 12), Dword(L"lastComParity", 3), Dword(L"lastComBData", 2)},
       {"", "115200", "none", "8", "1"}},
      {"a speed that is no DWORD", {{L"lastComSpeed", REGTYPE_SZ, SzData(L"3")}}, {"", "115200", "none", "8", "1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRegistry registry;
    // The key the store is read from; any other key leaves the defaults as if nothing were stored.
    registry.m_keys[L"SOFTWARE\\Tavrelo\\veskConfig"] = c.stored;
    ExpectDefaults(ConnectionDefaultsFromStore(registry), c.expected);
  }
  // A registry that does not have the key at all gives the same result as an empty key.
  MemoryRegistry none;
  ExpectDefaults(ConnectionDefaultsFromStore(none), {"", "115200", "none", "8", "1"});
}

TEST(VeskctlDefaultsTest, EnvironmentComesBeforeTheStore) {
  MemoryRegistry registry;
  registry.m_keys[L"SOFTWARE\\Tavrelo\\veskConfig"] = {{L"lastComPort", REGTYPE_SZ, StoredPortData(L"COM5")},
                                                       Dword(L"lastComSpeed", 3)};
  ConnectionDefaults d = ConnectionDefaultsFromStore(registry);
  std::map<std::string, std::string> env{{"VESKCTL_PORT", "/dev/ttyUSB1"}, {"VESKCTL_BAUD", "38400"}};
  // The lookup follows getenv: it returns nullptr for a name that is not set, and the pointer
  // stays valid while `env` is unchanged.
  ApplyEnvironment(d, [&](const char* name) { return env.count(name) ? env[name].c_str() : nullptr; });
  ExpectDefaults(d, {"/dev/ttyUSB1", "38400", "none", "8", "1"});
  EXPECT_EQ(d.baudOrigin, "VESKCTL_BAUD");

  ConnectionDefaults empty = ConnectionDefaultsFromStore(registry);
  // An empty VESKCTL_PORT counts as unset, so the stored COM5 stays. With no VESKCTL_BAUD the
  // stored speed (index 3 → 9600) is used, and the origin is named after the --baud option.
  env = {{"VESKCTL_PORT", ""}};
  ApplyEnvironment(empty, [&](const char* name) { return env.count(name) ? env[name].c_str() : nullptr; });
  ExpectDefaults(empty, {"COM5", "9600", "none", "8", "1"});
  EXPECT_EQ(empty.baudOrigin, "--baud");
}

}  // namespace
