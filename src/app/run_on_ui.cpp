/*
 * Hands a function to the UI thread and waits until it has run.
 */
#include "app/run_on_ui.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

void RunOnUi(QObject* context, const std::function<void()>& fn) {
  if (QThread::currentThread() == context->thread()) {
    fn();
    return;
  }
  // The reference capture holds because the blocking call returns only after fn has run.
  QMetaObject::invokeMethod(context, [&fn] { fn(); }, Qt::BlockingQueuedConnection);
}
