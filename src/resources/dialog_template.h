#pragma once
#include <cstdint>
#include <span>

// A dialog template as data: the counterpart of a DIALOGEX resource. Positions and sizes are
// in dialog units of the template's font; the builder of the desktop tool turns a template
// into widgets.

enum class ControlKind {
  GroupBox,  // frame with a caption
  Label,     // static text
  Edit,      // single-line edit field
  ComboBox,  // drop-down list; `text` holds the items, one per line
  CheckBox,  // auto check box
  Button,    // push button
  Icon,      // static icon (the program icon, resource 128)
  ListView,  // list view in report view
  ListBox,   // plain list of text rows
};

// Style bits; a kind ignores those that do not apply to it.
enum ControlStyle : uint32_t {
  STYLE_NONE = 0,
  STYLE_READ_ONLY = 1u << 0,         // edit: read-only
  STYLE_NUMBER = 1u << 1,            // edit: typed characters limited to digits
  STYLE_HIDDEN = 1u << 2,            // not visible at creation
  STYLE_RIGHT = 1u << 3,             // label: right-aligned
  STYLE_MULTILINE = 1u << 4,         // button: caption may wrap, centred
  STYLE_DEFAULT_BUTTON = 1u << 5,    // button: the default button
  STYLE_DISABLED = 1u << 6,          // disabled at creation
  STYLE_AUTO_HSCROLL = 1u << 7,      // edit: scrolls horizontally
  STYLE_VSCROLL = 1u << 8,           // combo box, list: vertical scroll bar
  STYLE_BORDER = 1u << 9,            // list: framed
  STYLE_NO_SELECTION = 1u << 10,     // list box: rows cannot be selected
  STYLE_FULL_ROW_SELECT = 1u << 11,  // list view: the whole row is selected
  STYLE_OWNER_DATA = 1u << 12,       // list view: virtual, the window keeps the rows and gives a model
};

struct ControlTemplate {
  int id;
  ControlKind kind;
  const wchar_t* text;  // caption, or the items of a combo box separated by '\n'
  int x, y, cx, cy;     // dialog units; a combo box's cy is the height of its dropped list
  uint32_t style;
};

// Window styles of a template.
enum DialogStyle : uint32_t {
  DIALOG_NONE = 0,
  DIALOG_MINIMIZE_BOX = 1u << 0,
  DIALOG_CENTER = 1u << 1,
  DIALOG_APP_WINDOW = 1u << 2,  // own task-bar button
};

struct DialogTemplate {
  int id;
  const wchar_t* caption;
  const wchar_t* fontName;
  int fontPointSize;
  int cx, cy;  // client area, dialog units
  uint32_t style;
  std::span<const ControlTemplate> controls;
};

// The template with this resource number, or null.
const DialogTemplate* FindDialogTemplate(int id);
