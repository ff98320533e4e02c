// A COM name whose link leads to no terminal (the adapter pulled out, or a link to a file):
// veskctl opens nothing under that name, even with another modem that the name could reach,
// and lists the name as absent.
#include <filesystem>

#include "veskctl_e2e_fixture.h"

namespace {

TEST_F(VeskE2eTest, APulledAdapterTurnsItsNameIntoNoOtherModem) {
  StartSim();  // the link com1 of a modem that must not be reached through COM1's own link
  const std::string links = m_folder.Path() + "/veskConfig/dosdevices";
  const std::string pulled = m_folder.Path() + "/ttyUSB7";
  const std::string file = m_folder.Path() + "/not-a-terminal";
  std::ofstream(file) << "";
  for (const std::string& target : {pulled, file}) {
    SCOPED_TRACE(target);
    std::filesystem::remove(links + "/COM1");
    std::filesystem::create_symlink(target, links + "/COM1");  // before com1 by name: COM1's own link
    const std::string reason = "устройство COM1 (" + target + ") не подключено";
    const auto write = Ctl({"-p", "COM1", "write", "--pan-id", "1234", "--json"});
    EXPECT_EQ(write.exitCode, 3) << write.err;
    const auto objects = ContractObjects(write.out);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["error"]["code"], "port_open_failed");
    EXPECT_EQ(objects[0]["error"]["hint"], reason);
    EXPECT_EQ(Lines(write.err).back(), reason);
    EXPECT_EQ(RequestsSeen(), 0u) << m_sim->Log();

    const auto ports = Ctl({"ports", "--json"});
    ASSERT_EQ(ports.exitCode, 0) << ports.err;
    const auto listed = ContractObjects(ports.out);
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_FALSE(listed[0]["ports"].empty());
    EXPECT_EQ(listed[0]["ports"][0]["name"], "COM1");
    EXPECT_EQ(listed[0]["ports"][0]["device"], target);
    EXPECT_EQ(listed[0]["ports"][0]["present"], false);
    const auto text = Ctl({"ports"});
    EXPECT_EQ(Lines(text.out).at(0), "COM1    " + target + "  не подключено");
  }
  EXPECT_EQ(StateFile()["panId"], "1a2b") << "the modem behind com1 kept its PAN ID";
}

}  // namespace
