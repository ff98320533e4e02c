#pragma once
#include <string>

#include "ui/template_dialog.h"

class Session;

// The network window (template 132): the bridge mode between the coordinator and one router,
// and the network state of the connected modem. Hidden until shown; closing hides it.
class veskAddonsDlg : public TemplateDialog {
 public:
  veskAddonsDlg(Session& session, QWidget* parent);

  Session& m_session;  // not owned; outlives the window

  // Swallows Enter and Escape: true when the event was handled here.
  bool PreTranslateMessage(QEvent* event);
  bool OnInitDialog();

  // "Прочитать": the network state, read by a reading worker that then keeps the line.
  void StartStateRead();
  // "Установить" and "Завершить": BRIDGE on the UI thread.
  void SetBridgeMode();
  void EndBridgeMode();
  void ShowBridgeResult(int code);
  // Shows the record's network state in the fields and the black list; after a successful
  // read also "чтение параметров завершено". Runs on the UI thread, called from any.
  void ShowNetworkState(int result);
  static int NetworkReadWorker(veskAddonsDlg* window);
  // The bridge mode's serial numbers as the other windows hand them over: the coordinator's
  // (SN1, after a read of a coordinator) and a router's (SN2, chosen in the router table).
  void SetBridgeCoordinator(const std::wstring& serialNumber);
  void SetBridgeRouter(const std::wstring& serialNumber);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ConnectControls();
  // The controls that SetControlsEnabled switches in this window.
  void SetOperationControlsEnabled(bool enable);
  // The common steps of both bridge commands; `ending` sends SN1 twice and confirms code 2.
  void RunBridge(bool ending);
  void SetFieldText(int id, const std::wstring& text);
};
