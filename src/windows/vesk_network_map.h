#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "modem/modem_info.h"

class QGraphicsEllipseItem;
class QGraphicsScene;
class QGraphicsView;

// The "Карта сети" window: the router table of the modem table window drawn as the network's
// tree (netmap's layout), the coordinator at the top, each node coloured by its status class,
// its serial number, address and status in its tooltip. The wheel zooms, "По размеру окна"
// fits the whole tree into the window, "Сохранить изображение…" writes PNG or SVG. Selecting
// a router's node reports its row to the table window.
class veskNetworkMap : public QDialog {
 public:
  explicit veskNetworkMap(QWidget* parent);
  // The scene goes with the window's children; its last selection change must not reach a
  // window that is already half gone, nor the table window's handler.
  ~veskNetworkMap() override;

  // Draws these routers anew (row i of the table is routers[i]).
  void ShowRouters(const std::vector<RouterEntry>& routers);
  // Called with the table row of the router whose node the user selected.
  void OnRowSelected(std::function<void(int row)> handler) { m_rowSelected = std::move(handler); }
  void FitToWindow();
  // Writes the picture: SVG text for a name ending in ".svg", otherwise a PNG image.
  bool SaveImage(const QString& path) const;
  // "Сохранить изображение…": asks for the file, then saves; a failure is shown in a box.
  void OnSaveImage();

  QGraphicsScene* Scene() const { return m_scene; }
  QGraphicsView* View() const { return m_view; }
  // The circle of each node of the tree, in the tree's order (the coordinator first).
  const std::vector<QGraphicsEllipseItem*>& NodeItems() const { return m_nodeItems; }
  // The node of each table row.
  const std::vector<int>& NodeOfRow() const { return m_nodeOfRow; }

  // Where a node item keeps its table row (-1 for the coordinator and the unknown parent
  // node) and its key ("0000", "00ab", "unknown").
  static constexpr int ROW_DATA = 0;
  static constexpr int KEY_DATA = 1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ReportSelection();

  QGraphicsScene* m_scene = nullptr;
  QGraphicsView* m_view = nullptr;
  std::vector<RouterEntry> m_routers;
  std::vector<QGraphicsEllipseItem*> m_nodeItems;
  std::vector<int> m_nodeOfRow;
  std::function<void(int)> m_rowSelected;
};
