// The report: one Markdown row per figure, "n/a" for a figure not measured, the JSON beside it.
#include <gtest/gtest.h>

#include "bench_report.h"

namespace {

// The three figures cover a met goal, one with neither value nor verdict, and a missed goal copied
// from the first. The expected Markdown rounds the value to three places before its unit, leaves
// the met cell empty when met is unset, and writes "**no**" for a miss.
TEST(BenchReportTest, MarkdownAndJson) {
  BenchReport report;
  Figure read;
  read.section = "operations";
  read.name = "read, 115200 baud";
  read.value = 1.01234;
  read.unit = "x floor";
  read.goal = "<= 1.069";
  read.met = true;
  read.detail = "819.9 ms";
  report.Add(read);
  Figure modems;
  modems.section = "modems";
  modems.name = "eight modems";
  modems.goal = "<= 1.2";
  modems.detail = "n/a: no --ports";
  report.Add(modems);
  Figure missed = read;
  missed.value = 2.5;
  missed.met = false;
  report.Add(missed);

  EXPECT_EQ(report.Markdown(),
            "| figure | value | goal | met | measured |\n"
            "|---|---|---|---|---|\n"
            "| read, 115200 baud | 1.012 x floor | <= 1.069 | yes | 819.9 ms |\n"
            "| eight modems | n/a | <= 1.2 |  | n/a: no --ports |\n"
            "| read, 115200 baud | 2.500 x floor | <= 1.069 | **no** | 819.9 ms |\n");
  // The JSON keeps the value unrounded (1.01234) and gives null for an unset value or verdict.
  const auto json = report.Json({{"mode", "quick"}});
  EXPECT_EQ(json["mode"], "quick");
  ASSERT_EQ(json["figures"].size(), 3u);
  EXPECT_EQ(json["figures"][0]["value"], 1.01234);
  EXPECT_EQ(json["figures"][0]["met"], true);
  EXPECT_TRUE(json["figures"][1]["value"].is_null());
  EXPECT_TRUE(json["figures"][1]["met"].is_null());
  EXPECT_EQ(json["figures"][2]["met"], false);
  // Missed goals do not break the benchmark; a run that failed does.
  EXPECT_FALSE(report.AnyBroken());
  // A failed run has no value and sets broken, so the JSON carries "broken": true for it.
  Figure failed = read;
  failed.value.reset();
  failed.broken = true;
  report.Add(failed);
  EXPECT_TRUE(report.AnyBroken());
  EXPECT_EQ(report.Json({})["figures"][3]["broken"], true);
}

}  // namespace
