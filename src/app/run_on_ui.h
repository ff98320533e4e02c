#pragma once
#include <functional>

class QObject;

// Runs `fn` on the thread of `context` (the UI thread) and returns when it has run: directly
// when called on that thread, otherwise as a blocking queued invocation. The UI thread
// serves such invocations from its event loop, also while it waits in StopWorkers.
void RunOnUi(QObject* context, const std::function<void()>& fn);
