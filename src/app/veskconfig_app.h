#pragma once

// The application object: starts the main window modally.
class CveskConfigApp {
 public:
  // Runs the main window; returns false when its modal loop has ended, so that the
  // application ends without a message loop of its own.
  bool InitInstance();
};
