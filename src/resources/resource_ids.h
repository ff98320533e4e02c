#pragma once

// Numeric identifiers of the dialog templates, strings, icon and controls of veskConfig.
// Controls are found by these numbers (TemplateDialog::Item), and each widget's objectName
// is its number.

// Templates, strings, icon.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDD_VESKCONFIG_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDD_MONITOR = 131;
inline constexpr int IDD_ADDONS = 132;
inline constexpr int IDD_INFO_TABLE = 133;

// A static control nobody looks up.
inline constexpr int IDC_STATIC = -1;
// The default button of the About box.
inline constexpr int IDOK = 1;

// Main window (template 102).
inline constexpr int IDC_SERIAL_NUMBER = 1000;
inline constexpr int IDC_MAC_ADDRESS = 1001;
inline constexpr int IDC_CHANNEL_1 = 1003;
inline constexpr int IDC_SOFTWARE_VERSION = 1004;
inline constexpr int IDC_HARDWARE_VERSION = 1005;
inline constexpr int IDC_TYPE_DESIGNATION = 1006;
inline constexpr int IDC_DEVICE_MODE = 1007;
inline constexpr int IDC_PAN_ID = 1008;
inline constexpr int IDC_CHANNEL_2 = 1009;  // boxes 2..16 are 1009..1023
inline constexpr int IDC_LAST_START_EVENT = 1024;
inline constexpr int IDC_ALL_CHANNELS = 1025;
inline constexpr int IDC_MODEM_BAUD = 1026;
inline constexpr int IDC_MODEM_PARITY = 1027;
inline constexpr int IDC_MODEM_STOP_BITS = 1028;
inline constexpr int IDC_MODEM_DATA_BITS = 1029;
inline constexpr int IDC_MODEM_TIMEOUT = 1030;
inline constexpr int IDC_LAST_ERROR_EVENT = 1031;
inline constexpr int IDC_WRITE = 1032;
inline constexpr int IDC_READ = 1033;
inline constexpr int IDC_NET_START = 1034;
inline constexpr int IDC_STATUS = 1035;
inline constexpr int IDC_MONITOR = 1036;
inline constexpr int IDC_COM_BAUD = 1037;
inline constexpr int IDC_COM_PARITY = 1038;
inline constexpr int IDC_COM_STOP_BITS = 1039;
inline constexpr int IDC_COM_DATA_BITS = 1040;
inline constexpr int IDC_COM_PORT = 1041;
inline constexpr int IDC_ADDONS = 1042;
inline constexpr int IDC_INFO_TABLE = 1043;

// The check box of channel 1 to 16: 1003 for channel 1, then 1009 to 1023.
constexpr int ChannelBoxId(int channel) { return channel == 1 ? IDC_CHANNEL_1 : IDC_CHANNEL_2 + (channel - 2); }

// Template 132: bridge, network state, black list and channel of the network window.
inline constexpr int IDC_BRIDGE_SN1 = 1000;
inline constexpr int IDC_BRIDGE_SN2 = 1001;
inline constexpr int IDC_NET_ADDRESS = 1007;
inline constexpr int IDC_NET_PARENT_ADDRESS = 1008;
inline constexpr int IDC_NET_PARENT_MAC = 1009;
inline constexpr int IDC_NET_COORDINATOR_MAC = 1010;
inline constexpr int IDC_NET_STATUS = 1011;
inline constexpr int IDC_NET_NEIGHBOURS = 1012;
inline constexpr int IDC_BRIDGE_SET = 1034;
inline constexpr int IDC_BRIDGE_END = 1035;
inline constexpr int IDC_NET_BLACK_LIST = 1038;
inline constexpr int IDC_NET_CHANNEL = 1039;
inline constexpr int IDC_NET_READ = 1040;

// Template 133: the list of routers and its buttons.
inline constexpr int IDC_ROUTER_LIST = 1041;
inline constexpr int IDC_TABLE_CLEAR = 1042;
inline constexpr int IDC_TABLE_EXCLUDE = 1043;
inline constexpr int IDC_TABLE_REFRESH = 1044;
inline constexpr int IDC_TABLE_BRIDGE = 1045;

// Template 131: the event log and its buttons.
inline constexpr int IDC_EVENT_LIST = 1036;
inline constexpr int IDC_MONITOR_STOP = 1037;
inline constexpr int IDC_MONITOR_START = 1038;
inline constexpr int IDC_MONITOR_CLEAR = 1039;
