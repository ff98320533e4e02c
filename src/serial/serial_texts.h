#pragma once

// Reasons the serial link gives for a failed open when the system has no words of its own.
// System errors are reported in the system's words (strerror / FormatMessage).
inline constexpr const char* SERIAL_TEXT_NO_NAME = "no port name given";
inline constexpr const char* SERIAL_TEXT_UNKNOWN_NAME = "no serial device is known by this name";
inline constexpr const char* SERIAL_TEXT_IN_USE = "the port is in use by another program";
inline constexpr const char* SERIAL_TEXT_ALREADY_OPEN = "the port is already open";
inline constexpr const char* SERIAL_TEXT_NO_DEVICE = "no serial device on this system";
inline constexpr const char* SERIAL_TEXT_NOT_SERIAL = "the device reports no serial line settings: not a serial port";
inline constexpr const char* SERIAL_TEXT_BAD_SETTINGS = "the device cannot take these line settings";

// Names of the COM-name map.
inline constexpr wchar_t PORT_NAME_PREFIX[] = L"COM";
// Windows: the map is this key under HKEY_LOCAL_MACHINE.
inline constexpr wchar_t SERIALCOMM_KEY_PATH[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";
// Linux: the links of the map, a folder in the settings folder.
inline constexpr char DOSDEVICES_FOLDER_NAME[] = "dosdevices";
