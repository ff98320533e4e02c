#pragma once
#include <functional>

class QObject;

// Runs `fn` on the thread of `context` (the UI thread) and returns when it has run: directly
// when called on that thread, otherwise as a blocking queued invocation. The UI thread
// serves such invocations from its event loop, also while it waits in StopWorkers.
//
// The hand-over is made with standard mutexes rather than Qt's blocking connection so that
// its order (caller's writes, then `fn`, then the caller goes on) is visible to
// ThreadSanitizer, which cannot see into the uninstrumented Qt libraries.
// `context` must outlive the call (the main window outlives its workers).
void RunOnUi(QObject* context, const std::function<void()>& fn);
