#pragma once

class QApplication;

// For scripts that drive the program from outside (the smoke test under Wine): when the
// environment names a file in VESK_STATUS_TRACE, every text the status line (control 1035)
// shows is appended to it as a UTF-8 line. Nothing happens without that variable.
void InstallStatusTrace(QApplication& application);
