#pragma once

// Status and failure texts of the modem commands, one place for all of them.
// Each command group has its own section; add new sections at the end.
namespace modem_texts {

// Device information reads
inline constexpr const wchar_t* READ_SERIAL_NUMBER = L"чтение серийного номера";
inline constexpr const wchar_t* READ_SERIAL_NUMBER_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения серийного номера";
inline constexpr const wchar_t* READ_MAC_ADDRESS = L"чтение MAC-адреса";
inline constexpr const wchar_t* READ_MAC_ADDRESS_NO_ANSWER = L"ошибка чтения: нет ответа на команду чтения MAC-адреса";
inline constexpr const wchar_t* READ_SOFTWARE_VERSION = L"чтение версии ПО";
inline constexpr const wchar_t* READ_SOFTWARE_VERSION_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения версии ПО";
inline constexpr const wchar_t* READ_HARDWARE_VERSION = L"чтение версии АП";
inline constexpr const wchar_t* READ_HARDWARE_VERSION_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения версии АП";
inline constexpr const wchar_t* READ_PAN_ID = L"чтение PAN ID";
inline constexpr const wchar_t* READ_PAN_ID_NO_ANSWER = L"ошибка чтения: нет ответа на команду чтения PAN ID";
inline constexpr const wchar_t* READ_CHANNEL_LIST = L"чтение списка каналов";
inline constexpr const wchar_t* READ_CHANNEL_LIST_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения списка каналов";
inline constexpr const wchar_t* READ_DEVICE_TYPE = L"чтение типа устройства";
inline constexpr const wchar_t* READ_DEVICE_TYPE_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения типа устройства";
inline constexpr const wchar_t* READ_PORT_SETTINGS = L"чтение параметров порта";
inline constexpr const wchar_t* READ_PORT_SETTINGS_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения параметров порта";
inline constexpr const wchar_t* MAC_ADDRESS_FORMAT = L"%02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x";
inline constexpr const wchar_t* SOFTWARE_VERSION_FORMAT = L"%u.%u.%u.%u";
inline constexpr const wchar_t* HARDWARE_VERSION_FORMAT = L"%02x";
inline constexpr const wchar_t* MODE_COORDINATOR = L"координатор";
inline constexpr const wchar_t* MODE_ROUTER = L"роутер";

// Configuration writes
inline constexpr const wchar_t* INVALID_CHANNEL_LIST = L"ошибка в списке частотных диапазонов";
inline constexpr const wchar_t* INVALID_PAN_ID = L"значение panId некорректно";
inline constexpr const wchar_t* INVALID_PORT_BAUD = L"ошибка в значении скорости порта";
inline constexpr const wchar_t* INVALID_PORT_PARITY = L"ошибка в значении четности порта";
inline constexpr const wchar_t* INVALID_PORT_STOP_BITS = L"ошибка в значении кол-ва стоповых бит порта";
inline constexpr const wchar_t* INVALID_PORT_DATA_BITS = L"ошибка в значении кол-ва бит данных порта";
inline constexpr const wchar_t* INVALID_PORT_TIMEOUT = L"ошибка в значении таймаута порта";
inline constexpr const wchar_t* PLAN_CHANNEL_LIST = L"запись списка каналов";
inline constexpr const wchar_t* PLAN_PAN_ID = L"запись PAN ID";
inline constexpr const wchar_t* PLAN_PORT_SETTINGS = L"запись настроек порта";
inline constexpr const wchar_t* PLAN_NOTHING_CHANGED = L"нет изменений для записи";
inline constexpr const wchar_t* PLAN_SAVE = L"сохранение в EEPROM";
inline constexpr const wchar_t* SET_CHANNEL_LIST = L"запись списка каналов";
inline constexpr const wchar_t* SET_CHANNEL_LIST_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду установки списка каналов";
inline constexpr const wchar_t* SET_CHANNEL_LIST_FAILED = L"ошибка установки списка каналов";
inline constexpr const wchar_t* SET_PAN_ID = L"установка PAN ID";
inline constexpr const wchar_t* SET_PAN_ID_NO_ANSWER = L"ошибка чтения: нет ответа на команду установки PAN ID";
inline constexpr const wchar_t* SET_PAN_ID_FAILED = L"ошибка установки PAN ID";
inline constexpr const wchar_t* SET_PORT_SETTINGS = L"установка параметров порта";
inline constexpr const wchar_t* SET_PORT_SETTINGS_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду установки параметров порта";
inline constexpr const wchar_t* SET_PORT_SETTINGS_FAILED = L"ошибка установки параметров порта";
inline constexpr const wchar_t* SAVE_SETTINGS = L"сохранение настроек";
inline constexpr const wchar_t* SAVE_SETTINGS_NO_ANSWER = L"ошибка чтения: нет ответа на команду сохранения настроек";
inline constexpr const wchar_t* SAVE_SETTINGS_FAILED = L"ошибка при сохранении настроек";

}  // namespace modem_texts
