/*
 * Appends each new text of the status label, as a UTF-8 line, to the file named by an environment
 * variable, through an application-wide event filter that watches the label's paints.
 */
#include "app/status_trace.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>

#include "resources/resource_ids.h"

namespace {

// Watches the paints of the status label: a new text is painted once it is set.
class StatusTrace final : public QObject {
 public:
  StatusTrace(QObject* parent, QString path) : QObject(parent), m_path(std::move(path)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The label is found by its object name, which is the decimal form of its id, so any object
    // given that name would also be checked.
    if (event->type() == QEvent::Paint && watched->objectName() == m_statusName) {
      // Repeated paints of one text write it only once, because only a text that differs from the
      // last one written is appended.
      if (auto* label = qobject_cast<QLabel*>(watched); label && label->text() != m_last) {
        m_last = label->text();
        QFile file(m_path);
        if (file.open(QIODevice::Append)) file.write((m_last + "\n").toUtf8());
      }
    }
    // The event is passed on and never consumed, so the label still paints.
    return QObject::eventFilter(watched, event);
  }

 private:
  const QString m_path;
  const QString m_statusName = QString::number(IDC_STATUS);
  QString m_last;
};

}  // namespace

void InstallStatusTrace(QApplication& application) {
  const QString path = qEnvironmentVariable("VESK_STATUS_TRACE");
  if (path.isEmpty()) return;
  application.installEventFilter(new StatusTrace(&application, path));
}
