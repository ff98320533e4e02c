// The network map window: the tree of netmap drawn with Qt's graphics view.
#include "windows/vesk_network_map.h"

#include <QBrush>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <string>

#include "core/file_io.h"
#include "netmap/map_labels.h"
#include "netmap/network_tree.h"
#include "netmap/svg_writer.h"
#include "netmap/tree_layout.h"
#include "ui/message_box.h"
#include "windows/window_texts.h"

namespace {

// Edges and node outlines use fixed greys; each node's fill colour comes from its label instead.
constexpr const char* LINE_COLOUR = "#707070";
constexpr const char* OUTLINE_COLOUR = "#404040";
constexpr double LINE_WIDTH = 1.5;
// The wheel's zoom: per step of 120 (one notch), and its bounds.
constexpr double ZOOM_PER_NOTCH = 1.2;
// Bounds on the view's scale factor, which is transform().m11(), not on the zoom step: 0.01 shows
// the scene at a hundredth of its size, 8 at eight times.
constexpr double MIN_ZOOM = 0.01;
constexpr double MAX_ZOOM = 8;

// The window texts are wide-string constants, so each one is converted here before it reaches Qt.
QString Text(const wchar_t* text) { return QString::fromWCharArray(text); }

// The view zooms with the wheel around the pointer and is dragged with the mouse.
class MapView : public QGraphicsView {
 public:
  // AnchorUnderMouse keeps the scene point under the pointer fixed while scale() runs, so the
  // wheel zooms around the pointer; ScrollHandDrag lets a left-button drag pan the view.
  explicit MapView(QGraphicsScene* scene) : QGraphicsView(scene) {
    setRenderHint(QPainter::Antialiasing);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
  }

 protected:
  // The wanted scale is clamped before it is applied, and scale() multiplies the current
  // transform, so only the ratio wanted/now is passed. At scale 1, one notch up (delta 120) gives
  // 1.2; two notches down (delta -240) give 1/1.44, about 0.69. Already at 8, a further notch
  // gives a ratio of 1 and nothing changes.
  void wheelEvent(QWheelEvent* event) override {
    const int delta = event->angleDelta().y();
    // A purely horizontal wheel has a y delta of 0, so it goes to the base class, which scrolls
    // instead of zooming.
    if (delta == 0) return QGraphicsView::wheelEvent(event);
    const double now = transform().m11();
    const double wanted = std::clamp(now * std::pow(ZOOM_PER_NOTCH, delta / 120.0), MIN_ZOOM, MAX_ZOOM);
    scale(wanted / now, wanted / now);
    event->accept();
  }
};

}  // namespace

// Qt::Window gives the dialog its own top-level frame even though it has a parent.
veskNetworkMap::veskNetworkMap(QWidget* parent) : QDialog(parent, Qt::Window) {
  setWindowTitle(Text(window_texts::MAP_CAPTION));
  m_scene = new QGraphicsScene(this);
  m_view = new MapView(m_scene);
  m_view->setObjectName(QStringLiteral("mapView"));
  auto* fit = new QPushButton(Text(window_texts::MAP_FIT));
  fit->setObjectName(QStringLiteral("mapFit"));
  auto* save = new QPushButton(Text(window_texts::MAP_SAVE));
  save->setObjectName(QStringLiteral("mapSave"));
  // With auto-default off, neither button becomes the dialog's default, so Enter does not fit the
  // view or open the save dialog.
  for (QPushButton* button : {fit, save}) button->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(fit);
  buttons->addWidget(save);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(m_view);
  resize(800, 600);

  connect(fit, &QPushButton::clicked, this, [this] { FitToWindow(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSaveImage(); });
  connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] { ReportSelection(); });
  // An empty router list is drawn once, so the scene rect and the node vectors are set before any
  // table data arrives.
  ShowRouters({});
}

veskNetworkMap::~veskNetworkMap() {
  // Cuts the scene's signals here, before the scene is destroyed as a child, so a selection change
  // it emits while being cleared cannot call back into this object.
  disconnect(m_scene, nullptr, this, nullptr);
  m_rowSelected = nullptr;
}

void veskNetworkMap::ShowRouters(const std::vector<RouterEntry>& routers) {
  using namespace map_geometry;
  // The routers are kept because SaveImage rebuilds the SVG from them, and the rows that
  // ReportSelection reports are indexes into them.
  m_routers = routers;
  const NetworkTree tree = BuildNetworkTree(m_routers);
  const TreeLayout layout = LayOutTree(tree);
  const std::vector<NodeLabel> labels = NodeLabels(tree, m_routers);

  // clear() deletes a selected node, which would emit selectionChanged and report a row; the
  // blocker holds that back until the function returns.
  const QSignalBlocker quiet(m_scene);
  m_scene->clear();
  // The old item pointers died with clear(), so every slot is reset before the new circles fill
  // it.
  m_nodeItems.assign(tree.m_nodes.size(), nullptr);
  m_nodeOfRow = tree.m_nodeOfRow;
  // The rect starts at the origin and matches the layout's size, so FitToWindow and the PNG export
  // both cover exactly the drawn tree.
  m_scene->setSceneRect(0, 0, layout.m_width, layout.m_height);

  const QPen line(QColor(LINE_COLOUR), LINE_WIDTH);
  QPen loopLine = line;
  loopLine.setStyle(Qt::DashLine);
  const auto at = [&](int node) {
    const MapPoint p = layout.m_positions[static_cast<size_t>(node)];
    return QPointF(p.x, p.y);
  };
  // Lines are added first and run from centre to centre; the circles get z 1 below, so they cover
  // the line ends.
  for (size_t i = 0; i < tree.m_nodes.size(); ++i) {
    const MapNode& node = tree.m_nodes[i];
    if (node.m_parent >= 0) m_scene->addLine(QLineF(at(node.m_parent), at(static_cast<int>(i))), line);
    // A node can have a loop parent besides its tree parent; that second link is drawn dashed.
    if (node.m_loopParent >= 0) m_scene->addLine(QLineF(at(node.m_loopParent), at(static_cast<int>(i))), loopLine);
  }

  QFont font;
  font.setPixelSize(static_cast<int>(LABEL_FONT_SIZE));
  const QPen outline{QColor(OUTLINE_COLOUR)};
  for (size_t i = 0; i < tree.m_nodes.size(); ++i) {
    const NodeLabel& label = labels[i];
    const QPointF centre = at(static_cast<int>(i));
    auto* circle = m_scene->addEllipse(centre.x() - NODE_RADIUS, centre.y() - NODE_RADIUS, 2 * NODE_RADIUS,
                                       2 * NODE_RADIUS, outline, QBrush(QColor(label.m_colour)));
    circle->setZValue(1);
    circle->setData(ROW_DATA, tree.m_nodes[i].m_row);
    circle->setData(KEY_DATA, QString::fromStdString(label.m_key));
    QStringList tip;
    for (const std::string& text : label.m_lines) tip << QString::fromStdString(text);
    circle->setToolTip(tip.join(QLatin1Char('\n')));
    // Only router nodes can be selected, so the coordinator and the unknown parent node never
    // reach ReportSelection.
    if (tree.m_nodes[i].m_kind == MapNodeKind::Router) circle->setFlag(QGraphicsItem::ItemIsSelectable);
    m_nodeItems[i] = circle;
    // The serial number (or name) and the address under the circle.
    for (int row = 0; row < 2 && row < tip.size(); ++row) {
      auto* text = m_scene->addSimpleText(tip[row], font);
      const QRectF box = text->boundingRect();
      text->setPos(centre.x() - box.width() / 2, centre.y() + NODE_RADIUS + LABEL_LINE * row + 2);
    }
  }
  // A hidden window is fitted later by showEvent, once the view has its real size.
  if (isVisible()) FitToWindow();
}

void veskNetworkMap::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitToWindow();
}

void veskNetworkMap::FitToWindow() { m_view->fitInView(m_scene->sceneRect(), Qt::KeepAspectRatio); }

void veskNetworkMap::ReportSelection() {
  if (!m_rowSelected) return;
  // Only the first selected item with a table row is reported, and reported once, even when
  // several items are selected.
  for (QGraphicsItem* item : m_scene->selectedItems()) {
    const int row = item->data(ROW_DATA).toInt();
    if (row >= 0) {
      m_rowSelected(row);
      return;
    }
  }
}

bool veskNetworkMap::SaveImage(const QString& path) const {
  // Through the core's one atomic write, as every file the tools write: a link is followed, a
  // device or FIFO is never replaced, a replaced picture keeps its permissions.
  std::string reason;
  // The suffix test ignores case, so "map.SVG" is written as SVG; the SVG is generated from the
  // routers, not rendered from the scene.
  if (QFileInfo(path).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0)
    return WriteFileAtomically(path.toStdString(), NetworkSvg(m_routers), &reason);
  const QRectF source = m_scene->sceneRect();
  // The image is one pixel per scene unit; a zero-sized scene rect gives a null image, and the
  // save then fails.
  QImage image(source.size().toSize(), QImage::Format_ARGB32);
  if (image.isNull()) return false;
  // A new QImage holds undefined pixels, so it is filled white before the scene is painted onto
  // it.
  image.fill(Qt::white);
  {
    // The painter lives in its own block so it ends painting before the image is encoded.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    m_scene->render(&painter, QRectF(QPointF(0, 0), source.size()), source);
  }
  // The PNG is encoded into memory first, so the file itself is written in a single atomic write.
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
  return WriteFileAtomically(path.toStdString(), std::string_view(png.constData(), static_cast<size_t>(png.size())),
                             &reason);
}

void veskNetworkMap::OnSaveImage() {
  const QString filters = Text(window_texts::MAP_SAVE_FILTERS);
  QString chosenFilter;
  QString path = QFileDialog::getSaveFileName(this, Text(window_texts::MAP_SAVE), QString(), filters, &chosenFilter);
  if (path.isEmpty()) return;
  // A suffix is added only when the name has none: "map" saved with the SVG filter becomes
  // "map.svg". A name such as "map.jpg" keeps its suffix and is written as PNG, because SaveImage
  // treats every suffix except svg as PNG.
  if (QFileInfo(path).suffix().isEmpty())
    path += chosenFilter.contains(QStringLiteral("*.svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
  if (!SaveImage(path))
    ShowMessage(this, window_texts::MAP_CAPTION, window_texts::MAP_SAVE_FAILED + path.toStdWString());
}
