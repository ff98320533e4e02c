/*
 * Collects the figures of all sections in the order they were added and renders them as one
 * Markdown table and as a JSON object, where a missing value or goal result becomes null.
 */
#include "bench_report.h"

#include <cstdio>

std::string FigureValueText(const Figure& figure) {
  if (!figure.value) return "n/a";
  char text[64];
  // Value 1.04917 with 3 decimals and unit "x floor" gives "1.049 x floor".
  std::snprintf(text, sizeof text, "%.*f", figure.decimals, *figure.value);
  return figure.unit.empty() ? text : std::string(text) + " " + figure.unit;
}

std::string BenchReport::Markdown() const {
  std::string out = "| figure | value | goal | met | measured |\n|---|---|---|---|---|\n";
  for (const Figure& f : m_figures) {
    // Empty when the figure has no goal; a missed goal shows in bold.
    const char* met = !f.met ? "" : (*f.met ? "yes" : "**no**");
    out += "| " + f.name + " | " + FigureValueText(f) + " | " + f.goal + " | " + met + " | " + f.detail + " |\n";
  }
  return out;
}

bool BenchReport::AnyBroken() const {
  for (const Figure& f : m_figures)
    if (f.broken) return true;
  return false;
}

nlohmann::json BenchReport::Json(const nlohmann::json& run) const {
  nlohmann::json j = run;
  j["figures"] = nlohmann::json::array();
  for (const Figure& f : m_figures) {
    nlohmann::json item = {{"section", f.section}, {"name", f.name}, {"unit", f.unit},    {"goal", f.goal},
                           {"detail", f.detail},   {"data", f.data}, {"broken", f.broken}};
    item["value"] = f.value ? nlohmann::json(*f.value) : nlohmann::json(nullptr);
    item["met"] = f.met ? nlohmann::json(*f.met) : nlohmann::json(nullptr);
    j["figures"].push_back(item);
  }
  return j;
}
