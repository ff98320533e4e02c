#pragma once
// The fixture of the end-to-end tests of veskctl: a temporary configuration folder, virtual
// modems in it, and veskctl run against them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_process.h"
#include "json_schema.h"

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline const std::vector<std::string> READ_TEXTS = {
    "чтение серийного номера", "чтение MAC-адреса",     "чтение версии ПО",       "чтение версии АП",
    "чтение PAN ID",           "чтение списка каналов", "чтение типа устройства", "чтение параметров порта"};

// The texts one after another, a text equal to the one before it shown once (as on stderr).
inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts)
    for (const auto& text : p)
      if (all.empty() || all.back() != text) all.push_back(text);
  return all;
}

// The documented schema of veskctl's JSON objects.
inline const JsonSchema& VeskctlSchema() {
  static const JsonSchema schema = [] {
    std::ifstream in(VESKCTL_JSON_SCHEMA_PATH);
    return JsonSchema(nlohmann::json::parse(in));
  }();
  return schema;
}

// Every line of `out` is one JSON object of the contract; returns them.
inline std::vector<nlohmann::json> ContractObjects(const std::string& out) {
  std::vector<nlohmann::json> objects;
  for (const auto& line : Lines(out)) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << line;
    if (j.is_discarded()) continue;
    std::string faults;
    for (const auto& f : VeskctlSchema().Check(j)) faults += f + "\n";
    EXPECT_EQ(faults, "") << line;
    objects.push_back(j);
  }
  return objects;
}

class VeskE2eTest : public ::testing::Test {
 protected:
  void StartSim(std::vector<std::string> args = {}) {
    args.insert(args.begin(), "--verbose");
    m_sim = std::make_unique<SimProcess>(m_folder.Path(), args);
    ASSERT_TRUE(m_sim->Started()) << m_sim->Log();
  }
  // Another virtual modem beside the first, in the same configuration folder.
  SimProcess& AddSim(std::vector<std::string> args) {
    args.insert(args.begin(), "--verbose");
    m_more.push_back(std::make_unique<SimProcess>(m_folder.Path(), args));
    EXPECT_TRUE(m_more.back()->Started()) << m_more.back()->Log();
    return *m_more.back();
  }
  // The bound only catches a veskctl that hangs: a killed one would leave the pseudo-terminal
  // with its line settings and exclusive flag, and the next veskctl would find it in use.
  // The port is COM1 unless `env` names another (VESKCTL_PORT): with no port named and none
  // stored veskctl would search for the modem (the search has tests of its own).
  ProgramResult Ctl(const std::vector<std::string>& args, std::vector<std::string> env = {},
                    int timeoutMs = HUNG_PROGRAM_BOUND_MS, const std::string& stdoutPath = {}) {
    env.push_back("XDG_CONFIG_HOME=" + m_folder.Path());
    env.push_back(DEFAULT_PORT);  // after the test's own: the first of two is the one seen
    return RunProgram(VESKCTL_PATH, args, env, timeoutMs, stdoutPath);
  }
  // veskctl started in the background, for a test that acts on it while it runs.
  std::unique_ptr<RunningProgram> StartCtl(const std::vector<std::string>& args) {
    return std::make_unique<RunningProgram>(
        VESKCTL_PATH, args, std::vector<std::string>{"XDG_CONFIG_HOME=" + m_folder.Path(), DEFAULT_PORT});
  }
  static constexpr const char* DEFAULT_PORT = "VESKCTL_PORT=COM1";

  static constexpr int HUNG_PROGRAM_BOUND_MS = 120000;
  ProgramResult CtlOnDevice(std::vector<std::string> args) {
    args.insert(args.begin(), {"-p", m_sim->Device()});
    return Ctl(args);
  }
  nlohmann::json StateFile(int com = 1) {
    std::ifstream in(m_folder.Path() + "/veskConfig/vesksim/modem-com" + std::to_string(com) + ".json");
    return nlohmann::json::parse(in);
  }
  // Requests a virtual modem has received so far.
  static size_t RequestsSeen(const SimProcess& sim) {
    size_t count = 0;
    for (const auto& line : Lines(sim.Log()))
      if (line.rfind("< ", 0) == 0) ++count;
    return count;
  }
  size_t RequestsSeen() { return RequestsSeen(*m_sim); }

  TempFolder m_folder;
  std::unique_ptr<SimProcess> m_sim;
  std::vector<std::unique_ptr<SimProcess>> m_more;
};
