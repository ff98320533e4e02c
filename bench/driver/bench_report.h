#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// One figure of the benchmark: a ratio or a count measured in this run, beside its goal.
struct Figure {
  std::string section;          // "operations", "monitor", "desktop", "modems", "receiver"
  std::string name;             // "read, 115200 baud"
  std::optional<double> value;  // nothing: not measured here ("n/a")
  std::string unit;             // "x floor", "events", "ms", "MB", "% of a core"
  int decimals = 3;
  std::string goal;                                // the goal as text, "<= 1.049"
  std::optional<bool> met;                         // nothing: no goal for this figure
  std::string detail;                              // what was measured, in words and numbers
  bool broken = false;                             // the benchmark itself did not work (not a missed goal)
  nlohmann::json data = nlohmann::json::object();  // the raw numbers, for the JSON file
};

class BenchReport {
 public:
  void Add(Figure figure) { m_figures.push_back(std::move(figure)); }
  const std::vector<Figure>& Figures() const { return m_figures; }
  // True when a benchmark did not work: a program failed to start, ended with an error or
  // did not report its figures. A missed goal is not a broken benchmark.
  bool AnyBroken() const;
  // One Markdown table of every figure.
  std::string Markdown() const;
  // {"figures": [...], plus the facts of the run given in `run`}.
  nlohmann::json Json(const nlohmann::json& run) const;

 private:
  std::vector<Figure> m_figures;
};

// Value of a figure as text with its decimals, "n/a" when not measured.
std::string FigureValueText(const Figure& figure);
