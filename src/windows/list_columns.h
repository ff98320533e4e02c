#pragma once
#include <span>

class QTableView;
class QTreeWidget;

// A column of a list view in report view: its heading and its width in pixels of the
// original dialog font ("MS Shell Dlg" 8, whose horizontal dialog base unit is 6 pixels).
struct ListColumn {
  const wchar_t* heading;
  int width;
};

// The width in pixels for a dialog font whose horizontal base unit is `baseUnitX`: columns
// grow and shrink with the font like every other control of the template.
int ScaledColumnWidth(int width, int baseUnitX);

// Sets the headings and widths of `list`, each column left-aligned.
void SetUpColumns(QTreeWidget* list, std::span<const ListColumn> columns, int baseUnitX);

// The widths of a virtual list's columns (the headings are its model's), and rows of one line
// of its font. The model is set beforehand.
void SetUpColumns(QTableView* list, std::span<const ListColumn> columns, int baseUnitX);
