/*
 * Fits list columns to the current dialog font. Widths given for a 6-pixel base unit are scaled,
 * then applied to a tree (with its headings, left-aligned) or to a table (headings from its model,
 * rows one font line plus 2 pixels high).
 */
#include "windows/list_columns.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>

namespace {

// Horizontal dialog base unit of the original dialog font, pixels.
constexpr int ORIGINAL_BASE_UNIT_X = 6;

}  // namespace

int ScaledColumnWidth(int width, int baseUnitX) {
  // Rounds to the nearest pixel, halves up: width 140 at base unit 7 gives (980 + 3) / 6 = 163.
  return (width * baseUnitX + ORIGINAL_BASE_UNIT_X / 2) / ORIGINAL_BASE_UNIT_X;
}

void SetUpColumns(QTreeWidget* list, std::span<const ListColumn> columns, int baseUnitX) {
  QStringList headings;
  for (const ListColumn& column : columns) headings << QString::fromWCharArray(column.heading);
  list->setColumnCount(static_cast<int>(headings.size()));
  list->setHeaderLabels(headings);
  list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (std::size_t i = 0; i < columns.size(); ++i)
    list->setColumnWidth(static_cast<int>(i), ScaledColumnWidth(columns[i].width, baseUnitX));
}

void SetUpColumns(QTableView* list, std::span<const ListColumn> columns, int baseUnitX) {
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 2);
  for (std::size_t i = 0; i < columns.size(); ++i)
    list->setColumnWidth(static_cast<int>(i), ScaledColumnWidth(columns[i].width, baseUnitX));
}
