#include "ui/run_on_ui.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

struct Handoff {
  std::mutex mutex;
  std::condition_variable changed;
  bool posted = false;  // the caller has finished posting the call
  bool done = false;    // the call has run
};

}  // namespace

void RunOnUi(QObject* context, const std::function<void()>& fn) {
  if (QThread::currentThread() == context->thread()) {
    fn();
    return;
  }
  auto handoff = std::make_shared<Handoff>();
  // Posted to the application object, which lives on the UI thread and has no event filter of
  // the windows in its way.
  QObject* target = QCoreApplication::instance();
  if (!target || target->thread() != context->thread()) target = context;
  const bool posted = QMetaObject::invokeMethod(
      target,
      [handoff, &fn] {
        std::unique_lock<std::mutex> lock(handoff->mutex);
        handoff->changed.wait(lock, [&] { return handoff->posted; });
        fn();
        handoff->done = true;
        handoff->changed.notify_all();
      },
      Qt::QueuedConnection);
  if (!posted) return;
  std::unique_lock<std::mutex> lock(handoff->mutex);
  handoff->posted = true;
  handoff->changed.notify_all();
  handoff->changed.wait(lock, [&] { return handoff->done; });
}
