#pragma once

// Texts of veskctl's own. The status texts of the operations are shared with the desktop
// tool (modem/operation_texts.h, modem/modem_texts.h), so that both front ends read alike.
namespace ctl_texts {

// A serial number given for the exclusion.
inline constexpr const wchar_t* BAD_SERIAL = L"ошибка: некорректно указан серийный номер";

// Labels of the readable output: the captions of the desktop tool's fields and columns.
inline constexpr const wchar_t* LABEL_SERIAL_NUMBER = L"Серийный номер";
inline constexpr const wchar_t* LABEL_MAC_ADDRESS = L"MAC-адрес";
inline constexpr const wchar_t* LABEL_DEVICE_MODE = L"Режим работы";
inline constexpr const wchar_t* LABEL_SOFTWARE_VERSION = L"Версия ПО";
inline constexpr const wchar_t* LABEL_HARDWARE_VERSION = L"Версия АП";
inline constexpr const wchar_t* LABEL_TYPE = L"Тип";
inline constexpr const wchar_t* LABEL_PAN_ID = L"PAN ID";
inline constexpr const wchar_t* LABEL_CHANNELS = L"Каналы";
inline constexpr const wchar_t* LABEL_BAUD = L"Скорость";
inline constexpr const wchar_t* LABEL_PARITY = L"Четность";
inline constexpr const wchar_t* LABEL_STOP_BITS = L"Стоповых бит";
inline constexpr const wchar_t* LABEL_DATA_BITS = L"Бит данных";
inline constexpr const wchar_t* LABEL_TIMEOUT = L"Таймаут";
inline constexpr const wchar_t* LABEL_LAST_START = L"Последний старт";
inline constexpr const wchar_t* LABEL_LAST_ERROR = L"Последняя ошибка";
inline constexpr const wchar_t* LABEL_CHANNEL = L"Канал";
inline constexpr const wchar_t* LABEL_NETWORK_STATUS = L"Сетевой статус";
inline constexpr const wchar_t* LABEL_NETWORK_ADDRESS = L"Сетевой адрес";
inline constexpr const wchar_t* LABEL_PARENT_ADDRESS = L"Адрес родителя";
inline constexpr const wchar_t* LABEL_PARENT_MAC = L"MAC родителя";
inline constexpr const wchar_t* LABEL_COORDINATOR_MAC = L"MAC координатора";
inline constexpr const wchar_t* LABEL_NEIGHBOURS = L"Соседей";
inline constexpr const wchar_t* LABEL_BLACK_LIST = L"Черный список";
inline constexpr const wchar_t* COLUMN_ROUTER_SN = L"Роутер [SN]";
inline constexpr const wchar_t* COLUMN_MAC = L"MAC";
inline constexpr const wchar_t* COLUMN_ROUTER_DID = L"Роутер [DID]";
inline constexpr const wchar_t* COLUMN_PARENT_PID = L"Родитель [PID]";
inline constexpr const wchar_t* COLUMN_STATUS = L"Статус";
inline constexpr const wchar_t* NOT_OBTAINED = L"-";

}  // namespace ctl_texts
