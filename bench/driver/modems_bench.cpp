// Several modems: `write --profile` on eight virtual modems at once against one modem alone.
// Runs only when veskctl drives several ports (its help shows --ports).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "bench_context.h"

namespace {

constexpr int FIRST_COM = 51;
constexpr int MODEMS = 8;
constexpr double GOAL_RATIO = 1.2;

bool VeskctlHasPorts(const BenchContext& context) {
  ChildProcess help;
  // Either stream may carry the help; a help that does not start or end within 10 s counts as no
  // --ports, which leaves the figure n/a rather than broken.
  if (!help.Start({context.veskctl, "--help"}) || !help.Wait(10000)) return false;
  return (help.Out() + help.Err()).find("--ports") != std::string::npos;
}

// Runs veskctl to its end; the seconds it took, or nothing with `failure` set.
std::optional<double> Run(const std::vector<std::string>& args, std::string* failure) {
  ChildProcess ctl;
  if (!ctl.Start(args) || !ctl.Wait(120000)) {
    *failure = "veskctl did not run or end";
    return std::nullopt;
  }
  if (ctl.ExitCode() != 0) {
    *failure = "exit " + std::to_string(ctl.ExitCode()) + ": " + ctl.Err().substr(0, 300);
    return std::nullopt;
  }
  return ctl.Seconds();
}

}  // namespace

void RunModemsBench(BenchContext& context) {
  Figure f;
  f.section = "modems";
  f.name = "write --profile on 8 modems at once / on one";
  f.unit = "x";
  f.goal = "<= " + Fixed(GOAL_RATIO, 1);
  if (!VeskctlHasPorts(context)) {
    f.detail = "n/a: veskctl does not drive several ports yet (no --ports in its help)";
    context.report.Add(f);
    return;
  }
  context.Note("eight modems");
  std::vector<std::unique_ptr<SimProcess>> sims;
  std::string ports;
  std::string failure;
  // COM51 to COM58; the loop stops at the first simulator that fails to start.
  for (int i = 0; i < MODEMS && failure.empty(); ++i) {
    auto sim = std::make_unique<SimProcess>();
    if (!sim->Start(context, FIRST_COM + i, {"--line-rate"})) failure = sim->Error();
    ports += (i ? "," : "") + sim->ComName();
    sims.push_back(std::move(sim));
  }
  const std::vector<std::string> line{"-b", "115200", "--parity", "none", "--data-bits", "8", "--stop-bits", "1"};
  // Every write changes every group: each profile differs from all before it.
  int profiles = 0;
  // Each call writes a new profile file: k = 0 gives panId "0a00", channel 1 and timeout 20; k =
  // 17 gives "0a11", channel 2 and timeout 37.
  auto profile = [&] {
    const int k = profiles++;
    const std::string path = context.folder + "/profile" + std::to_string(k) + ".json";
    char text[128];
    std::snprintf(text, sizeof text, "{\"panId\":\"%04x\",\"channels\":[%d],\"uart\":{\"timeoutMs\":%d}}\n", 0x0a00 + k,
                  1 + k % 16, 20 + k);
    std::ofstream(path) << text;
    return path;
  };
  const int runs = context.quick ? 1 : 3;
  std::vector<double> ratios;
  nlohmann::json samples = nlohmann::json::array();
  for (int run = 0; run < runs && failure.empty(); ++run) {
    // One run times a single-port write and then an eight-port write, each with a fresh profile.
    std::vector<std::string> one{context.veskctl, "-p", sims[0]->ComName(), "--quiet"};
    one.insert(one.end(), line.begin(), line.end());
    one.insert(one.end(), {"write", "--profile", profile()});
    std::vector<std::string> eight{context.veskctl, "--ports", ports, "--quiet"};
    eight.insert(eight.end(), line.begin(), line.end());
    eight.insert(eight.end(), {"write", "--profile", profile()});
    const auto single = Run(one, &failure);
    if (!single) break;
    const auto all = Run(eight, &failure);
    if (!all) break;
    // Ratio of eight to one: 0.90 s against 0.80 s gives 1.125, within the 1.2 goal.
    ratios.push_back(*all / *single);
    samples.push_back({{"oneSeconds", *single}, {"eightSeconds", *all}});
  }
  // The simulators are stopped before the figure is built, whether or not a run failed.
  for (auto& sim : sims) sim->Process().Stop();
  // A failure at any step, a simulator start included, marks the figure broken and missed.
  if (!failure.empty() || ratios.empty()) {
    f.met = false;
    f.broken = true;
    f.detail = "failed: " + failure;
  } else {
    f.value = Median(ratios);
    f.met = *f.value <= GOAL_RATIO;
    // Median returns one of the ratios itself, so the exact match finds the run whose seconds the
    // detail quotes.
    const size_t middle = static_cast<size_t>(std::find(ratios.begin(), ratios.end(), *f.value) - ratios.begin());
    f.detail = Fixed(samples[middle]["eightSeconds"].get<double>(), 3) + " s for eight, " +
               Fixed(samples[middle]["oneSeconds"].get<double>(), 3) + " s for one" +
               (runs > 1 ? "; median of " + std::to_string(runs) : "");
  }
  f.data = {{"runs", samples}};
  context.report.Add(f);
}
