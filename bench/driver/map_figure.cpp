// The network map with 255 routers (vesk_map_bench): the layout alone, and the map window's
// drawing (its scene made anew and painted once), the median of the runs.
#include <cstdlib>

#include "bench_context.h"

namespace {

// A redraw well within one frame of the eye keeps the map smooth after every read.
constexpr double DRAW_GOAL_MS = 100;

std::optional<double> Reported(const std::string& out, const std::string& key) {
  const size_t at = out.find(key + " ");
  if (at == std::string::npos) return std::nullopt;
  return std::strtod(out.c_str() + at + key.size() + 1, nullptr);
}

}  // namespace

void RunMapBench(BenchContext& context) {
  Figure layout;
  layout.section = "map";
  layout.name = "map: lay out 255 routers";
  layout.unit = "ms";
  layout.decimals = 3;
  Figure draw;
  draw.section = "map";
  draw.name = "map: draw 255 routers";
  draw.unit = "ms";
  draw.decimals = 1;
  draw.goal = "<= " + Fixed(DRAW_GOAL_MS, 0);
  const auto fail = [&](const std::string& why, bool broken) {
    for (Figure* f : {&layout, &draw}) {
      f->detail = why;
      f->broken = broken;
      context.report.Add(*f);
    }
  };
  if (context.mapBench.empty()) return fail("n/a: vesk_map_bench was not built", false);

  context.Note("network map, 255 routers");
  ChildProcess bench;
  const std::string runs = context.quick ? "3" : "30";
  if (!bench.Start({context.mapBench, "--runs", runs}) || !bench.Wait(120000) || bench.ExitCode() != 0)
    return fail("failed: " + bench.Err(), true);
  const auto layoutUs = Reported(bench.Out(), "layout_us");
  const auto drawMs = Reported(bench.Out(), "draw_ms");
  const auto nodes = Reported(bench.Out(), "nodes");
  if (!layoutUs || !drawMs || !nodes) return fail("failed: no figure in its output", true);
  layout.value = *layoutUs / 1000;
  layout.detail = "tree from the parent addresses and the positions, median of " + runs + " runs";
  layout.data = {{"microseconds", *layoutUs}, {"nodes", *nodes}, {"runs", std::stoi(runs)}};
  draw.value = *drawMs;
  draw.met = *drawMs <= DRAW_GOAL_MS;
  draw.detail = "the map window's scene made anew (" + Fixed(*nodes, 0) +
                " nodes) and painted once at fit to window, median of " + runs + " runs";
  draw.data = {{"milliseconds", *drawMs}, {"nodes", *nodes}, {"runs", std::stoi(runs)}};
  context.report.Add(layout);
  context.report.Add(draw);
}
