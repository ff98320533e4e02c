// The network map under measurement: 255 routers laid out (netmap's tree and layout alone) and
// drawn (the map window's scene made anew and painted into the window's picture at "fit to
// window"). It reports, one "key value" line each on stdout, the median of the runs:
//   layout_us   building the tree and its layout
//   draw_ms     ShowRouters and one full paint of the window
//   nodes       the nodes drawn
// Usage: vesk_map_bench [--runs N]
#include <QApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "netmap/network_tree.h"
#include "netmap/tree_layout.h"
#include "windows/vesk_network_map.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ROUTERS = 255;

// A full table as a coordinator of a grown network holds it: ten routers on the coordinator,
// the others three levels below them, every restart reason, a few parents missing.
std::vector<RouterEntry> FullTable() {
  static const int32_t reasons[] = {0, 1, 2, 4, 8, 16, 32, 64};
  std::vector<RouterEntry> routers;
  for (int i = 0; i < ROUTERS; ++i) {
    RouterEntry entry;
    entry.m_serialNumber = L"2" + std::to_wstring(100000000 + i + 1).substr(1);
    entry.m_networkAddress = 0x0001 + i;
    entry.m_parentAddress = i < 10 ? 0x0000 : (i % 50 == 0 ? 0x0F00 + i : 0x0001 + (i - 10) / 3);
    entry.m_statusCode = reasons[i % 8];
    entry.m_status = L"перезапуск при дистанционном изменении конфигурации";
    routers.push_back(entry);
  }
  return routers;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[(values.size() - 1) / 2];
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int runs = 20;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  const std::vector<RouterEntry> routers = FullTable();

  std::vector<double> layout;
  size_t nodes = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    const NetworkTree tree = BuildNetworkTree(routers);
    const TreeLayout positions = LayOutTree(tree);
    layout.push_back(SecondsSince(start) * 1e6);
    nodes = positions.m_positions.size();
  }

  veskNetworkMap map(nullptr);
  map.show();
  QImage picture(map.View()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  std::vector<double> draw;
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    map.ShowRouters(routers);
    QPainter painter(&picture);
    map.View()->viewport()->render(&painter);
    painter.end();
    draw.push_back(SecondsSince(start) * 1e3);
  }
  if (map.NodeItems().size() != nodes) {
    std::fprintf(stderr, "vesk_map_bench: %zu nodes drawn, %zu laid out\n", map.NodeItems().size(), nodes);
    return 1;
  }
  std::printf("layout_us %.1f\ndraw_ms %.2f\nnodes %zu\n", Median(layout), Median(draw), nodes);
  return 0;
}
