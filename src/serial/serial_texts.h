#pragma once

// Reasons the serial link gives for a failed open when the system has no words of its own.
// System errors are reported in the system's words (strerror / FormatMessage).
inline constexpr const char* SERIAL_TEXT_NO_NAME = "no port name given";
inline constexpr const char* SERIAL_TEXT_UNKNOWN_NAME = "no serial device is known by this name";
// A COM name whose link leads to no terminal: "устройство COM1 (/dev/ttyUSB7) не подключено".
inline constexpr const char* SERIAL_TEXT_ABSENT_PREFIX = "устройство ";
inline constexpr const char* SERIAL_TEXT_ABSENT_SUFFIX = ") не подключено";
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

// Remote port names (rfc2217://HOST:PORT, tcp://HOST:PORT) that cannot be read: what is wrong
// with the name and what a name is (veskctl refuses it with this text, in Russian like its
// other refusals).
inline constexpr const char* REMOTE_TEXT_UNKNOWN_SCHEME =
    "неизвестная схема: сетевой порт — rfc2217://ХОСТ:ПОРТ или tcp://ХОСТ:ПОРТ";
inline constexpr const char* REMOTE_TEXT_NO_HOST =
    "не указан хост: сетевой порт — rfc2217://ХОСТ:ПОРТ или tcp://ХОСТ:ПОРТ";
inline constexpr const char* REMOTE_TEXT_BAD_HOST = "хост — не имя, не адрес IPv4 и не адрес IPv6 в квадратных скобках";
inline constexpr const char* REMOTE_TEXT_BARE_IPV6 = "адрес IPv6 пишется в квадратных скобках: rfc2217://[::1]:2217";
inline constexpr const char* REMOTE_TEXT_NO_PORT =
    "не указан номер порта: сетевой порт — rfc2217://ХОСТ:ПОРТ или tcp://ХОСТ:ПОРТ";
inline constexpr const char* REMOTE_TEXT_BAD_PORT = "номер порта — не число от 1 до 65535";

// Ports on a serial device server: reasons for a failed open that the system has no words for.
inline constexpr const char* REMOTE_TEXT_NO_ANSWER = "the server did not answer within 3 s";
inline constexpr const char* REMOTE_TEXT_LOOKUP_SLOW = "the server's name could not be looked up within 3 s";
inline constexpr const char* REMOTE_TEXT_CLOSED_AT_OPEN = "the server closed the connection";
inline constexpr const char* REMOTE_TEXT_COM_PORT_REFUSED =
    "the server refuses the COM-PORT-OPTION (RFC 2217): the line settings cannot be set from here";
inline constexpr const char* REMOTE_TEXT_COM_PORT_SILENT =
    "the server does not answer the COM-PORT-OPTION (RFC 2217) negotiation: the line settings cannot be set from here";
inline constexpr const char* REMOTE_TEXT_SETTINGS_UNCONFIRMED = "the server does not confirm the line settings";
inline constexpr const char* REMOTE_TEXT_SETTINGS_REFUSED = "the serial server cannot take these line settings";
