/*
 * Starts a vesksim on a COM number of the run and checks its first stdout line, writes simulator
 * state files, and gives the median and fixed-point text that the sections use for their figures.
 * SimProcess keeps the launch error so a section can put it in a figure's detail.
 */
#include "bench_context.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "sim_state.h"

void BenchContext::Note(const std::string& text) const { std::cerr << "bench: " << text << std::endl; }

bool SimProcess::Start(const BenchContext& context, int comNumber, const std::vector<std::string>& extra) {
  m_com = comNumber;
  std::vector<std::string> args{context.vesksim, "--com", std::to_string(comNumber), "--state",
                                context.folder + "/com" + std::to_string(comNumber) + ".json"};
  args.insert(args.end(), extra.begin(), extra.end());
  if (!m_process.Start(args)) {
    m_error = m_process.Error();
    return false;
  }
  // The first stdout line must begin with the COM name and a space, e.g. "COM41 "; silence for 10
  // s, an early end or any other first line stops the simulator and fails the start.
  const std::string prefix = ComName() + " ";
  if (!m_process.PumpUntil([&] { return m_process.Out().find('\n') != std::string::npos; }, 10000) ||
      m_process.Out().compare(0, prefix.size(), prefix) != 0) {
    m_error = "vesksim did not announce " + ComName() + ": " + m_process.Out() + m_process.Err();
    m_process.Stop();
    return false;
  }
  return true;
}

bool WriteSimState(const std::string& path, int routers, uint8_t baudCode, std::string* error) {
  SimState state = DefaultSimState(true, routers);
  state.uart.baud = baudCode;
  return SaveSimState(path, state, error);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Index (n-1)/2 of the sorted copy: four values give index 1, the lower middle one; three values
  // give index 1, the middle one.
  return values[(values.size() - 1) / 2];
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}
