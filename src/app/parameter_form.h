#pragma once
#include <cstdint>

#include "modem/channel_mask.h"

class QCheckBox;
class Session;
class TemplateDialog;
class ModemInfo;
struct WriteValues;

// The main window's form of the modem's parameters: shows the record (identity, events, PAN ID,
// channels, interface), puts into the record with its change marks what the user types, ticks
// and chooses, and compares the modem's interface lists with the connection lists.
class ParameterForm {
 public:
  ParameterForm(TemplateDialog& window, Session& session);

  // Check boxes answer clicks and combo boxes the user's choice (`activated`): selections the
  // program makes raise no handler. The two edit fields answer every text change, the
  // program's too.
  void ConnectControls();

  // The record's identity, events and known values in the fields (UI thread).
  void ShowDevice(const ModemInfo& info);
  // The two events the modem reported last.
  void ShowEvents(const ModemInfo& info);
  // Shows the given values in the fields and lists of the form (a code not in its list leaves
  // the list as it is); the PAN ID and time-out fields store the shown text back through their
  // text handlers.
  void ShowValues(const WriteValues& values);
  // 1 when a modem interface list shows another item than its partner in the connection lists.
  int PortSettingsDiffer() const;
  // Each connection list shows its partner's item: selections by the program, nothing is
  // stored as the last connection choice.
  void CopyInterfaceToConnection();
  // Key filter of the PAN ID field: true when the key-down is discarded.
  bool FilterPanIdKey(int key) const;

  uint32_t& ChannelMask() { return m_channelMask; }
  QCheckBox* (&ChannelBoxes())[CHANNEL_COUNT] { return m_channelBox; }
  QCheckBox*& AllChannelsBox() { return m_allChannelsBox; }

 private:
  void OnChannelBoxClicked(int k);
  void OnAllChannelsClicked();
  void OnTimeoutChanged();
  void OnPanIdChanged();
  void OnModemInterfaceSelected(int listId);

  TemplateDialog& m_window;
  Session& m_session;
  uint32_t m_channelMask = 0;
  QCheckBox* m_channelBox[CHANNEL_COUNT] = {};
  QCheckBox* m_allChannelsBox = nullptr;
};
