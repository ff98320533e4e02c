#pragma once

class CveskConfigDlg;

// The keep-alive loop of a reading worker after a successful read: one KeepAlive exchange
// about every ten seconds on the port the worker holds, until m_readerRun is no longer 1
// (looked at after every 100 ms sleep and after each exchange).
void HoldLineWithKeepAlive(CveskConfigDlg* main);
