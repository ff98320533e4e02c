#pragma once
#include <QDialog>
#include <QHash>

struct DialogTemplate;

// The close command of a window's system menu.
inline constexpr int SC_CLOSE = 0xF060;

// A dialog built from one of the program's templates. Controls are found by their number;
// each widget's objectName is that number too.
class TemplateDialog : public QDialog {
 public:
  TemplateDialog(int templateId, QWidget* parent, Qt::WindowFlags flags);

  QWidget* Item(int id) const;
  template <class T>
  T* ItemAs(int id) const {
    return qobject_cast<T*>(Item(id));
  }
  // Dialog units of this dialog's font in pixels.
  int BaseUnitX() const { return m_baseX; }
  int BaseUnitY() const { return m_baseY; }

 private:
  QHash<int, QWidget*> m_items;
  int m_baseX = 0;
  int m_baseY = 0;
};
