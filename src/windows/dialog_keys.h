#pragma once

class QEvent;

// True for a key-down of Enter (either key) or Escape: the keys that would close a dialog,
// which the secondary windows swallow.
bool IsEnterOrEscapeKeyDown(const QEvent* event);
