// Pictures of the desktop tool for a look by eye: the main window after a read from vesksim
// on COM1, the other windows as they are built, and the two kinds of message box.
// Usage: vesk_gui_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/about_dlg.h"
#include "app/app_texts.h"
#include "app/veskconfig_dlg.h"
#include "gui_test_support.h"
#include "session/session.h"
#include "ui/message_box.h"
#include "vesksim_process.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/vesk_info_table_dlg.h"
#include "windows/vesk_monitor.h"
#include "windows/window_texts.h"

namespace {

// Shows the window and waits 50 ms so that layout and painting are done before `grab`. It prints
// the outcome and returns it, so `main` adds one failure for each `false`.
bool Save(QWidget* window, const std::string& path) {
  window->show();
  QTest::qWait(50);
  const bool saved = window->grab().save(QString::fromStdString(path), "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "could not write", path.c_str());
  return saved;
}

// Opens a message box with `open`, saves its picture once it shows, and closes it.
bool SaveMessageBox(const std::function<void()>& open, const std::string& path) {
  // Written from inside the timer lambda, which runs on the event loop while `open` is still in
  // progress.
  bool saved = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // On early ticks there may be no modal widget yet, or the box is not shown yet; polling goes
    // on until it is.
    if (!box || !box->isVisible()) return;
    // Stopped before the grab so that a later tick cannot grab or close a second time.
    poll.stop();
    saved = box->grab().save(QString::fromStdString(path), "PNG");
    // Closing the box ends its modal loop, so `open` returns and the result can be printed.
    box->done(0);
  });
  // Started before `open`, because the box is grabbed and closed from timer events while `open`
  // keeps control.
  poll.start(50);
  open();
  std::printf("%s %s\n", saved ? "wrote" : "could not write", path.c_str());
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means a usage error; 1 means a failed start, read or save.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  const std::string out = argv[1];
  // Creates any missing parent folders too; a folder that exists already is kept.
  std::filesystem::create_directories(out);

  TempConfigHome home;
  VesksimProcess sim;
  // The simulator runs on COM1 and keeps its state in the temporary config home.
  if (!sim.Start(1, home.Path() + "/com1.json")) {
    std::fprintf(stderr, "vesksim: %s\n", sim.Error().c_str());
    return 1;
  }
  int failures = 0;
  {
    CveskConfigDlg dlg;
    dlg.m_exitProcess = [](int) {};
    dlg.show();
    QTest::mouseClick(dlg.Item(1033), Qt::LeftButton);
    // Waits up to 10 s for item 1035 to show the completion text and item 1033 to be enabled
    // again. A timeout counts as a failure, but the pictures are still taken.
    if (!WaitFor(
            [&] {
              return ItemText(dlg, 1035) == QString("чтение параметров завершено") && dlg.Item(1033)->isEnabled();
            },
            10000)) {
      std::fprintf(stderr, "the read did not end: %s\n", ItemText(dlg, 1035).toStdString().c_str());
      ++failures;
    }
    failures += !Save(&dlg, out + "/main_window.png");
    // The secondary windows are saved as they were built, without any read of their own.
    failures += !Save(dlg.m_addons, out + "/network_window.png");
    failures += !Save(dlg.m_infoTable, out + "/modem_table_window.png");
    failures += !Save(dlg.m_monitor, out + "/monitor_window.png");
    CAboutDlg about(&dlg);
    failures += !Save(&about, out + "/about_box.png");
    failures +=
        !SaveMessageBox([&] { AskYesNo(&dlg, app_texts::PORT_SETTINGS_CAPTION, app_texts::PORT_SETTINGS_QUESTION); },
                        out + "/question_box.png");
    failures += !SaveMessageBox([&] { ShowMessage(&dlg, L"veskConfig", window_texts::BRIDGE_ON_BOX); },
                                out + "/message_box.png");
    // The session workers are stopped while the dialog still exists, and before the simulator is
    // stopped.
    dlg.m_session->StopWorkers();
  }
  sim.Stop();
  return failures == 0 ? 0 : 1;
}
