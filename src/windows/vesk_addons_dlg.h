#pragma once
#include <string>

#include "ui/template_dialog.h"

class CveskConfigDlg;

// The network window (template 132): the bridge mode between the coordinator and one router,
// and the network state of the connected modem. Hidden until shown; closing hides it.
class veskAddonsDlg : public TemplateDialog {
 public:
  explicit veskAddonsDlg(CveskConfigDlg* mainWindow);

  CveskConfigDlg* m_mainWindow;  // not owned

  // Swallows Enter and Escape: true when the event was handled here.
  bool PreTranslateMessage(QEvent* event);
  bool OnInitDialog();

  // "Прочитать": the network state, read by a reading worker that then keeps the line.
  void StartStateRead();
  // "Установить" and "Завершить": BRIDGE on the UI thread.
  void SetBridgeMode();
  void EndBridgeMode();
  void ShowBridgeResult(int code);
  static int NetworkReadWorker(CveskConfigDlg* mainWindow);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ConnectControls();
  // The common steps of both bridge commands; `ending` sends SN1 twice and confirms code 2.
  void RunBridge(bool ending);
  std::wstring FieldText(int id) const;
};
